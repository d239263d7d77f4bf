#pragma once
// What the process holds, for the debug panel's read-out and the soak runs: resident memory, the
// drawing textures of the UI renderer, and the heap in use.
#include <cstddef>

namespace debug {

struct MemoryStats {
    std::size_t residentBytes = 0;  // 0 when the system does not say
    std::size_t textureBytes = 0;   // 0 with no renderer in this Context
    std::size_t heapBytes = 0;
    static MemoryStats Read();
    static std::size_t ResidentBytes();
    static std::size_t PeakResidentBytes();
};

}  // namespace debug
