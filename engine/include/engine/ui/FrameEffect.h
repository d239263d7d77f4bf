#pragma once
// A picture-sequence effect on the object's Image (confetti frames, a book opening): plays its
// frames at `fps` each time the object is shown, a number of times or endlessly, and can hide
// the object when it ends.
#include <memory>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Sprite;

class FrameEffect : public ComponentOf<FrameEffect> {
public:
    const char* TypeName() const override { return "FrameEffect"; }
    std::vector<std::shared_ptr<Sprite>> frames;
    float fps = 10;
    int loops = 1;            // plays; -1 endless
    bool playOnEnable = true;
    bool hideOnEnd = false;
    bool unscaledTime = false;
    Event<> onComplete;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    int Frame() const { return frame_; }

    // Advances by `dt` seconds (Update does it with the frame time).
    void Advance(float dt);
    void OnEnable() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

private:
    void Show();
    float time_ = 0;
    int frame_ = 0, played_ = 0;
    bool playing_ = false;
};

}  // namespace engine
