#pragma once
// The engine's tween manager (a Context service): ticked in the Update phase with the clock's
// scaled and unscaled frame times. The shortcuts tag each tween with its object's id, and a
// top-level tween is killed when that object is destroyed; a tween put into a sequence is the
// sequence's, and a sequence is tagged only when given an owner, so a sequence's callbacks can
// outlive the objects it moves (screens make theirs through ui::UIOwnedWork, which kills them
// when the screen closes). The shortcuts reach objects through checked handles, so a tween never
// touches a destroyed object. Also plays the tweens that layouts define.
#include <memory>
#include <vector>

#include "engine/FrameDriver.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animation.h"

namespace engine {

class Graphic;
class Image;
class CanvasGroup;

class Tweens : public TweenBackend {
public:
    template <class T>
    using TweenOf = std::shared_ptr<tween::Tweener<T>>;

    Tweens();
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;
    static Tweens& Current();

    tween::TweenManager& Manager() { return manager_; }
    static tween::TargetId TargetOf(const GameObject& o) { return o.Id(); }

    TweenOf<tween::Vec2> MoveAnchored(GameObject& o, Vec2 to, float duration);
    TweenOf<float> MoveAnchoredX(GameObject& o, float to, float duration);
    TweenOf<float> MoveAnchoredY(GameObject& o, float to, float duration);
    TweenOf<tween::Vec3> MoveLocal(GameObject& o, Vec3 to, float duration);
    TweenOf<tween::Vec3> MoveWorld(GameObject& o, Vec3 to, float duration);
    TweenOf<tween::Vec3> Scale(GameObject& o, Vec3 to, float duration);
    TweenOf<tween::Vec3> Scale(GameObject& o, float to, float duration) { return Scale(o, Vec3{to, to, 1}, duration); }
    TweenOf<tween::Vec2> Size(GameObject& o, Vec2 to, float duration);
    TweenOf<float> RotateZ(GameObject& o, float degrees, float duration);
    // Alpha of the object's graphic (image or text) or of its canvas group.
    TweenOf<float> Fade(Graphic& g, float alpha, float duration);
    TweenOf<float> Fade(CanvasGroup& g, float alpha, float duration);
    TweenOf<tween::Color> Colour(Graphic& g, Color to, float duration);
    TweenOf<float> Fill(Image& img, float amount, float duration);
    // The anchored position along a Catmull-Rom path through the points.
    std::shared_ptr<tween::PathTween> Path(GameObject& o, const std::vector<Vec2>& points, float duration);
    // A float or int value with no object (counters), tagged with `owner` when given.
    TweenOf<float> Value(float from, float to, float duration, std::function<void(float)> onValue, GameObject* owner = nullptr);
    TweenOf<int> Value(int from, int to, float duration, std::function<void(int)> onValue, GameObject* owner = nullptr);
    std::shared_ptr<tween::Sequence> NewSequence(GameObject* owner = nullptr);

    int Kill(GameObject& o, bool complete = false) { return manager_.KillTarget(TargetOf(o), complete); }
    bool IsTweening(const GameObject& o) const { return manager_.IsTweening(TargetOf(o)); }

    // Layout-defined tweens.
    void Play(GameObject& target, const TweenDefinition& def, std::function<void()> onComplete) override;
    void Kill(GameObject& target, const std::string& id, bool complete) override;

private:
    tween::TweenManager manager_;
    FrameDriver::HandlerId update_ = 0;
    int destroyListener_ = 0;
};

}  // namespace engine
