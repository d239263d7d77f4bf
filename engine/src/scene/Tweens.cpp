/*
 * Builds tweens that read and write object and component properties, and runs them from the
 * frame's Update phase. The factory methods hand a getter, a setter, an end value and a duration
 * to the shared manager, then tag the tween with its object's id. That tag lets the world's
 * destroy listener and Kill find it. Play maps a data-driven definition onto those factories and
 * then applies delay, ease, loops and the completion callback. The instance also registers itself
 * as the TweenAnimation backend, so it needs a current context with a world when it is built.
 */
#include "engine/scene/Tweens.h"

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
tween::Vec2 T2(Vec2 v) { return {v.x, v.y}; }
tween::Vec3 T3(Vec3 v) { return {v.x, v.y, v.z}; }
Vec2 E2(tween::Vec2 v) { return {v.x, v.y}; }
Vec3 E3(tween::Vec3 v) { return {v.x, v.y, v.z}; }
}  // namespace

Tweens::Tweens() {
    Context& ctx = Context::Current();
    World& world = ctx.Get<World>();
    // Ends an object's tweens when the world reports it destroyed; this relies on the tag the
    // factories set.
    destroyListener_ = world.AddDestroyListener([this](ObjectId id) { manager_.KillTarget(id); });
    update_ = ctx.Frame().Add(FramePhase::Update, [this] {
        Clock& c = Context::Current().GetClock();
        manager_.Update(c.DeltaTime(), c.UnscaledDeltaTime());
    }, -100);  // before the components: a tween made in an Update starts moving next frame
    TweenAnimation::SetBackend(this);
}

Tweens::~Tweens() {
    // Another instance may have taken over as backend since, and must not be cleared here.
    if (TweenAnimation::Backend() == this) TweenAnimation::SetBackend(nullptr);
    if (Context::HasCurrent()) {
        Context::Current().Frame().Remove(update_);
        // Find may give null when the world has already gone, and then there is no listener list
        // to leave.
        if (World* w = Context::Current().Find<World>()) w->RemoveDestroyListener(destroyListener_);
    }
}

Tweens& Tweens::Current() { return Context::Current().Get<Tweens>(); }

// Expands to two statements, so it has to close a function body and cannot stand under an unbraced
// if.
#define TAG(t, o) (t)->SetTarget(TargetOf(o)); return t

Tweens::TweenOf<tween::Vec2> Tweens::MoveAnchored(GameObject& o, Vec2 to, float d) {
    // The closures outlive this call and perhaps the object, so they hold a handle and not the
    // reference. Once the object is queued for destruction the handle gives null, the getter
    // returns a default and the setter does nothing.
    ObjectHandle h(&o);
    auto t = manager_.To<tween::Vec2>(
        [h] { GameObject* g = h.Get(); return g ? T2(g->Rect().AnchoredPosition()) : tween::Vec2{}; },
        [h](const tween::Vec2& v) { if (GameObject* g = h.Get()) g->Rect().SetAnchoredPosition(E2(v)); }, T2(to), d);
    TAG(t, o);
}

// Rereads y at each write, so this tween can run beside MoveAnchoredY on the same object without
// undoing it.
Tweens::TweenOf<float> Tweens::MoveAnchoredX(GameObject& o, float to, float d) {
    ObjectHandle h(&o);
    auto t = manager_.To<float>(
        [h] { GameObject* g = h.Get(); return g ? g->Rect().AnchoredPosition().x : 0.f; },
        [h](const float& v) { if (GameObject* g = h.Get()) g->Rect().SetAnchoredPosition({v, g->Rect().AnchoredPosition().y}); }, to, d);
    TAG(t, o);
}

Tweens::TweenOf<float> Tweens::MoveAnchoredY(GameObject& o, float to, float d) {
    ObjectHandle h(&o);
    auto t = manager_.To<float>(
        [h] { GameObject* g = h.Get(); return g ? g->Rect().AnchoredPosition().y : 0.f; },
        [h](const float& v) { if (GameObject* g = h.Get()) g->Rect().SetAnchoredPosition({g->Rect().AnchoredPosition().x, v}); }, to, d);
    TAG(t, o);
}

