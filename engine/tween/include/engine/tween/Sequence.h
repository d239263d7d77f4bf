#pragma once
// A timeline of tweens, intervals and callbacks. A tween put into a sequence leaves its manager:
// the sequence alone moves it from then on. Sequences nest.
//
//   Append   — after everything so far
//   Join     — at the same time as the last appended or inserted item
//   Insert   — at a given time
//   Prepend  — before everything (the rest moves later)
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

class Sequence final : public Tween {
public:
    Sequence();

    Sequence& Append(TweenPtr tween);
    Sequence& Join(TweenPtr tween);
    Sequence& Insert(float at, TweenPtr tween);
    Sequence& Prepend(TweenPtr tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& JoinCallback(Callback callback);
    Sequence& InsertCallback(float at, Callback callback);

    // The timeline as built: where each item starts.
    struct Item {
        float start;
        TweenPtr tween;  // null for a callback
    };
    std::vector<Item> Items() const;

protected:
    void Render(int cycle, double t, bool jump, bool silent) override;
    void OnRewound() override;
    void OnKilled() override;
    bool PendingAtStart() const override { return lastTime_ < 0; }

private:
    struct Entry {
        double start;
        TweenPtr tween;
        Callback callback;
    };
    bool Adopt(const TweenPtr& tween);
    void Place(double at, TweenPtr tween, Callback callback);
    void Recompute();
    static double Length(const Tween& tween);
    std::vector<Entry> entries_;  // sorted by start, stable
    double end_ = 0;              // end of the last item (intervals included)
    double lastStart_ = 0;        // where Join puts things
    double lastTime_ = -1;        // last rendered time; -1 = nothing fired yet
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine::tween
