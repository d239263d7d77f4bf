#pragma once
// The table compiler: spreadsheet rows to the binary table files the game reads, and back.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tablegen/Csv.h"
#include "tablegen/Schema.h"

namespace tablegen {

// The write side of cfg::ByteBuf: every int in its shortest compact form.
class ByteWriter {
public:
    void WriteInt(int32_t v);
    void WriteFloat(float v);
    void WriteBool(bool v) { bytes_.push_back(v ? 1 : 0); }
    void WriteString(std::string_view s);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

struct CompiledTable {
    std::string file;  // the table file name, e.g. "tbsound"
    std::vector<uint8_t> bytes;
    size_t rows = 0;
};

// Compiles one spreadsheet of `table`. `origin` names the spreadsheet in errors. The header
// must list the record's fields in schema order. Throws InputError naming line and column.
CompiledTable CompileCsv(const Schema& schema, const Table& table, std::string_view csv, const std::string& origin);

// Compiles IN_DIR/<file>.csv of every table into OUT_DIR/<file>. Every spreadsheet is checked
// before anything is written, and files are written through a temporary name, so on any error
// no output file changes. Errors go to `err`; returns false when there was one.
bool CompileFolder(const Schema& schema, const std::string& inDir, const std::string& outDir, std::ostream& err);

// A table file back as a spreadsheet with the same header and columns. The bytes are read
// with the game's own decoder first, so a file the game would refuse is refused here too
// (cfg::SerializationException).
std::string DumpTable(const Schema& schema, const Table& table, std::span<const uint8_t> bytes);

}  // namespace tablegen
