/*
 * Implements small, independent visual components: a polygon mesh, text bent along a curve,
 * localized pictures and labels, a sprite animation, a covering background, a camera match and a
 * spinner. They act mainly from engine lifecycle hooks, taking their references and starting
 * values there. Those that change over time advance by the context clock, so their speed does not
 * depend on the frame rate. The curved text instead installs a callback on its text component and
 * removes it when destroyed.
 */
#include "ui/Visuals.h"

#include <cfloat>
#include <cmath>

#include "content/CfgMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"
#include "ui/UIMgr.h"

namespace ui {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// ---- PolygonUIMesh

bool PolygonUIMesh::Build(engine::MeshBatch& out, std::string* error) const {
    // Emptied before any check, so a failed build leaves the caller with an empty batch and not
    // with stale triangles.
    out = {};
    std::vector<engine::Vec2> points;
    if (drawByChilds) {
        const engine::GameObject& go = gameObject();
        if (go.ChildCount() < 3) {
            if (error) *error = "子物体数量需要大于2";
            return false;
        }
        // Child order is the outline order, so reordering the children changes the shape.
        for (auto& child : go.Children()) points.push_back(child->Rect().LocalPosition().xy());
    } else {
        if (vertPosList.size() < 3) {
            if (error) *error = "顶点数组数量需要大于2";
            return false;
        }
        for (auto& p : vertPosList) points.push_back(p.xy());
    }
    for (auto& p : points) out.vertices.push_back({p, color_, {0, 0}});
    // Builds a triangle fan around point 0: four points give (1,2,0) and (2,3,0), and n points
    // give n - 2 triangles. This suits convex outlines; a concave one may be filled outside its
    // edge.
    for (int i = 0; i + 2 < static_cast<int>(points.size()); ++i) {
        out.indices.push_back(i + 1);
        out.indices.push_back(i + 2);
        out.indices.push_back(0);
    }
    return true;
}

// Reports a failed build in the log, while BuildMesh stays silent about the same failure. After a
// failure here mesh_ is empty.
void PolygonUIMesh::Refresh() {
    std::string error;
    if (!Build(mesh_, &error)) engine::Log::Error(error);
}

void PolygonUIMesh::BuildMesh(engine::GraphicMesh& out, const engine::DrawContext&) {
    out.Clear();
    engine::MeshBatch batch;
    if (!Build(batch, nullptr)) return;
    // Keeps a copy for mesh_, because the batch itself is moved into the output on the next line.
    mesh_ = batch;
    out.batches.push_back(std::move(batch));
}

// ---- TextOnCurveRobust

TextOnCurveRobust::TextOnCurveRobust() : curve(engine::AnimationCurve::Linear(0, 0, 1, 0)) {}

void TextOnCurveRobust::Awake() {
    // A text assigned beforehand is kept; the lookup on this object is only the default.
    if (!tmp) tmp = gameObject().GetComponent<engine::Text>();
    Hook();
}

// The modifier captures a component reference, so it does nothing once this component is gone.
// Curve, scale and extra angle are read whenever it runs, so later changes need no new hook.
void TextOnCurveRobust::Hook() {
    engine::Text* text = tmp.Get();
    if (!text) return;
    engine::ComponentRef<TextOnCurveRobust> self(this);
    text->glyphModifier = [self](std::vector<engine::PlacedGlyph>& glyphs) {
        if (auto* me = self.Get()) Bend(glyphs, me->curve, me->curveScale, me->extraAngleDegrees);
    };
}

void TextOnCurveRobust::OnDestroy() {
    if (auto* text = tmp.Get()) text->glyphModifier = nullptr;
}

// Moves each glyph to the curve height at its place along the text and turns it to follow the
// slope there. The span is measured over the glyph centres first, because each position is
// relative to the whole text.
void TextOnCurveRobust::Bend(std::vector<engine::PlacedGlyph>& glyphs, const engine::AnimationCurve& curve,
                             float curveScale, float extraAngleDegrees) {
    if (glyphs.empty()) return;
    float minX = FLT_MAX, maxX = -FLT_MAX;
    for (auto& g : glyphs) {
        float centre = (g.corners[0].x + g.corners[2].x) / 2;
        minX = std::min(minX, centre);
        maxX = std::max(maxX, centre);
    }
    // All centres at one x (a single character): nothing to bend along.
    float width = maxX - minX;
    if (!(width > FLT_MIN)) return;
    for (auto& g : glyphs) {
        float b = (g.corners[0].x + g.corners[3].x) / 2;
        // Runs from 0 at the leftmost centre to 1 at the rightmost: centres at 10, 60 and 110 give
        // 0, 0.5 and 1.
        float t = (b - minX) / width;
        float y = curve.Evaluate(t) * curveScale;
        // The slope is sampled 0.001 to either side, hence the horizontal distance of 0.002 *
        // width below. With a width of 100 that is 0.2, so a rise of 0.2 between the samples means
        // 45 degrees.
        float yBefore = curve.Evaluate(t - 0.001f) * curveScale;
        float yAfter = curve.Evaluate(t + 0.001f) * curveScale;
        float dx = 0.002f * width;
        float angle = std::fabs(dx) > FLT_MIN ? std::atan2(yAfter - yBefore, dx) * 180.f / kPi : 0.f;
        float r = (angle + extraAngleDegrees) * kPi / 180.f;
        float cs = std::cos(r), sn = std::sin(r);
        for (auto& v : g.corners) {
            float lx = v.x - b, ly = v.y - g.baseline;
            // The corner is rotated about the glyph's centre on its baseline, then set down so
            // that the curve height becomes the new baseline.
            v = {b + cs * lx - sn * ly, y + sn * lx + cs * ly};
        }
    }
}

// ---- ImageLan

std::optional<std::string> ImageLan::LocalizedPath(const std::string& spritePath, const std::string& code) {
    if (spritePath.empty()) return std::nullopt;
    auto dot = spritePath.find('.');
    std::string name = spritePath.substr(0, dot);
    std::string ext;
    if (dot != std::string::npos) {
        auto next = spritePath.find('.', dot + 1);
        ext = spritePath.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
    }
    auto at = name.find('@');
    if (at == std::string::npos || name.find('@', at + 1) != std::string::npos) return std::nullopt;
    std::string base = name.substr(0, at), current = name.substr(at + 1);
    if (current == code) return std::nullopt;
    return base + "@" + code + "." + ext;
}

// The callback runs once on every way out, whether or not the picture changed, so callers can rely
// on it to continue. If the localized asset is absent or fails to load, the present sprite stays.
void ImageLan::SetImgLan(std::function<void()> callback) {
    auto done = [&] {
        if (callback) callback();
    };
    auto path = LocalizedPath(spritePath, content::CfgMgr::GetLanShortStr(content::CfgMgr::Lan()));
    if (!path) return done();
    auto& store = engine::Context::Current().Get<engine::AssetStore>();
    if (!store.Exists(*path)) return done();
    auto sprite = store.LoadSprite(*path);
    engine::Image* img = gameObject().GetComponent<engine::Image>();
    if (!sprite || !img) return done();
    img->SetSprite(std::move(sprite));
    if (setNativeSizeOnChangeImgLan) img->SetNativeSize();
    done();
}

// ---- TMProLan

void TMProLan::Start() {
    // Without tables (a layout previewed alone) the label keeps the layout's text.
    if (id.empty() || !content::CfgMgr::HasTables()) return;
    auto* text = gameObject().GetComponent<engine::Text>();
    if (!text) return;
    // An id without a translation leaves the layout's text in place.
    if (auto s = content::CfgMgr::GetLan(id)) text->SetText(*s);
}

// ---- AutoPlaySprites

void AutoPlaySprites::Awake() {
    if (!image) image = gameObject().GetComponent<engine::Image>();
}

void AutoPlaySprites::OnEnable() {
    // Only the frame index is rewound; the timer keeps its value, so the first frame may show for
    // less than a full interval.
    if (resetOnEnable) {
        idx = 0;
        ShowCurrent();
    }
}

void AutoPlaySprites::ShowCurrent() {
    auto* img = image.Get();
    // The range check covers an empty list as well as an idx that no longer fits the sprites.
    if (img && idx >= 0 && idx < static_cast<int>(sprites.size())) img->SetSprite(sprites[idx]);
}

void AutoPlaySprites::Update() {
    if (!autoPlay || sprites.empty()) return;
    timer += engine::Context::Current().GetClock().DeltaTime();
    if (timer < interval) return;
    // Time beyond the interval is dropped, so one update advances by at most one sprite: with an
    // interval of 0.1 and a frame of 0.25 seconds it is still a single step.
    timer = 0;
    ++idx;
    if (idx >= static_cast<int>(sprites.size())) {
        if (loop) {
            idx = 0;
        } else {
            // A one-shot run ends by switching itself off and holding the last sprite.
            autoPlay = false;
            idx = static_cast<int>(sprites.size()) - 1;
        }
    }
    ShowCurrent();
}

// Continues from the current idx. To replay a finished one-shot from the beginning, call Reset
// first.
void AutoPlaySprites::Play() {
    timer = 0;
    autoPlay = true;
}
void AutoPlaySprites::Play(bool loopMode) {
    loop = loopMode;
    Play();
}
// Rewinds to the first sprite as well, so this is not a pause.
void AutoPlaySprites::Stop() {
    autoPlay = false;
    idx = 0;
    ShowCurrent();
}
// Leaves autoPlay alone: a running animation carries on from the first sprite, a stopped one stays
// stopped.
void AutoPlaySprites::Reset() {
    idx = 0;
    timer = 0;
    if (!sprites.empty()) ShowCurrent();
}

// ---- BgAdaptive

float BgAdaptive::CoverFactor(engine::Vec2 size, engine::Vec2 root) {
    // A size without area cannot be scaled to cover anything; 1 leaves it unchanged and avoids
    // dividing by zero.
    if (size.x <= 0 || size.y <= 0) return 1;
    // The larger ratio covers both axes while keeping the proportions. A 1080x1920 picture on a
    // 1080x2400 root gets max(1, 1.25) = 1.25 and becomes 1350x2400, overhanging at the sides.
    return std::max(root.x / size.x, root.y / size.y);
}

void BgAdaptive::Start() {
    engine::RectTransform& rt = gameObject().Rect();
    engine::Vec2 root = UIMgr::UIRootRT() ? UIMgr::UIRootRT()->Size()
                                          : engine::Vec2(engine::ReferenceSpace::Width, engine::ReferenceSpace::Height);
    rt.SetSize(rt.Size() * CoverFactor(rt.Size(), root));
}

// ---- MatchPerspectiveToOrtho

void MatchPerspectiveToOrtho::Start() {
    if (!orthographicCamera || !perspectiveCamera) {
        engine::Log::Warning("请先分配两个相机");
        return;
    }
    MatchInEditor();
}

// Checks the cameras again because it can be called without going through Start.
void MatchPerspectiveToOrtho::MatchInEditor() {
    CameraData* ortho = orthographicCamera.Get();
    CameraData* persp = perspectiveCamera.Get();
    if (!ortho || !persp) {
        engine::Log::Warning("请先分配两个相机");
        return;
    }
    if (!ortho->orthographic) {
        engine::Log::Error("指定的正交相机未设置为正交投影模式");
        return;
    }
    persp->position = {0, 0, -d};
    persp->eulerAngles = {};
    // Chooses the angle at which half the view height at distance d equals orthographicSize, so
    // both cameras show the same height on the plane z = 0. A size of 5 with d = 10 gives 2 *
    // atan(0.5), about 53.13 degrees.
    persp->fieldOfView = 2 * std::atan(ortho->orthographicSize / d) * 180.f / kPi;
    persp->aspect = ortho->aspect;
    persp->nearClipPlane = 0.1f;
    // The matched plane lies d away from the camera, so d has to stay between the two clip
    // distances for it to be drawn.
    persp->farClipPlane = 100;
}

// ---- Rotate

void Rotate::Start() { angle = gameObject().Rect().LocalEulerAngles(); }

void Rotate::Update() {
    // Turns 100 degrees per second, a full turn in 3.6 seconds. The angle is accumulated from the
    // value read in Start, so x and z keep their initial values and rotations set elsewhere are
    // overwritten.
    angle.y += 100 * engine::Context::Current().GetClock().DeltaTime();
    gameObject().Rect().SetLocalEulerAngles(angle);
}

}  // namespace ui
