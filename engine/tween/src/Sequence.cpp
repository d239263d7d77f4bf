/*
 * Lays tweens and callbacks out on one timeline and plays the whole as a single tween. The
 * building calls claim a tween through Adopt and put it into entries_, which stays sorted by start
 * time, while end_ marks where the next append goes and sets the cycle length. Render turns the
 * cycle time into a timeline position and walks the entries from lastTime_ in the direction of
 * travel, seeking children and firing the callbacks it crossed.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

namespace engine::tween {

Sequence::Sequence() { SetEase(Ease::Linear); }

// The delay counts once and the cycle once per loop: a 0.5 s tween with a 0.25 s delay and 2 loops
// takes 1.25 s.
double Sequence::Length(const Tween& tween) {
    // Endless loops play once inside a sequence.
    const int loops = tween.loops_ == kEndless ? 1 : tween.loops_;
    return tween.delay_ + tween.cycle_ * loops;
}

bool Sequence::Adopt(const TweenPtr& tween) {
    if (!tween || tween.get() == this || tween->killed_ || tween->parent_ != nullptr) return false;
    // A sequence cannot hold one of its own ancestors.
    for (Sequence* up = parent_; up != nullptr; up = up->parent_) {
        if (up == tween.get()) return false;
    }
    // With a parent set, the manager skips the tween and drops it at its next Sweep; Render moves
    // it from now on.
    tween->parent_ = this;
    tween->playing_ = true;
    return true;
}

void Sequence::Place(double at, TweenPtr tween, Callback callback) {
    at = std::max(0.0, at);
    Entry entry{at, std::move(tween), std::move(callback)};
    // Stable: an item goes after everything that starts at or before it.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), at,
                                [](double value, const Entry& e) { return value < e.start; });
    entries_.insert(pos, std::move(entry));
    // Callbacks set this too, so a Join after AppendCallback starts together with the callback.
    lastStart_ = at;
    Recompute();
}

// end_ can only grow here, which keeps a trailing gap made by AppendInterval; measuring from zero
// would lose it.
void Sequence::Recompute() {
    for (const Entry& e : entries_) {
        const double end = e.start + (e.tween ? Length(*e.tween) : 0.0);
        end_ = std::max(end_, end);
    }
    SetCycleDuration(end_);
}

Sequence& Sequence::Append(TweenPtr tween) {
    if (Adopt(tween)) Place(end_, std::move(tween), nullptr);
    return *this;
}

Sequence& Sequence::Join(TweenPtr tween) {
    if (Adopt(tween)) Place(lastStart_, std::move(tween), nullptr);
    return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr tween) {
    if (Adopt(tween)) Place(at, std::move(tween), nullptr);
    return *this;
}

Sequence& Sequence::Prepend(TweenPtr tween) {
    if (!Adopt(tween)) return *this;
    // Measured before the move below empties the pointer.
    const double length = Length(*tween);
    for (Entry& e : entries_) e.start += length;
    end_ += length;
    entries_.insert(entries_.begin(), Entry{0.0, std::move(tween), nullptr});
    lastStart_ = 0;
    Recompute();
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A gap has no entry; it exists only as a larger end_.
    end_ += std::max(0.0f, seconds);
    SetCycleDuration(end_);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    const double length = std::max(0.0f, seconds);
    for (Entry& e : entries_) e.start += length;
    end_ += length;
    // Moves with the entries, so a later Join still pairs with the same item.
    lastStart_ += length;
    SetCycleDuration(end_);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    Place(end_, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::JoinCallback(Callback callback) {
    Place(lastStart_, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, Callback callback) {
    Place(at, nullptr, std::move(callback));
    return *this;
}

std::vector<Sequence::Item> Sequence::Items() const {
    std::vector<Item> items;
    items.reserve(entries_.size());
    for (const Entry& e : entries_) items.push_back({static_cast<float>(e.start), e.tween});
    return items;
}

void Sequence::OnRewound() {
    // -1 lies before every start, so a callback at 0 counts as crossed on the next forward pass.
    lastTime_ = -1;
    for (Entry& e : entries_) {
        if (e.tween) {
            e.tween->completedLoops_ = 0;
            e.tween->complete_ = false;
            e.tween->OnRewound();
        }
    }
}

void Sequence::OnKilled() {
    for (Entry& e : entries_) {
        if (e.tween) e.tween->MarkKilled();
    }
}

void Sequence::Render(int, double t, bool jump, bool silent) {
    double at = t;
    const double length = CycleDuration();
    if (length > 0 && (HasCustomEase() || CurrentEase() != Ease::Linear)) {
        at = std::clamp(static_cast<double>(EasedFraction(t)), 0.0, 1.0) * length;
    }
    const bool quiet = silent || jump;
    const double from = lastTime_;
    // Hold the sequence alive while its callbacks run: one of them may drop the last owner.
    const std::shared_ptr<Tween> self = weak_from_this().lock();
    // A callback that seeks this sequence raises seekSerial_, which makes the rest of this pass
    // stale.
    const std::uint64_t serial = seekSerial_;
    auto interrupted = [&] { return Killed() || serial != seekSerial_; };

    auto visit = [&](std::size_t i) -> bool {
        if (i >= entries_.size()) return false;
        Entry entry = entries_[i];  // copy: the vector may grow during a callback
        if (!entry.tween) {
            if (quiet || !entry.callback) return true;
            // The step excludes where it began and includes where it lands, so steps 0.25 to 0.5
            // and 0.5 to 0.75 fire a callback at 0.5 once.
            const bool crossed = at >= from ? (from < entry.start && entry.start <= at)
                                            : (at <= entry.start && entry.start < from);
            if (crossed) {
                Callback run = entry.callback;
                run();
            }
            return !interrupted();
        }
        Tween& child = *entry.tween;
        if (child.killed_) return true;
        const double childPos = std::clamp(at - entry.start, 0.0, Length(child));
        const bool reached = at >= entry.start;
        // Position alone cannot tell a child just reached from one still ahead, as both stand at
        // 0; the other tests let the first one begin.
        if (childPos == child.position_ && (child.started_ || !reached) && !jump &&
            !(reached && child.PendingAtStart())) {
            return true;
        }
        if (!child.started_ && !reached) return true;
        child.SeekTo(childPos, quiet, jump);
        return !interrupted();
    };

    if (at >= from) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // Leaving early skips the lastTime_ update, so the value set by a newer seek stands.
            if (!visit(i)) return;
        }
    } else {
        for (std::size_t i = entries_.size(); i-- > 0;) {
            if (!visit(i)) return;
        }
    }
    if (jump) {
        // A cut back to 0 replays what sits at 0 in the next pass; a yoyo turn at 0 does not.
        lastTime_ = (at == 0 && from != 0) ? -1 : at;
    } else {
        lastTime_ = at;
    }
}

}  // namespace engine::tween
