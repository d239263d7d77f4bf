// tablegen IN_DIR OUT_DIR   compiles IN_DIR/<table file>.csv into OUT_DIR/<table file>
// tablegen --dump FILE      prints a table file back as CSV; the file name names the table
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "cfg/ByteBuf.h"
#include "tablegen/Schema.h"
#include "tablegen/TableWriter.h"

namespace fs = std::filesystem;

// Returns 0 on success, 1 when the work fails and 2 for wrong arguments.
int main(int argc, char** argv) {
    const tablegen::Schema& schema = tablegen::Schema::Game();
    if (argc == 3 && std::string(argv[1]) == "--dump") {
        const fs::path path = argv[2];
        // stem() drops the folder and the extension, so both out/x and x.bin look up table x.
        const tablegen::Table* table = schema.FindTableByFile(path.stem().string());
        if (!table) {
            std::cerr << path.string() << ": the file name names no table (";
            for (size_t i = 0; i < schema.tables.size(); ++i) std::cerr << (i ? ", " : "") << schema.tables[i].file;
            std::cerr << ")\n";
            return 1;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << path.string() << ": cannot read\n";
            return 1;
        }
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            // DumpTable returns the finished text, so a malformed file prints no partial CSV.
            std::cout << tablegen::DumpTable(schema, *table, bytes);
        } catch (const cfg::SerializationException& e) {
            std::cerr << path.string() << ": malformed table file: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    // The dash test sends a mistyped option to the usage text instead of taking it for a folder.
    if (argc == 3 && argv[1][0] != '-') {
        try {
            // Spreadsheet errors are already reported inside CompileFolder; the catch is for
            // others, such as a filesystem_error while listing the folder.
            return tablegen::CompileFolder(schema, argv[1], argv[2], std::cerr) ? 0 : 1;
        } catch (const std::exception& e) {
            std::cerr << "tablegen: " << e.what() << "\n";
            return 1;
        }
    }
    std::cerr << "usage: tablegen IN_DIR OUT_DIR\n       tablegen --dump FILE\n";
    return 2;
}
