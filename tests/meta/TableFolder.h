#pragma once
// A copy of the build's compiled tables with one spreadsheet replaced, for a game booted in the
// editor's play mode (which reads the table folder): content shorter or emptier than the screens
// expect. Removed when the object goes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tablegen/Schema.h"
#include "tablegen/TableWriter.h"

namespace meta_tests {

class TableFolder {
public:
    // `built`: the build's table folder (GameTest::BuiltTablesDir()).
    TableFolder(const std::string& built, const std::string& tag, const std::string& file, const std::string& csv) {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("lamplight-" + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::copy(built, dir_, fs::copy_options::recursive);
        const auto& schema = tablegen::Schema::Game();
        const auto* table = schema.FindTableByFile(file);
        if (!table) {
            ADD_FAILURE() << "no table file " << file;
            return;
        }
        auto compiled = tablegen::CompileCsv(schema, *table, csv, file + ".csv");
        std::ofstream(dir_ / compiled.file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(compiled.bytes.data()), static_cast<std::streamsize>(compiled.bytes.size()));
    }
    ~TableFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TableFolder(const TableFolder&) = delete;
    TableFolder& operator=(const TableFolder&) = delete;
    std::string Path() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

}  // namespace meta_tests
