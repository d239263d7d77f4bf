/*
 * Builds the exceptions that stop decoding when bytes run out or a map key repeats.
 */
#include "cfg/ByteBuf.h"

namespace cfg {

// Call before advancing read_: with read_ 10, end_ 12 and n 4, it reports offset 10, 2 left.
void ByteBuf::Fail(size_t n) const {
    throw SerializationException("table file ends early: " + std::to_string(n) + " byte(s) needed at offset " +
                                 std::to_string(read_) + ", " + std::to_string(end_ - read_) + " left");
}

void ByteBuf::FailDuplicate(int32_t key) {
    throw SerializationException("map key " + std::to_string(key) + " occurs twice");
}

}  // namespace cfg
