#pragma once
// Publish/subscribe by payload type. Each owner holds its own EventCenter; a payload type is
// broadcast only on its owner's instance. Listeners run at once, in subscription order.
//
// A callback names a method on a target object, and two callbacks are equal when they name the
// same method on the same target, so a listener is removed with a freshly made callback:
//     center.AddListener<Bag::BagChangeData>({this, &GoldBarSubC::OnBagChange});
//     center.RemoveListener<Bag::BagChangeData>({this, &GoldBarSubC::OnBagChange});
// A lambda gets its identity from an owner key: EventCallback<T>::Keyed(this, [..](const T&){..}).
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace frame {

// Base of every payload.
struct EventData {
    virtual ~EventData() = default;
};

template <class T>
class EventCallback {
public:
    using Fn = std::function<void(const T&)>;

    template <class C>
    EventCallback(C* target, void (C::*method)(const T&))
        : fn_([target, method](const T& data) { (target->*method)(data); }),
          target_(target),
          type_(typeid(C)) {
        static_assert(sizeof(method) <= sizeof(method_));
        std::memcpy(method_, &method, sizeof(method));
    }
    // A plain function is its own identity.
    EventCallback(void (*function)(const T&)) : fn_(function), target_(nullptr), type_(typeid(void)) {
        std::memcpy(method_, &function, sizeof(function));
    }
    // A lambda identified by (owner, tag): equal to another made with the same owner and tag.
    static EventCallback Keyed(const void* owner, Fn fn, int tag = 0) {
        EventCallback c(std::move(fn), owner);
        std::memcpy(c.method_, &tag, sizeof(tag));
        return c;
    }

    void operator()(const T& data) const { fn_(data); }
    bool operator==(const EventCallback& other) const {
        return target_ == other.target_ && type_ == other.type_ && std::memcmp(method_, other.method_, sizeof(method_)) == 0;
    }

private:
    EventCallback(Fn fn, const void* owner) : fn_(std::move(fn)), target_(owner), type_(typeid(Fn)) {}
    Fn fn_;
    const void* target_;
    std::type_index type_;
    unsigned char method_[2 * sizeof(void*)] = {};
};

class EventCenter {
public:
    template <class T>
    void AddListener(EventCallback<T> callback) {
        static_assert(std::is_base_of_v<EventData, T>);
        auto old = Chain<T>();
        auto next = std::make_shared<std::vector<EventCallback<T>>>();
        if (old) *next = *old;
        next->push_back(std::move(callback));
        eventDic_[std::type_index(typeid(T))] = std::shared_ptr<const void>(next, next.get());
    }

    // Removes the last equal callback; drops the type's entry when its chain becomes empty.
    template <class T>
    void RemoveListener(const EventCallback<T>& callback) {
        auto old = Chain<T>();
        if (!old) return;
        for (size_t i = old->size(); i-- > 0;) {
            if ((*old)[i] == callback) {
                auto next = std::make_shared<std::vector<EventCallback<T>>>(*old);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                if (next->empty()) {
                    eventDic_.erase(std::type_index(typeid(T)));
                } else {
                    eventDic_[std::type_index(typeid(T))] = std::shared_ptr<const void>(next, next.get());
                }
                return;
            }
        }
    }

    // Calls the chain stored when the broadcast began; a listener's exception leaves here.
    template <class T>
    void Broadcast(const T& eventData) {
        auto chain = Chain<T>();  // keeps this chain alive even if listeners replace it
        if (!chain) return;
        for (const auto& callback : *chain) callback(eventData);
    }

    template <class T>
    bool HasListeners() const {
        return eventDic_.count(std::type_index(typeid(T))) != 0;
    }
    template <class T>
    size_t ListenerCount() const {
        auto chain = Chain<T>();
        return chain ? chain->size() : 0;
    }

    void Clear() { eventDic_.clear(); }

private:
    template <class T>
    std::shared_ptr<const std::vector<EventCallback<T>>> Chain() const {
        auto it = eventDic_.find(std::type_index(typeid(T)));
        if (it == eventDic_.end()) return nullptr;
        return std::static_pointer_cast<const std::vector<EventCallback<T>>>(it->second);
    }

    std::unordered_map<std::type_index, std::shared_ptr<const void>> eventDic_;
};

}  // namespace frame
