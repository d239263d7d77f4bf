/*
 * Flattens the active UI tree into one list of draw items in painting order. Each enabled root
 * canvas opens a batch, a depth-first walk fills it while passing transform, alpha and clip
 * downward, and the batches are then sorted by canvas order.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Passed by value, so a change made for one child never reaches its siblings. clip counts only
// while clipped is set.
struct State {
    Affine world;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    int order = 0;
};

struct Batch {
    int order;
    size_t seq;
    std::vector<DrawItem> items;
};

// The upright box around the transformed corners; a rotated mask therefore clips to its bounding
// box.
Rect Bounds(const Affine& m, const Rect& r) {
    Vec2 p[4] = {m.Apply(r.Min()), m.Apply({r.x, r.y + r.h}), m.Apply(r.Max()), m.Apply({r.x + r.w, r.y})};
    Vec2 lo = p[0], hi = p[0];
    for (auto& q : p) lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)}, hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    return Rect::FromMinMax(lo, hi);
}

void Walk(const GameObject& o, State s, std::vector<Batch>& batches, size_t batch) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
    s.world = s.world * o.Rect().LocalMatrix();
    if (const Canvas* c = o.HasKind(KindCanvas) ? o.GetComponent<Canvas>() : nullptr; c && c->Enabled() && c->overrideSorting) {
        batches.push_back({c->sortingOrder, batches.size(), {}});
        // An index, because later push_back calls may move the batches.
        batch = batches.size() - 1;
        s.order = c->sortingOrder;
    }
    if (const CanvasGroup* g = o.HasKind(KindCanvasGroup) ? o.GetComponent<CanvasGroup>() : nullptr; g && g->Enabled()) {
        // The reset comes before the group's own alpha: nested groups of 0.5 give 0.25, or 0.5
        // with this flag.
        if (g->ignoreParentGroups) s.alpha = 1, s.blocks = true;
        s.alpha *= g->alpha;
        s.blocks = s.blocks && g->blocksRaycasts;
    }
    if (const RectMask* m = o.HasKind(KindRectMask) ? o.GetComponent<RectMask>() : nullptr; m && m->Enabled()) {
        Rect r = o.Rect().LocalRect();
        r = {r.x - m->padding.x, r.y - m->padding.y, r.w + 2 * m->padding.x, r.h + 2 * m->padding.y};
        Rect b = Bounds(s.world, r);
        // Nested masks intersect, so an inner one can't reveal what an outer one hides.
        s.clip = s.clipped ? Rect::Intersect(s.clip, b) : b;
        s.clipped = true;
    }
    if (o.HasKind(KindGraphic))
        for (auto& comp : o.Components())
            if (Graphic* g = comp->AsGraphic(); g && g->Enabled())
            batches[batch].items.push_back({g, s.world, s.alpha, s.clipped, s.clip, s.blocks, s.order});
    for (auto& ch : o.Children()) Walk(*ch, s, batches, batch);
}

}  // namespace

void CollectDrawItems(const World& world, std::vector<DrawItem>& out) {
    out.clear();
    std::vector<Batch> batches;
    for (auto& root : world.Roots()) {
        const Canvas* c = root->GetComponent<Canvas>();
        if (!c || !c->Enabled() || !root->ActiveInHierarchy()) continue;
        batches.push_back({c->sortingOrder, batches.size(), {}});
        State s;
        s.order = c->sortingOrder;
        Walk(*root, s, batches, batches.size() - 1);
    }
    // Stable, so canvases of equal order keep tree order.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.order < b.order; });
    for (auto& b : batches)
        for (auto& item : b.items) out.push_back(item);
}

}  // namespace engine
