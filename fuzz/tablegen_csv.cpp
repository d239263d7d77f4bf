// Arbitrary spreadsheet rows under each table's real header. The compiler must either refuse
// them with a positioned InputError, or write a file that the game's decoder reads with the
// same number of rows and whose dump compiles back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cfg/ByteBuf.h"
#include "cfg/Tables.h"
#include "tablegen/Schema.h"
#include "tablegen/TableWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const tablegen::Schema& schema = tablegen::Schema::Game();
    const tablegen::Table& table = schema.tables[data[0] % schema.tables.size()];
    std::string csv;
    for (const auto& f : schema.RecordOf(table).fields) csv += (csv.empty() ? "" : ",") + f.name;
    csv += "\n";
    csv.append(reinterpret_cast<const char*>(data + 1), size - 1);

    tablegen::CompiledTable compiled;
    try {
        compiled = tablegen::CompileCsv(schema, table, csv, "fuzz.csv");
    } catch (const tablegen::InputError&) {
        return 0;
    }
    cfg::ByteBuf buf(compiled.bytes);
    if (cfg::Tables::DecodeTable(table.file, buf) != compiled.rows) std::abort();
    std::string dumped = tablegen::DumpTable(schema, table, compiled.bytes);
    if (tablegen::CompileCsv(schema, table, dumped, "dump.csv").bytes != compiled.bytes) std::abort();
    return 0;
}
