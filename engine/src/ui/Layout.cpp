/*
 * Sizes and places the children of layout groups, one axis at a time. For each axis a bottom-up
 * pass has every enabled group total its children's minimum, preferred and flexible sizes into
 * sizes_, then a top-down pass applies size fitters and lets the groups hand out the space they
 * have. Both passes measure children through GetAxisSizes and filter them through LayoutChildren,
 * so they agree on who takes part. SetLayout of a horizontal or vertical group reads the sizes_
 * that CalculateLayout left for the same axis, so that order must hold.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"

namespace engine {

namespace {
float& Pick(LayoutSizes& s, int axis, int which) {
    float* v[2][3] = {{&s.minWidth, &s.preferredWidth, &s.flexibleWidth}, {&s.minHeight, &s.preferredHeight, &s.flexibleHeight}};
    return *v[axis][which];
}
}  // namespace

AxisSizes GetAxisSizes(const GameObject& object, int axis) {
    float best[3] = {0, 0, 0};
    int prio[3] = {-1000, -1000, -1000};
    if (!object.HasKind(KindLayoutSource)) return {};
    for (auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        const LayoutSource* src = static_cast<const Component&>(*c).AsLayoutSource();
        if (!src) continue;
        LayoutSizes s;
        src->GetLayoutSizes(s);
        for (int w = 0; w < 3; ++w) {
            float v = Pick(s, axis, w);
            // A negative value means the source has no say on this size, so a lower priority
            // source can still supply it.
            if (v < 0) continue;
            int p = src->LayoutPriority();
            // Minimum, preferred and flexible are decided separately. A higher priority wins even
            // with a smaller value; equal priorities keep the larger one.
            if (p > prio[w]) prio[w] = p, best[w] = v;
            else if (p == prio[w]) best[w] = std::max(best[w], v);
        }
    }
    AxisSizes a{best[0], best[1], best[2]};
    a.preferred = std::max(a.preferred, a.min);
    return a;
}

std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
    std::vector<GameObject*> out;
    for (auto& ch : gameObject().Children()) {
        if (!ch->ActiveSelf() || ch->IsDestroying()) continue;
        // An enabled LayoutElement with ignoreLayout takes its object out of both measuring and
        // placing.
        if (ch->HasKind(KindLayoutElement))
            if (auto* le = ch->GetComponent<LayoutElement>(); le && le->Enabled() && le->ignoreLayout) continue;
        out.push_back(ch.get());
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The alignment value counts row by row, three to a row: 5 gives 5 % 3 = 2, so 1 (right), and
    // 5 / 3 = 1, so 0.5 (middle).
    int a = static_cast<int>(childAlignment);
    if (axis == 0) return (a % 3) * 0.5f;
    return (a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
}

// pos: distance from the parent's left (x) or top (y) edge to the child's edge.
void LayoutGroup::SetChildAlongAxis(GameObject& child, int axis, float pos, float size) const {
    RectTransform& rt = child.Rect();
    Vec2 amin = rt.AnchorMin(), amax = rt.AnchorMax(), ap = rt.AnchoredPosition(), sd = rt.SizeDelta();
    Vec2 piv = rt.Pivot();
    if (axis == 0) {
        amin.x = amax.x = 0;
        sd.x = size;
        ap.x = pos + size * piv.x;
    } else {
        amin.y = amax.y = 1;
        sd.y = size;
        // The child is anchored to the parent's top edge and y grows upwards, so distances down
        // turn negative. With pos 10, size 40 and pivot 0.5, y is -10 - 20 = -30.
        ap.y = -pos - size * (1 - piv.y);
    }
    rt.SetAnchors(amin, amax);
    rt.SetSizeDelta(sd);
    rt.SetAnchoredPosition(ap);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis) {
    auto children = LayoutChildren();
    // True when this axis is the one the children are lined up along: y for a vertical group, x
    // for a horizontal one.
    bool main = (axis == 1) == vertical_;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float mn = 0, pr = 0, fl = 0;
    for (GameObject* c : children) {
        AxisSizes s = GetAxisSizes(*c, axis);
        if (!control) {
            float size = c->Rect().Size()[axis == 0 ? 0 : 1];
            // A size the group doesn't control counts as it stands, as both minimum and preferred.
            // SetLayout must treat children the same way, or its shares would not match these
            // totals.
            s = {size, size, 0};
        }
        if (expand) s.flexible = std::max(s.flexible, 1.f);
        // Along the main axis children add up; across it the largest one decides.
        if (main) mn += s.min, pr += s.preferred, fl += s.flexible;
        else mn = std::max(mn, s.min), pr = std::max(pr, s.preferred), fl = std::max(fl, s.flexible);
    }
    if (main && children.size() > 1) {
        // Gaps lie between children only, so three children add two spacings.
        mn += spacing * (children.size() - 1);
        pr += spacing * (children.size() - 1);
    }
    Pick(sizes_, axis, 0) = mn + pad;
    Pick(sizes_, axis, 1) = pr + pad;
    Pick(sizes_, axis, 2) = fl;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    auto children = LayoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    bool main = (axis == 1) == vertical_;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Vec2 size = rectTransform().Size();
    float full = axis == 0 ? size.x : size.y;
    float start = axis == 0 ? padding.left : padding.top;
    float avail = full - (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
    float align = AlignmentOnAxis(axis);
    std::vector<AxisSizes> s(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        s[i] = GetAxisSizes(*children[i], axis);
        if (!control) {
            float cur = children[i]->Rect().Size()[axis == 0 ? 0 : 1];
            s[i] = {cur, cur, 0};
        }
        if (expand) s[i].flexible = std::max(s[i].flexible, 1.f);
    }
    if (!main) {
        for (size_t i = 0; i < children.size(); ++i) {
            // Across the main axis a flexible child fills the space and others stop at their
            // preferred size; neither goes below its minimum. With 200 available, minimum 50 and
            // preferred 120, the child gets 120, or 200 if flexible.
            float sz = control ? std::clamp(avail, s[i].min, s[i].flexible > 0 ? std::max(avail, s[i].min) : s[i].preferred) : s[i].preferred;
            float pos = start + (avail - sz) * align;
            SetChildAlongAxis(*children[i], axis, pos, sz);
        }
        return;
    }
    // full - avail is the padding that CalculateLayout added; taking it off makes the totals
    // comparable with avail. The spacing stays in them.
    float mn = Pick(sizes_, axis, 0) - (full - avail), pr = Pick(sizes_, axis, 1) - (full - avail), fl = Pick(sizes_, axis, 2);
    float minToPref = 0, flexMul = 0;
    // Between the two totals every child grows by the same fraction: minimum 100, preferred 200
    // and 150 available give 0.5. Below the minimum it stays 0 and the children overflow.
    if (avail < pr && pr > mn) minToPref = std::clamp((avail - mn) / (pr - mn), 0.f, 1.f);
    else if (avail >= pr) minToPref = 1;
    // Space beyond the preferred total is split by flexible weight: 100 left over and a total
    // weight of 4 give 25 per unit.
    if (avail > pr && fl > 0) flexMul = (avail - pr) / fl;
    float pos = start;
    // Alignment moves the row only when no child is flexible; otherwise the children use up the
    // leftover.
    if (fl <= 0 && avail > pr) pos += (avail - pr) * align;
    for (size_t i = 0; i < children.size(); ++i) {
        float sz = s[i].min + (s[i].preferred - s[i].min) * minToPref + s[i].flexible * flexMul;
        SetChildAlongAxis(*children[i], axis, pos, control ? sz : s[i].preferred);
        pos += (control ? sz : s[i].preferred) + spacing;
    }
}

std::pair<int, int> GridLayoutGroup::GridShape(int n) const {
    if (n <= 0) return {0, 0};
    int cols = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        // Rounds up so a partly filled row counts: 7 children in 3 columns need 3 rows.
        rows = (n + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = (n + rows - 1) / rows;
    } else {
        float width = rectTransform().Size().x - padding.left - padding.right;
        // The last column has no gap after it, so one spacing is added before dividing: width 320,
        // cells of 100 and spacing 10 give 330 / 110 = 3. The small constant keeps a width that
        // fits exactly from being rounded down a column.
        cols = std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        cols = std::min(cols, n);
        rows = (n + cols - 1) / cols;
    }
    return {cols, rows};
}

void GridLayoutGroup::CalculateLayout(int axis) {
    int n = static_cast<int>(LayoutChildren().size());
    auto [cols, rows] = GridShape(n);
    if (axis == 0) {
        // A flexible grid can wrap down to a single column, so that is its minimum width; the
        // preferred width uses the columns that fit the current width.
        int c = constraint == Constraint::Flexible ? 1 : cols;
        float w = padding.left + padding.right + c * cellSize.x + std::max(0, c - 1) * spacing.x;
        float pw = padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
        sizes_.minWidth = w;
        sizes_.preferredWidth = std::max(w, pw);
        sizes_.flexibleWidth = 0;
    } else {
        // In a flexible grid the row count follows from the rectangle's width, so the width must
        // be settled before this axis is calculated.
        float h = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
        sizes_.minHeight = sizes_.preferredHeight = h;
        sizes_.flexibleHeight = 0;
    }
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    auto [cols, rows] = GridShape(n);
    // An empty grid has a shape of 0 by 0, and the loop below divides by cols.
    if (n == 0) return;
    Vec2 size = rectTransform().Size();
    float usedW = cols * cellSize.x + (cols - 1) * spacing.x;
    float usedH = rows * cellSize.y + (rows - 1) * spacing.y;
    float startX = padding.left + (size.x - padding.left - padding.right - usedW) * AlignmentOnAxis(0);
    float startY = padding.top + (size.y - padding.top - padding.bottom - usedH) * AlignmentOnAxis(1);
    for (int i = 0; i < n; ++i) {
        // Children fill row by row, whichever constraint chose the shape.
        int col = i % cols, row = i / cols;
        if (axis == 0) SetChildAlongAxis(*children[i], 0, startX + col * (cellSize.x + spacing.x), cellSize.x);
        else SetChildAlongAxis(*children[i], 1, startY + row * (cellSize.y + spacing.y), cellSize.y);
    }
}

namespace LayoutRebuilder {
namespace {

void Calculate(GameObject& o, int axis) {
    if (!o.ActiveSelf()) return;
    // Children come first, so nested groups have fresh totals when their parent measures them.
    for (auto& ch : o.Children()) Calculate(*ch, axis);
    if (!o.HasKind(KindLayoutGroup)) return;
    for (auto& c : o.Components())
        if (auto* g = c->AsLayoutGroup(); g && g->Enabled()) g->CalculateLayout(axis);
}

void Set(GameObject& o, int axis) {
    if (!o.ActiveSelf()) return;
    // The fitter runs before the object's own groups, because their SetLayout reads the rectangle
    // it resizes.
    if (auto* f = o.HasKind(KindSizeFitter) ? o.GetComponent<ContentSizeFitter>() : nullptr; f && f->Enabled()) {
        auto fit = axis == 0 ? f->horizontalFit : f->verticalFit;
        if (fit != ContentSizeFitter::Fit::Unconstrained) {
            AxisSizes s = GetAxisSizes(o, axis);
            o.Rect().SetSizeWithCurrentAnchors(axis, fit == ContentSizeFitter::Fit::MinSize ? s.min : s.preferred);
        }
    }
    if (o.HasKind(KindLayoutGroup))
        for (auto& c : o.Components())
            if (auto* g = c->AsLayoutGroup(); g && g->Enabled()) g->SetLayout(axis);
    // Children come last: their own groups divide up the size this object's group has just given
    // them.
    for (auto& ch : o.Children()) Set(*ch, axis);
}

}  // namespace

void ForceRebuild(GameObject& root) {
    // Width is calculated and applied through the whole tree before height starts, since heights
    // can depend on final widths, as a wrapping grid's do.
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(root, axis);
        Set(root, axis);
    }
}

void RebuildAll(World& world) {
    for (auto& r : world.Roots())
        if (r->ActiveInHierarchy()) ForceRebuild(*r);
}

}  // namespace LayoutRebuilder
}  // namespace engine
