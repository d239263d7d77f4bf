#pragma once
// A tween of one value through a getter/setter pair: float, int, Vec2/3/4, Color, or any type
// with a TweenTraits specialisation.
#include <functional>
#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/Values.h"

namespace engine::tween {

template <class T>
class Tweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Traits = TweenTraits<T>;

    Tweener(Getter getter, Setter setter, T end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(std::move(end)) {
        SetCycleDuration(duration);
    }

    // The end value is an offset from the start value (resolved when the tween starts).
    Tweener& SetRelative(bool relative = true) {
        relative_ = relative;
        return *this;
    }

    // Plays backwards: from the given end value to the current value. The target jumps to the
    // from-value now, so nothing flashes before a delay runs out.
    Tweener& From() {
        const T current = getter_();
        start_ = relative_ ? Traits::Add(current, end_) : end_;
        end_ = current;
        Fix();
        return *this;
    }

    // From an explicit start value (an offset from the current value when relative) to the end
    // value; applied now.
    Tweener& From(const T& from) {
        const T current = getter_();
        start_ = relative_ ? Traits::Add(current, from) : from;
        if (relative_) end_ = Traits::Add(current, end_);
        Fix();
        return *this;
    }

    // Changes the end value; takes effect at the next step.
    Tweener& ChangeEndValue(const T& end) {
        end_ = end;
        if (resolved_ && relative_) end_ = Traits::Add(start_, end);
        return *this;
    }

    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }

protected:
    void Begin() override {
        if (resolved_) return;
        start_ = getter_();
        if (relative_) end_ = Traits::Add(start_, end_);
        resolved_ = true;
    }

    void Render(int cycle, double t, bool, bool) override {
        // Incremental loops carry on past the end: cycle n runs from start + n·(end − start).
        float f = EasedFraction(t);
        if (CurrentLoopType() == LoopType::Incremental) f += static_cast<float>(cycle);
        setter_(Traits::Lerp(start_, end_, f));
    }

private:
    void Fix() {
        resolved_ = true;
        setter_(start_);
    }

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    bool relative_ = false;
    bool resolved_ = false;
};

}  // namespace engine::tween
