/*
 * Gathers the memory figures from the proc file system, the renderer of the current Context and
 * the C library's allocator.
 */
#include "debug/MemoryStats.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/Context.h"
#include "engine/ui/UIRuntime.h"

namespace debug {

std::size_t MemoryStats::ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // The second field of statm counts pages: 1000 pages of 4096 bytes give 4096000.
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t MemoryStats::PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        unsigned long kb = 0;
        if (std::sscanf(line.c_str(), "VmHWM: %lu kB", &kb) == 1) return static_cast<std::size_t>(kb) * 1024;
    }
    return 0;
}

MemoryStats MemoryStats::Read() {
    MemoryStats s;
    s.residentBytes = ResidentBytes();
    if (engine::Context::HasCurrent()) {
        if (auto* ui = engine::Context::Current().Find<engine::UIRuntime>()) s.textureBytes = ui->Renderer().TextureBytes();
    }
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps separately are counted in hblkhd and not in uordblks, so both
    // are added.
    s.heapBytes = heap.uordblks + heap.hblkhd;
    return s;
}

}  // namespace debug
