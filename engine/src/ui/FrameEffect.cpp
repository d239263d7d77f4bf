/*
 * Steps through a list of sprites at a fixed rate and puts the current one on the object's Image.
 * Update picks scaled or unscaled time and passes it to Advance, which spends it in whole frame
 * steps. Play rewinds first, and runs only with frames and a positive fps, which keeps Advance's
 * division finite.
 */
#include "engine/ui/FrameEffect.h"

#include <algorithm>

#include "engine/Context.h"
#include "engine/ui/Image.h"

namespace engine {

void FrameEffect::Play() {
    time_ = 0;
    frame_ = 0;
    played_ = 0;
    playing_ = !frames.empty() && fps > 0;
    Show();
}

void FrameEffect::Stop() { playing_ = false; }

void FrameEffect::Show() {
    if (frames.empty()) return;
    if (Image* img = gameObject().GetComponent<Image>()) img->SetSprite(frames[std::clamp(frame_, 0, static_cast<int>(frames.size()) - 1)]);
}

void FrameEffect::Advance(float dt) {
    if (!playing_ || dt <= 0) return;
    time_ += dt;
    const float step = 1.f / fps;
    const int n = static_cast<int>(frames.size());
    bool changed = false;
    while (playing_ && time_ >= step) {
        time_ -= step;
        if (frame_ + 1 < n) {
            // With loops at 2, the first pass makes played_ 1 and rewinds, the second makes it 2
            // and ends.
            ++frame_;
        } else if (loops < 0 || ++played_ < loops) {
            frame_ = 0;
        } else {
            // The last frame has had its time: the effect is over.
            playing_ = false;
        }
        changed = true;
    }
    if (changed) Show();
    if (!playing_) {
        if (hideOnEnd) gameObject().SetActive(false);
        onComplete.Invoke();
    }
}

void FrameEffect::OnEnable() {
    if (playOnEnable) Play();
}

void FrameEffect::Update() {
    const Clock& clock = Context::Current().GetClock();
    Advance(unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

}  // namespace engine