// Goes through the anchor reference, so the end value is measured from the parent's origin and not
// from the object's anchors.
Tweens::TweenOf<tween::Vec3> Tweens::MoveLocal(GameObject& o, Vec3 to, float d) {
    ObjectHandle h(&o);
    auto t = manager_.To<tween::Vec3>(
        [h] { GameObject* g = h.Get(); return g ? T3(g->Rect().LocalPosition()) : tween::Vec3{}; },
        [h](const tween::Vec3& v) { if (GameObject* g = h.Get()) g->Rect().SetLocalPosition(E3(v)); }, T3(to), d);
    TAG(t, o);
}

// Each write converts through the parent's transform of that moment, so the path holds in world
// space even if the parent moves meanwhile.
Tweens::TweenOf<tween::Vec3> Tweens::MoveWorld(GameObject& o, Vec3 to, float d) {
    ObjectHandle h(&o);
    auto t = manager_.To<tween::Vec3>(
        [h] { GameObject* g = h.Get(); return g ? T3(g->Rect().WorldPosition()) : tween::Vec3{}; },
        [h](const tween::Vec3& v) { if (GameObject* g = h.Get()) g->Rect().SetWorldPosition(E3(v)); }, T3(to), d);
    TAG(t, o);
}

// The fallback is 1 and not 0, the neutral value for a scale.
Tweens::TweenOf<tween::Vec3> Tweens::Scale(GameObject& o, Vec3 to, float d) {
    ObjectHandle h(&o);
    auto t = manager_.To<tween::Vec3>(
        [h] { GameObject* g = h.Get(); return g ? T3(g->Rect().LocalScale()) : tween::Vec3{1, 1, 1}; },
        [h](const tween::Vec3& v) { if (GameObject* g = h.Get()) g->Rect().SetLocalScale(E3(v)); }, T3(to), d);
    TAG(t, o);
}

// Works on the resolved size and not the size delta. SetSize grows around the pivot, so the object
// does not drift while it is resized.
Tweens::TweenOf<tween::Vec2> Tweens::Size(GameObject& o, Vec2 to, float d) {
    ObjectHandle h(&o);
    auto t = manager_.To<tween::Vec2>(
        [h] { GameObject* g = h.Get(); return g ? T2(g->Rect().Size()) : tween::Vec2{}; },
        [h](const tween::Vec2& v) { if (GameObject* g = h.Get()) g->Rect().SetSize(E2(v)); }, T2(to), d);
    TAG(t, o);
}

// The angle runs as a plain number: from 350 to 10 it turns back through 340 degrees, not forward
// through 20. The x and y angles are reread so they survive.
Tweens::TweenOf<float> Tweens::RotateZ(GameObject& o, float deg, float d) {
    ObjectHandle h(&o);
    auto t = manager_.To<float>(
        [h] { GameObject* g = h.Get(); return g ? g->Rect().LocalEulerAngles().z : 0.f; },
        [h](const float& v) {
            if (GameObject* g = h.Get()) {
                Vec3 e = g->Rect().LocalEulerAngles();
                g->Rect().SetLocalEulerAngles({e.x, e.y, v});
            }
        }, deg, d);
    TAG(t, o);
}

Tweens::TweenOf<float> Tweens::Fade(Graphic& gr, float alpha, float d) {
    // Refers to the component while the tag below names its object, so destroying the object ends
    // the tween, and the null check covers a lost component.
    ComponentRef<Graphic> ref(&gr);
    auto t = manager_.To<float>(
        [ref] { Graphic* g = ref.Get(); return g ? g->Alpha() : 0.f; },
        [ref](const float& v) { if (Graphic* g = ref.Get()) g->SetAlpha(v); }, alpha, d);
    TAG(t, gr.gameObject());
}

