#pragma once
// A list of listeners with removable ids. Copies start empty: listeners added by code hold
// captures of the object they were added for, so a cloned object never inherits them.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Id Add(Listener l) {
        listeners_.emplace_back(++next_, std::move(l));
        return next_;
    }
    void Remove(Id id) { std::erase_if(listeners_, [id](auto& p) { return p.first == id; }); }
    void RemoveAll() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }
    // Runs a snapshot, so a listener may add or remove listeners.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, l] : copy)
            if (l) l(args...);
    }

private:
    std::vector<std::pair<Id, Listener>> listeners_;
    Id next_ = 0;
};

}  // namespace engine
