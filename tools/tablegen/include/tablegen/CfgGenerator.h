#pragma once
// Writes the C++ of namespace cfg from the schema: a header and a source per enumeration,
// value, record and table, plus the registry Tables.
#include <map>
#include <string>

#include "tablegen/Schema.h"

namespace tablegen {

// The first line of every generated file; the up-to-date check finds stale files by it.
inline constexpr const char* kGeneratedBanner = "// Generated from cfg/tables.schema by cfggen; do not edit.";

// Path relative to the output folder ("include/cfg/Item.h", "src/Item.cpp") to file content.
// The classes go into namespace `ns` (and include/<ns>/); the reader stays cfg::ByteBuf.
std::map<std::string, std::string> GenerateCfg(const Schema& schema, const std::string& ns = "cfg");

}  // namespace tablegen