Tweens::TweenOf<float> Tweens::Fade(CanvasGroup& cg, float alpha, float d) {
    ComponentRef<CanvasGroup> ref(&cg);
    // The group's alpha is a plain field, so the clamp sits here: an ease that overshoots to 1.1
    // still writes 1.
    auto t = manager_.To<float>(
        [ref] { CanvasGroup* g = ref.Get(); return g ? g->alpha : 0.f; },
        [ref](const float& v) { if (CanvasGroup* g = ref.Get()) g->alpha = Clamp01(v); }, alpha, d);
    TAG(t, cg.gameObject());
}

Tweens::TweenOf<tween::Color> Tweens::Colour(Graphic& gr, Color to, float d) {
    ComponentRef<Graphic> ref(&gr);
    auto t = manager_.To<tween::Color>(
        [ref] { Graphic* g = ref.Get(); Color c = g ? g->GetColor() : Color{}; return tween::Color{c.r, c.g, c.b, c.a}; },
        [ref](const tween::Color& c) { if (Graphic* g = ref.Get()) g->SetColor({c.r, c.g, c.b, c.a}); }, tween::Color{to.r, to.g, to.b, to.a}, d);
    TAG(t, gr.gameObject());
}

Tweens::TweenOf<float> Tweens::Fill(Image& img, float amount, float d) {
    ComponentRef<Image> ref(&img);
    auto t = manager_.To<float>(
        [ref] { Image* i = ref.Get(); return i ? i->FillAmount() : 0.f; },
        [ref](const float& v) { if (Image* i = ref.Get()) i->SetFillAmount(v); }, amount, d);
    TAG(t, img.gameObject());
}

// The points are anchored positions, as in MoveAnchored, and are copied into the tween library's
// type.
std::shared_ptr<tween::PathTween> Tweens::Path(GameObject& o, const std::vector<Vec2>& points, float d) {
    ObjectHandle h(&o);
    std::vector<tween::Vec2> pts;
    for (Vec2 p : points) pts.push_back(T2(p));
    auto t = manager_.Path2D([h] { GameObject* g = h.Get(); return g ? T2(g->Rect().AnchoredPosition()) : tween::Vec2{}; },
                             [h](const tween::Vec2& v) { if (GameObject* g = h.Get()) g->Rect().SetAnchoredPosition(E2(v)); }, pts, d);
    TAG(t, o);
}

Tweens::TweenOf<float> Tweens::Value(float from, float to, float d, std::function<void(float)> onValue, GameObject* owner) {
    // No object holds the number, so both closures share this cell, which lives as long as they
    // do. The getter reads back what the setter stored last, beginning with from.
    auto value = std::make_shared<float>(from);
    auto t = manager_.To<float>([value] { return *value; }, [value, onValue](const float& v) { *value = v; if (onValue) onValue(v); }, to, d);
    // Without an owner the tween has no tag, so the destruction of an object does not stop it.
    if (owner) t->SetTarget(TargetOf(*owner));
    return t;
}

Tweens::TweenOf<int> Tweens::Value(int from, int to, float d, std::function<void(int)> onValue, GameObject* owner) {
    auto value = std::make_shared<int>(from);
    auto t = manager_.To<int>([value] { return *value; }, [value, onValue](const int& v) { *value = v; if (onValue) onValue(v); }, to, d);
    if (owner) t->SetTarget(TargetOf(*owner));
    return t;
}

std::shared_ptr<tween::Sequence> Tweens::NewSequence(GameObject* owner) {
    auto s = manager_.NewSequence();
    if (owner) s->SetTarget(TargetOf(*owner));
    return s;
}

#undef TAG

