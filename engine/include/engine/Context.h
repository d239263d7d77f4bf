#pragma once
// All process state lives in one Context: the clock, the frame driver, the main-thread queue,
// the routine host and every service of the layers above (found by type). The app makes one;
// each test makes its own, so every test starts from a clean process state.
//
// Teardown is ordered so that nothing can call into a service that is already gone: the routines
// stop, then the services that own scene content and callbacks (the world, the panels: those
// marked Teardown::First) go while every other service still lives, then the rest, each tier in
// the reverse order of creation. A service is unreachable from the moment its destruction ends;
// one asked for again during teardown is made afresh and torn down in its turn.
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

// When a service goes at the end of its context. A service declares
//     static constexpr engine::Teardown kTeardown = engine::Teardown::First;
// when its destruction runs other code's callbacks (scene objects, panels).
enum class Teardown { First, Normal };

template <class T>
constexpr Teardown TeardownOf() {
    if constexpr (requires { T::kTeardown; })
        return T::kTeardown;
    else
        return Teardown::Normal;
}

// Marks the calling thread as a worker for as long as it lives: Context::Current() and
// HasCurrent() there stop the process with a message, so code that reaches for a service off the
// main thread fails the first time it runs instead of racing now and then.
class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    static bool IsWorker();
};

class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The live context. There is exactly one while the game or a test runs. Its services belong
    // to the main thread: asking for it on a worker thread (see WorkerThread) is a fault.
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
        return it == index_.end() ? nullptr : static_cast<T*>(services_[it->second].object);
    }
    template <class T, class... Args>
    T& Emplace(Args&&... args) {
        assert(!Find<T>());
        // Construct first: T's constructor may itself Get<> other services, which must be
        // destroyed after T.
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        services_.push_back(Slot{owned.release(), [](void* p) { delete static_cast<T*>(p); }, TeardownOf<T>(),
                                 std::type_index(typeid(T))});
        index_.insert_or_assign(std::type_index(typeid(T)), services_.size() - 1);
        return *raw;
    }

private:
    struct Slot {
        void* object;  // nullptr once destroyed
        void (*destroy)(void*);
        Teardown tier;
        std::type_index type;
    };
    // The next service to destroy: the last made of the earliest tier still alive; npos when none.
    size_t NextToDestroy() const;
    Clock clock_;
    FrameDriver frame_{clock_};
    MainThreadDispatcher mainThread_;
    RoutineHost routines_{clock_};
    std::vector<Slot> services_;
    std::unordered_map<std::type_index, size_t> index_;
    Context* previous_ = nullptr;
};

}  // namespace engine
