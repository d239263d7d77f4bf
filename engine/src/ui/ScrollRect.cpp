/*
 * Scrolls a content object inside a view by drag, wheel and inertia, and shows long lists by
 * reusing cells. In ScrollRect, events move the content at once, while LateUpdate adds
 * spring-back, inertia and the velocity estimate; both use CalculateOffset for the limits and
 * SetContentAnchoredPosition for the move and its callback. LoopScrollRect adds UpdateCells, which
 * sizes the content, finds the indexes in view and takes cells from pool_ for them. Its sizing,
 * scrolling and placing all rest on the line geometry from Layout.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Context.h"
#include "engine/scene/World.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {
// Softens an overshoot so that it approaches viewSize but does not reach it. With a view of 100,
// pulling 100 too far shows about 35.5. The sign of the input is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1)) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// A critically damped spring towards target. The caller keeps velocity between frames, and the
// polynomial stands in for the exponential decay, so a long frame stays stable.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // True when this step went past the target; the value then lands on it with zero velocity
    // instead of swinging back.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
}  // namespace

GameObject* ScrollRect::View() const {
    GameObject* v = viewport.Get();
    return v ? v : &gameObject();
}

Rect ScrollRect::ViewBounds() const { return View()->Rect().LocalRect(); }

Rect ScrollRect::ContentBounds() const {
    GameObject* c = content.Get();
    if (!c) return {};
    auto corners = c->Rect().WorldCorners();
    GameObject* v = View();
    // All four corners are taken into view space and enclosed, so scaled or rotated content still
    // gives an upright box comparable with ViewBounds.
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, hi{-lo.x, -lo.y};
    for (Vec2 w : corners) {
        Vec2 p = v->Rect().WorldToLocal(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Rect b = Rect::FromMinMax(lo, hi);
    // Content smaller than the view is kept against the edge its pivot names.
    Rect view = ViewBounds();
    Vec2 pivot = c->Rect().Pivot();
    if (b.w < view.w) {
        float excess = view.w - b.w;
        // With a view of 100 and content of 60, pivot 0 leaves the box's left edge and adds 40 on
        // the right, while pivot 1 adds it on the left. As the box is then as wide as the view,
        // CalculateOffset lines up the chosen edge.
        b.x -= excess * pivot.x;
        b.w = view.w;
    }
    if (b.h < view.h) {
        float excess = view.h - b.h;
        b.y -= excess * pivot.y;
        b.h = view.h;
    }
    return b;
}

// Returns the correction needed, after moving the content by delta, for it to cover the view
// again. For a view from 0 to 100 and content that would span 10 to 210, offset.x is -10. It is
// zero within the limits and for Unrestricted movement.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Rect c = ContentBounds(), v = ViewBounds();
    Vec2 cmin = c.Min() + delta, cmax = c.Max() + delta;
    if (horizontal) {
        if (cmin.x > v.x) offset.x = v.x - cmin.x;
        else if (cmax.x < v.x + v.w) offset.x = v.x + v.w - cmax.x;
    }
    if (vertical) {
        if (cmax.y < v.y + v.h) offset.y = v.y + v.h - cmax.y;
        else if (cmin.y > v.y) offset.y = v.y - cmin.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    GameObject* c = content.Get();
    if (!c) return;
    Vec2 cur = c->Rect().AnchoredPosition();
    // An axis that does not scroll keeps its present position, whatever the caller asked for.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // Without a real move there is no callback, so listeners are not called for a resting list.
    if (p == cur) return;
    c->Rect().SetAnchoredPosition(p);
    OnContentMoved();
    onValueChanged.Invoke(NormalizedPosition());
}

Vec2 ScrollRect::NormalizedPosition() const {
    Rect c = ContentBounds(), v = ViewBounds();
    Vec2 n{};
    // This is the hidden part before the view divided by the whole hidden length: content 300 wide
    // starting 50 before a view of 100 gives 50 / 200 = 0.25. Content that fits gives 0, and the
    // margin avoids dividing by almost nothing.
    if (c.w > v.w + 0.001f) n.x = (v.x - c.x) / (c.w - v.w);
    if (c.h > v.h + 0.001f) n.y = (v.y - c.y) / (c.h - v.h);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    GameObject* c = content.Get();
    if (!c) return;
    Rect cb = ContentBounds(), v = ViewBounds();
    Vec2 p = c->Rect().AnchoredPosition();
    if (horizontal && cb.w > v.w) p.x -= (v.x - cb.x) - n.x * (cb.w - v.w);
    if (vertical && cb.h > v.h) p.y -= (v.y - cb.y) - n.y * (cb.h - v.h);
    bool h = horizontal, vv = vertical;
    horizontal = vertical = true;
    SetContentAnchoredPosition(p);
    horizontal = h, vertical = vv;
    // Leftover inertia would otherwise carry the content away in the next LateUpdate.
    velocity = {};
}

void ScrollRect::OnEvent(EventKind kind, PointerEventData& data) {
    GameObject* c = content.Get();
    if (!c) return;
    switch (kind) {
        // A press stops coasting content even before it becomes a drag.
        case EventKind::InitializePotentialDrag: velocity = {}; break;
        case EventKind::BeginDrag:
            // The start is kept in view space, because the content's own space moves with the
            // drag. Each Drag event works from these two start values, so errors do not add up
            // over events.
            pointerStart_ = View()->Rect().WorldToLocal(data.position);
            contentStart_ = c->Rect().AnchoredPosition();
            dragging_ = true;
            break;
        case EventKind::Drag: {
            if (!dragging_) break;
            Vec2 local = View()->Rect().WorldToLocal(data.position);
            Vec2 pos = contentStart_ + (local - pointerStart_);
            // ContentBounds reflects where the content is now, so the limit check needs the
            // difference from the current position, not from the drag's start.
            Vec2 offset = CalculateOffset(pos - c->Rect().AnchoredPosition());
            pos += offset;
            // pos now sits at the limit. Elastic movement gives back a softened part of the
            // overshoot; offset points back into the range, so subtracting moves outwards.
            if (movementType == MovementType::Elastic) {
                Rect v = ViewBounds();
                if (offset.x != 0) pos.x -= RubberDelta(offset.x, v.w);
                if (offset.y != 0) pos.y -= RubberDelta(offset.y, v.h);
            }
            SetContentAnchoredPosition(pos);
            break;
        }
        case EventKind::EndDrag: dragging_ = false; break;
        case EventKind::Scroll: {
            Vec2 d = data.scrollDelta;
            d.y *= -1;
            // A list with a single axis follows the stronger wheel direction: a vertical one given
            // x = 3 and y = 1 scrolls by 3.
            if (vertical && !horizontal) {
                if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
                d.x = 0;
            }
            if (horizontal && !vertical) {
                if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
                d.y = 0;
            }
            Vec2 pos = c->Rect().AnchoredPosition() + d * scrollSensitivity;
            // Only Clamped stops at the limit here. Elastic content may go past it and is pulled
            // back by LateUpdate.
            if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->Rect().AnchoredPosition());
            SetContentAnchoredPosition(pos);
            break;
        }
        default: break;
    }
}

void ScrollRect::LateUpdate() {
    GameObject* c = content.Get();
    if (!c) return;
    float dt = Context::Current().GetClock().UnscaledDeltaTime();
    // Also protects the division by dt below.
    if (dt <= 0) return;
    Vec2 offset = CalculateOffset({});
    // A resting list comes in here too if its offset is not zero, for example after its content
    // shrank.
    if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 pos = c->Rect().AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& v = axis == 0 ? velocity.x : velocity.y;
            float o = axis == 0 ? offset.x : offset.y;
            // Past a limit the spring replaces inertia on that axis, starting from the velocity
            // the axis already has.
            if (movementType == MovementType::Elastic && o != 0) {
                p = SmoothDamp(p, p + o, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // decelerationRate is the share of velocity left after one second, whatever the
                // frame rate: 0.1 leaves a tenth. Below 1 unit per second the axis stops, since
                // decay alone would not reach zero.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->Rect().AnchoredPosition());
        SetContentAnchoredPosition(pos);
    }
    // hasPrev_ skips the first frame, when there is no earlier position to compare with.
    if (dragging_ && inertia && hasPrev_) {
        Vec2 nv = (c->Rect().AnchoredPosition() - prevPosition_) / dt;
        // Blends towards the latest speed, 20% of the way for a 0.02 s frame, so one uneven frame
        // does not decide the fling and holding still before release lets it fade.
        velocity = Vec2::Lerp(velocity, nv, std::min(1.f, dt * 10));
    }
    prevPosition_ = c->Rect().AnchoredPosition();
    hasPrev_ = true;
}

// ---- LoopScrollRect

LoopScrollRect::Geometry LoopScrollRect::Layout() const {
    // "along" is measured in the scroll direction and "across" at right angles to it. Without a
    // grid on the content there is one cell per line, taken from cellSize and spacing.
    Geometry g;
    g.cell = cellSize;
    g.along = spacing;
    GameObject* c = content.Get();
    auto* grid = c ? c->GetComponent<GridLayoutGroup>() : nullptr;
    if (!grid) return g;
    g.grid = true;
    g.cell = grid->cellSize;
    g.along = vertical ? grid->spacing.y : grid->spacing.x;
    g.across = vertical ? grid->spacing.x : grid->spacing.y;
    g.padStart = vertical ? grid->padding.top : grid->padding.left;
    g.padEnd = vertical ? grid->padding.bottom : grid->padding.right;
    g.padAcrossStart = vertical ? grid->padding.left : grid->padding.top;
    using C = GridLayoutGroup::Constraint;
    // A fixed count applies only if it counts cells across the scroll direction; otherwise the
    // number comes from the room available.
    if ((vertical && grid->constraint == C::FixedColumnCount) || (!vertical && grid->constraint == C::FixedRowCount)) {
        g.perLine = std::max(1, grid->constraintCount);
    } else {
        // As many as fit across the content.
        float room = vertical ? c->Rect().Size().x - grid->padding.left - grid->padding.right
                              : c->Rect().Size().y - grid->padding.top - grid->padding.bottom;
        float cell = (vertical ? g.cell.x : g.cell.y) + g.across;
        // n cells need only n - 1 gaps, so one gap is added to the room before dividing. With room
        // 320, cells of 100 and gaps of 10, 330 / 110 gives 3. The small margin absorbs rounding.
        g.perLine = cell > 0 ? std::max(1, static_cast<int>(std::floor((room + g.across + 0.001f) / cell))) : 1;
    }
    return g;
}

float LoopScrollRect::Length(const Geometry& g) const {
    // Rounds up, so 10 items at 3 per line take 4 lines.
    const int lines = (std::max(0, totalCount) + g.perLine - 1) / g.perLine;
    if (lines == 0) return 0;
    // Each step includes a gap, and the one after the last line is taken off: 4 steps of 110 with
    // spacing 10 give 430 plus padding.
    return g.padStart + lines * Step() - g.along + g.padEnd;
}

int LoopScrollRect::CellsPerLine() const { return Layout().perLine; }

int LoopScrollRect::LineOf(int index, int perLine) {
    // Floor division: an endless list runs on below index 0.
    return index >= 0 ? index / perLine : -((-index + perLine - 1) / perLine);
}

float LoopScrollRect::Step() const {
    Geometry g = Layout();
    float cell = vertical ? g.cell.y : g.cell.x;
    // At least 1, because UpdateCells divides by it and a zero-sized cell must not give an endless
    // number of lines.
    return std::max(1.f, cell + g.along);
}

float LoopScrollRect::ScrollOffset() const {
    GameObject* c = content.Get();
    if (!c) return 0;
    // Grows towards later cells in both directions; a horizontal list moves its content left,
    // hence the minus.
    return vertical ? c->Rect().AnchoredPosition().y : -c->Rect().AnchoredPosition().x;
}

// Sets the position without any limit check and fires the callback before cells are updated, so
// callers must run UpdateCells afterwards.
void LoopScrollRect::SetScrollOffset(float offset) {
    GameObject* c = content.Get();
    if (!c) return;
    Vec2 p = c->Rect().AnchoredPosition();
    if (vertical) p.y = offset;
    else p.x = -offset;
    c->Rect().SetAnchoredPosition(p);
    onValueChanged.Invoke(NormalizedPosition());
}

void LoopScrollRect::OnEnable() {
    if (GameObject* t = itemTemplate.Get()) {
        if (cellSize == Vec2{} ) cellSize = t->Rect().Size();
        t->SetActive(false);
    }
    // A negative count means an endless list. Its content is only one step long, so limits based
    // on that size would keep pulling it back.
    if (totalCount < 0) movementType = MovementType::Unrestricted;
    UpdateCells(true);
}

// Brings the cells in line with the scroll position: sizes the content, returns cells out of view
// to the pool, then places one for each index in view. With refillAll, fill also runs for cells
// that stayed; otherwise only for those newly assigned.
void LoopScrollRect::UpdateCells(bool refillAll) {
    GameObject* c = content.Get();
    GameObject* tpl = itemTemplate.Get();
    if (!c || !tpl) return;
    if (cellSize == Vec2{}) cellSize = tpl->Rect().Size();
    if (tpl->ActiveSelf()) tpl->SetActive(false);
    // The list places its cells; a layout group on the content would move them back.
    for (auto& comp : c->Components())
        if (auto* lg = comp->AsLayoutGroup(); lg && lg->Enabled()) lg->SetEnabled(false);
    Geometry g = Layout();
    const float step = Step();
    const int perLine = g.perLine;
    // The content spans the lines; anchored at the top (vertical) or left (horizontal).
    const float length = totalCount >= 0 ? Length(g) : step;
    if (vertical) {
        // The fixed top edge makes a longer list grow downwards, so a changed totalCount leaves
        // the first lines in place.
        c->Rect().SetAnchors({0, 1}, {1, 1});
        c->Rect().SetPivot({0.5f, 1});
        c->Rect().SetSizeDelta({0, length});
    } else {
        c->Rect().SetAnchors({0, 0}, {0, 1});
        c->Rect().SetPivot({0, 0.5f});
        c->Rect().SetSizeDelta({length, 0});
    }
    Rect view = ViewBounds();
    float viewSize = vertical ? view.h : view.w;
    float offset = ScrollOffset() - g.padStart;
    int firstLine = static_cast<int>(std::floor(offset / step));
    int lastLine = static_cast<int>(std::floor((offset + viewSize) / step));
    int first = firstLine * perLine, last = lastLine * perLine + perLine - 1;
    if (totalCount >= 0) {
        first = std::max(first, 0);
        // With a totalCount of 0, last becomes -1, so old cells are released and none are placed.
        last = std::min(last, totalCount - 1);
    }
    for (auto it = cells_.begin(); it != cells_.end();) {
        // Runs before the placing loop so that cells leaving one end can be reused at the other in
        // the same call. Entries whose object is gone are dropped without pooling.
        if (it->first < first || it->first > last || !it->second) {
            if (GameObject* o = it->second.Get()) {
                o->SetActive(false);
                pool_.push_back(it->second);
            }
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        bool fresh = false;
        if (!cells_.count(i)) {
            GameObject* cell = nullptr;
            // A pooled object may have been destroyed meanwhile, so dead handles are thrown away
            // until a live one turns up. Cloning happens only when none does.
            while (!pool_.empty() && !cell) {
                cell = pool_.back().Get();
                pool_.pop_back();
            }
            if (!cell) cell = &gameObject().GetWorld().Clone(*tpl, c);
            cells_[i] = ObjectHandle(cell);
            fresh = true;
        }
        GameObject* cell = cells_[i].Get();
        if (!cell) continue;
        cell->SetActive(true);
        RectTransform& rt = cell->Rect();
        const int line = LineOf(i, perLine);
        const int k = i - line * perLine;  // place within the line
        const float along = g.padStart + line * step;
        rt.SetSizeDelta(g.cell);
        if (!g.grid) {
            if (vertical) {
                rt.SetAnchors({0.5f, 1}, {0.5f, 1});
                rt.SetPivot({0.5f, 1});
                rt.SetAnchoredPosition({0, -along});
            } else {
                rt.SetAnchors({0, 0.5f}, {0, 0.5f});
                rt.SetPivot({0, 0.5f});
                rt.SetAnchoredPosition({along, 0});
            }
        } else {
            // Grid cells from the top-left corner: columns across a vertical list, rows down a
            // horizontal one.
            rt.SetAnchors({0, 1}, {0, 1});
            rt.SetPivot({0, 1});
            if (vertical) rt.SetAnchoredPosition({g.padAcrossStart + k * (g.cell.x + g.across), -along});
            else rt.SetAnchoredPosition({along, -(g.padAcrossStart + k * (g.cell.y + g.across))});
        }
        // Comes last, so fill sees a cell that is already active, sized and placed.
        if ((fresh || refillAll) && fill) fill(*cell, i);
    }
}

void LoopScrollRect::RefreshCells() { UpdateCells(true); }

// Unlike RefreshCells, this gives up all cells and jumps to the line holding start. Automatic
// scrolling is stopped first, or the next LateUpdate would move the list off again.
void LoopScrollRect::RefillCells(int start, float offset) {
    autoScroll_ = false;
    StopMovement();
    for (auto& [i, h] : cells_)
        if (GameObject* o = h.Get()) o->SetActive(false), pool_.push_back(h);
    cells_.clear();
    SetScrollOffset(LineOf(start, CellsPerLine()) * Step() + offset);
    UpdateCells(true);
}

// Only sets the target and speed; LateUpdate does the moving. A sign on speed is ignored, since
// the direction follows from the target.
void LoopScrollRect::ScrollToCell(int index, float speed, float offset) {
    const int perLine = CellsPerLine();
    autoTarget_ = LineOf(index, perLine) * Step() + offset;
    if (totalCount >= 0) {
        float viewSize = vertical ? ViewBounds().h : ViewBounds().w;
        float maxOffset = std::max(0.f, Length(Layout()) - viewSize);
        // Limits the target to what can be shown: with a length of 1000 and a view of 300 it stops
        // at 700, even for the last cell.
        autoTarget_ = std::clamp(autoTarget_, 0.f, maxOffset);
    }
    autoSpeed_ = std::max(1.f, std::fabs(speed));
    autoScroll_ = true;
    StopMovement();
}

void LoopScrollRect::ScrollToCellWithinTime(int index, float seconds, float offset) {
    // The speed of 1 is a placeholder. The call is needed for its limited target, from which the
    // real speed follows: 600 units in 2 seconds give 300.
    ScrollToCell(index, 1, offset);
    float distance = std::fabs(autoTarget_ - ScrollOffset());
    // Without a duration the speed is so high that the next frame with time in it should arrive.
    autoSpeed_ = seconds > 0 ? std::max(1.f, distance / seconds) : 1e9f;
}

void LoopScrollRect::LateUpdate() {
    if (autoScroll_) {
        // The user's drag takes over from automatic scrolling.
        if (dragging_) autoScroll_ = false;
        else {
            float dt = Context::Current().GetClock().UnscaledDeltaTime();
            float cur = ScrollOffset();
            float d = autoTarget_ - cur;
            float move = autoSpeed_ * dt;
            // The last move lands exactly on the target, so it neither overshoots nor jitters
            // around it.
            if (std::fabs(d) <= move) {
                SetScrollOffset(autoTarget_);
                autoScroll_ = false;
            } else {
                SetScrollOffset(cur + (d > 0 ? move : -move));
            }
        }
    } else {
        // Skipped during automatic scrolling, so inertia and spring-back do not work against it.
        ScrollRect::LateUpdate();
    }
    // Runs after the frame's movement, so moves made by drag or wheel events are covered too.
    UpdateCells(false);
}

}  // namespace engine
