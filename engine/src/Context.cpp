#include "engine/Context.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
Context* g_current = nullptr;
}

Context::Context() : previous_(g_current) {
    g_current = this;
    frame_.Add(FramePhase::Async, [this] { mainThread_.Drain(); });
    frame_.Add(FramePhase::Update, [this] { routines_.Tick(); }, 1000);  // after the game's updates
}

Context::~Context() {
    routines_.StopAll();  // a routine's locals may refer to services
    while (!services_.empty()) services_.pop_back();
    index_.clear();
    g_current = previous_;
}

Context& Context::Current() {
    if (!g_current) {
        std::fputs("engine::Context::Current() called with no live context\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool Context::HasCurrent() { return g_current != nullptr; }

}  // namespace engine
