#include "engine/Context.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
Context* g_current = nullptr;
thread_local bool t_worker = false;

void RefuseOnWorker() {
    if (!t_worker) return;
    std::fputs("engine::Context reached from a worker thread: its services are the main thread's\n", stderr);
    std::abort();
}
}  // namespace

WorkerThread::WorkerThread() { t_worker = true; }
WorkerThread::~WorkerThread() { t_worker = false; }
bool WorkerThread::IsWorker() { return t_worker; }

Context::Context() : previous_(g_current) {
    g_current = this;
    frame_.Add(FramePhase::Async, [this] { mainThread_.Drain(); });
    frame_.Add(FramePhase::Update, [this] { routines_.Tick(); }, 1000);  // after the game's updates
}

size_t Context::NextToDestroy() const {
    size_t best = static_cast<size_t>(-1);
    for (size_t i = services_.size(); i-- > 0;) {
        const Slot& s = services_[i];
        if (!s.object) continue;
        if (best == static_cast<size_t>(-1) || s.tier < services_[best].tier) best = i;
    }
    return best;
}

Context::~Context() {
    routines_.StopAll();  // a routine's locals may refer to services
    for (size_t i = NextToDestroy(); i != static_cast<size_t>(-1); i = NextToDestroy()) {
        // The service stays findable while its destructor runs (the world answers handles to
        // its own objects while it notifies them), and not a moment longer. The slot is read
        // again afterwards: services made meanwhile may have moved the vector.
        void* object = services_[i].object;
        void (*destroy)(void*) = services_[i].destroy;
        std::type_index type = services_[i].type;
        destroy(object);
        services_[i].object = nullptr;
        auto it = index_.find(type);
        if (it != index_.end() && it->second == i) index_.erase(it);
    }
    services_.clear();
    index_.clear();
    g_current = previous_;
}

Context& Context::Current() {
    RefuseOnWorker();
    if (!g_current) {
        std::fputs("engine::Context::Current() called with no live context\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool Context::HasCurrent() {
    RefuseOnWorker();
    return g_current != nullptr;
}

}  // namespace engine
