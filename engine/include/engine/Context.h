#pragma once
// All process state lives in one Context: the clock, the frame driver, the main-thread queue,
// the routine host and every service of the layers above (found by type). The app makes one;
// each test makes its own, so every test starts from a clean process state.
#include <cassert>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/MainThread.h"
#include "engine/Routine.h"

namespace engine {

class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The live context. There is exactly one while the game or a test runs.
    static Context& Current();
    static bool HasCurrent();

    Clock& GetClock() { return clock_; }
    FrameDriver& Frame() { return frame_; }
    MainThreadDispatcher& MainThread() { return mainThread_; }
    RoutineHost& Routines() { return routines_; }

    // The service of type T, made with its default constructor on first use. Services are
    // destroyed in the reverse order of their creation when the context goes.
    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        return Emplace<T>();
    }
    template <class T>
    T* Find() {
        auto it = index_.find(std::type_index(typeid(T)));
        return it == index_.end() ? nullptr : static_cast<T*>(services_[it->second].get());
    }
    template <class T, class... Args>
    T& Emplace(Args&&... args) {
        assert(!Find<T>());
        // Construct first: T's constructor may itself Get<> other services, which must be
        // destroyed after T.
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        services_.push_back(Erased(owned.release(), [](void* p) { delete static_cast<T*>(p); }));
        index_[std::type_index(typeid(T))] = services_.size() - 1;
        return *raw;
    }

private:
    using Erased = std::unique_ptr<void, void (*)(void*)>;
    Clock clock_;
    FrameDriver frame_{clock_};
    MainThreadDispatcher mainThread_;
    RoutineHost routines_{clock_};
    std::vector<Erased> services_;
    std::unordered_map<std::type_index, size_t> index_;
    Context* previous_ = nullptr;
};

}  // namespace engine
