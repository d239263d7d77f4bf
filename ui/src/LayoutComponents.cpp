// Layout readers of the custom visuals and touch helpers.
#include "ui/LayoutComponents.h"

#include "engine/prefab/LayoutFields.h"
#include "engine/prefab/ReaderHelpers.h"
#include "ui/TouchComponents.h"
#include "ui/Visuals.h"

namespace ui {

namespace {

using engine::GameObject;
using engine::LayoutFields;

// Like the other readers here, adds the component first and then reads the fields straight into
// its members. The fields shared by graphics are read before the polygon's own.
void ReadPolygon(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<PolygonUIMesh>();
    engine::ReadGraphicFields(f, c);
    f.Bool("drawByChilds", c.drawByChilds);
    f.Points("vertPosList", c.vertPosList);
}

void ReadTextOnCurve(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<TextOnCurveRobust>();
    f.Component("tmp", c.tmp, "Text");
    f.Curve("curve", c.curve);
    f.Float("curveScale", c.curveScale);
    f.Float("extraAngleDegrees", c.extraAngleDegrees);
    f.Float("deltaT", c.deltaT);
}

// Both fields must be filled before Start, which calls SetImgLan at once without a callback.
void ReadImageLan(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<ImageLan>();
    f.String("spritePath", c.spritePath);
    f.Bool("setNativeSizeOnChangeImgLan", c.setNativeSizeOnChangeImgLan);
}

void ReadAutoPlay(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<AutoPlaySprites>();
    f.Component("image", c.image, "Image");
    f.Sprites("sprites", c.sprites);
    f.Bool("autoPlay", c.autoPlay);
    f.Bool("loop", c.loop);
    f.Bool("resetOnEnable", c.resetOnEnable);
    f.Float("interval", c.interval);
    // Written as a negated test so that NaN is refused along with zero and negative values.
    if (!(c.interval > 0)) f.FailAt("interval", "the interval must be positive");
    f.Int("idx", c.idx);
    // Needs `sprites` to be read already. With 3 pictures, 2 passes and 3 fails; with an empty
    // list there is no upper bound to test, so just a negative index is refused.
    if (c.idx < 0 || (!c.sprites.empty() && c.idx >= static_cast<int>(c.sprites.size())))
        f.FailAt("idx", "a picture index of the list expected");
    f.Float("timer", c.timer);
}

// Plain data, taken as given with no range check here.
void ReadCamera(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<CameraData>();
    f.Bool("orthographic", c.orthographic);
    f.Float("orthographicSize", c.orthographicSize);
    f.Float("aspect", c.aspect);
    f.Float("fieldOfView", c.fieldOfView);
    f.Float("nearClipPlane", c.nearClipPlane);
    f.Float("farClipPlane", c.farClipPlane);
    f.Vector3("position", c.position);
    f.Vector3("eulerAngles", c.eulerAngles);
}

void ReadMatch(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<MatchPerspectiveToOrtho>();
    // "CameraData" is the name ReadCamera is registered under below, and it matches the type of
    // both references. Keep the two spellings equal.
    f.Component("orthographicCamera", c.orthographicCamera, "CameraData");
    f.Component("perspectiveCamera", c.perspectiveCamera, "CameraData");
    f.Float("d", c.d);
    // As with the picture interval, the negated form also catches NaN.
    if (!(c.d > 0)) f.FailAt("d", "the distance must be positive");
}

// Either reference may stay unset: ScrollRectNest::OnEvent skips a null one and forwards to both
// when both are set.
void ReadScrollNest(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<ScrollRectNest>();
    f.Component("parentScrollRect", c.parentScrollRect, "ScrollRect");
    f.Component("parentLoopScrollRect", c.parentLoopScrollRect, "LoopScrollRect");
}

}  // namespace

// Ties the type names used in layouts to their readers. For the components of Visuals.h the name
// equals what TypeName() returns, so a rename has to change both.
void RegisterLayoutComponents() {
    // Lets several callers ask for registration; after the first call the rest return without
    // registering the names again.
    static bool done = false;
    if (done) return;
    done = true;
    using engine::ComponentRegistry;
    ComponentRegistry::Register("PolygonUIMesh", ReadPolygon);
    ComponentRegistry::Register("TextOnCurveRobust", ReadTextOnCurve);
    ComponentRegistry::Register("ImageLan", ReadImageLan);
    // AddComponent returns a reference to the component owned by the object, so a reader with one
    // field can fill it in place without a named function.
    ComponentRegistry::Register("TMProLan", [](GameObject& o, LayoutFields& f) { f.String("id", o.AddComponent<TMProLan>().id); });
    ComponentRegistry::Register("AutoPlaySprites", ReadAutoPlay);
    // This component has no fields to read, so the LayoutFields argument is left unnamed.
    ComponentRegistry::Register("BgAdaptive", [](GameObject& o, LayoutFields&) { o.AddComponent<BgAdaptive>(); });
    ComponentRegistry::Register("CameraData", ReadCamera);
    ComponentRegistry::Register("MatchPerspectiveToOrtho", ReadMatch);
    ComponentRegistry::Register("Rotate", [](GameObject& o, LayoutFields& f) { f.Vector3("angle", o.AddComponent<Rotate>().angle); });
    ComponentRegistry::Register("UITouchPass", [](GameObject& o, LayoutFields&) { o.AddComponent<UITouchPass>(); });
    ComponentRegistry::Register("ScrollRectNest", ReadScrollNest);
    ComponentRegistry::Register("ScrollRectDragHandler", [](GameObject& o, LayoutFields&) { o.AddComponent<ScrollRectDragHandler>(); });
}

}  // namespace ui