// Picks a factory by def.kind and leaves made null if the kind is unknown or the component it
// needs is absent. The shared settings are applied afterwards through the base pointer, so they
// are written once for every value type.
void Tweens::Play(GameObject& target, const TweenDefinition& def, std::function<void()> onComplete) {
    // Short lists are allowed: an index past the end gives the fallback.
    auto v = [&](size_t i, float fallback) { return i < def.to.size() ? def.to[i] : fallback; };
    auto f = [&](size_t i, float fallback) { return i < def.from.size() ? def.from[i] : fallback; };
    RectTransform& rt = target.Rect();
    tween::TweenPtr made;
    // Generic because the factories return tweens of different value types. A single from number
    // spreads over x and y, so 0.5 on a scale starts at 0.5, 0.5, 1; missing colour channels start
    // at 1.
    auto configure = [&](auto t) {
        using Value = std::decay_t<decltype(t->EndValue())>;
        t->SetRelative(def.relative);
        if (!def.from.empty()) {
            Value from{};
            if constexpr (std::is_same_v<Value, float>) from = f(0, 0);
            else if constexpr (std::is_same_v<Value, tween::Vec2>) from = {f(0, 0), f(1, f(0, 0))};
            else if constexpr (std::is_same_v<Value, tween::Vec3>) from = {f(0, 0), f(1, f(0, 0)), f(2, 1)};
            else if constexpr (std::is_same_v<Value, tween::Color>) from = {f(0, 1), f(1, 1), f(2, 1), f(3, 1)};
            t->From(from);
        }
        made = t;
    };
    const std::string& k = def.kind;
    // With one number y is kept: 100 on an object at y 40 moves to 100, 40.
    if (k == "move") configure(MoveAnchored(target, {v(0, 0), v(1, rt.AnchoredPosition().y)}, def.duration));
    else if (k == "moveLocal") configure(MoveLocal(target, {v(0, 0), v(1, 0), v(2, 0)}, def.duration));
    else if (k == "scale") configure(Scale(target, Vec3{v(0, 1), v(1, v(0, 1)), v(2, 1)}, def.duration));
    else if (k == "size") configure(Size(target, {v(0, 0), v(1, rt.Size().y)}, def.duration));
    else if (k == "rotate") configure(RotateZ(target, v(0, 0), def.duration));
    else if (k == "fade" || k == "color" || k == "fill") {
        if (k == "fade") {
            // A CanvasGroup takes precedence when the object has a Graphic as well.
            if (auto* cg = target.GetComponent<CanvasGroup>()) configure(Fade(*cg, v(0, 1), def.duration));
            else if (auto* g = target.GetComponent<Graphic>()) configure(Fade(*g, v(0, 1), def.duration));
        } else if (k == "color") {
            if (auto* g = target.GetComponent<Graphic>()) configure(Colour(*g, {v(0, 1), v(1, 1), v(2, 1), v(3, 1)}, def.duration));
        } else if (auto* img = target.GetComponent<Image>()) {
            configure(Fill(*img, v(0, 1), def.duration));
        }
    } else if (k == "value") {
        // Writes to nothing, which makes it a timer for onComplete.
        configure(Value(f(0, 0), v(0, 0), def.duration, nullptr, &target));
    }
    if (!made) {
        Log::Error(target.Path() + ": cannot play tween " + def.id + " (" + def.kind + ") on this object");
        // Still called on failure, so a caller waiting for the end of the tween can go on.
        if (onComplete) onComplete();
        return;
    }
    made->SetId(def.id);
    made->SetDelay(def.delay);
    // An unknown name leaves the tween's ease as it was and is merely logged.
    if (auto ease = tween::EaseFromName(def.ease)) made->SetEase(*ease);
    else Log::Warning(target.Path() + ": unknown ease " + def.ease);
    if (def.loops != 0) {
        tween::LoopType lt = def.loopType == "Yoyo" ? tween::LoopType::Yoyo : def.loopType == "Incremental" ? tween::LoopType::Incremental : tween::LoopType::Restart;
        // The definition counts repeats and SetLoops counts plays: 2 becomes 3, a negative number
        // runs endlessly, and 0 skips this block.
        made->SetLoops(def.loops < 0 ? tween::kEndless : def.loops + 1, lt);
    }
    made->SetIndependentUpdate(def.ignoreTimeScale);
    if (onComplete) made->OnComplete(std::move(onComplete));
}

void Tweens::Kill(GameObject& target, const std::string& id, bool complete) {
    // Several objects may use the same id, so the target is compared too.
    for (auto& t : manager_.FindById(id))
        if (t->Target() == TargetOf(target)) t->Kill(complete);
}

}  // namespace engine
