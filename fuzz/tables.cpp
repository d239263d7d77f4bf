// Arbitrary bytes through every table decoder (and the dump that shows a table file as CSV).
// Malformed input must fail with the serialisation error, never crash, hang or exhaust memory.
#include <cstddef>
#include <cstdint>
#include <span>

#include "cfg/ByteBuf.h"
#include "cfg/Tables.h"
#include "tablegen/Schema.h"
#include "tablegen/TableWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    for (const auto& file : cfg::Tables::TableFiles()) {
        try {
            cfg::ByteBuf buf(bytes);
            cfg::Tables::DecodeTable(file, buf);
            const tablegen::Schema& schema = tablegen::Schema::Game();
            tablegen::DumpTable(schema, *schema.FindTableByFile(file), bytes);
        } catch (const cfg::SerializationException&) {
        }
    }
    try {
        cfg::ByteBuf buf(bytes);
        while (buf.Size() > 0) buf.ReadIntIntMap();
    } catch (const cfg::SerializationException&) {
    }
    return 0;
}
