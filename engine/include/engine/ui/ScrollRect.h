#pragma once
// ScrollRect: drags its content inside a viewport, with inertia and elastic (or clamped)
// edges; and LoopScrollRect, a recycling list of fixed-size cells cloned from one template
// and filled by a callback, finite or endless.
#include <functional>
#include <map>

#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"

namespace engine {

class ScrollRect : public ComponentOf<ScrollRect> {
public:
    enum class MovementType : int { Unrestricted, Elastic, Clamped };
    const char* TypeName() const override { return "ScrollRect"; }

    ObjectHandle content, viewport;  // viewport: this object when unset
    bool horizontal = false, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40;
    Vec2 velocity{};
    Event<Vec2> onValueChanged;

    // 0..1 per axis: x 0 = left edge shown, y 0 = bottom edge shown.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging_; }
    // The content's bounds and the viewport's, in viewport space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    bool WantsUpdate() const override { return true; }
    void LateUpdate() override;
    std::uint32_t HandledEvents() const override {
        return EventBit(EventKind::InitializePotentialDrag) | EventBit(EventKind::BeginDrag) | EventBit(EventKind::Drag) |
               EventBit(EventKind::EndDrag) | EventBit(EventKind::Scroll);
    }
    void OnEvent(EventKind kind, PointerEventData& data) override;
    void Remap(const CloneMap& m) override { content.Remap(m), viewport.Remap(m); }

protected:
    GameObject* View() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    virtual void OnContentMoved() {}
    bool dragging_ = false;
    Vec2 pointerStart_{}, contentStart_{}, prevPosition_{};
    bool hasPrev_ = false;
};

// Cells follow each other along the scroll axis, or, when the content carries a GridLayoutGroup,
// fill lines of the grid's cell size, spacing, padding and column (row) count; the list places
// its cells itself, so the content's layout group only describes the grid and never runs.
class LoopScrollRect : public ComponentOf<LoopScrollRect, ScrollRect> {
public:
    const char* TypeName() const override { return "LoopScrollRect"; }
    ObjectHandle itemTemplate;
    Vec2 cellSize{200, 200};  // from the template when not set (0, 0)
    float spacing = 0;
    // Number of cells; < 0 makes the list endless (indices run on in both directions).
    int totalCount = 0;
    std::function<void(GameObject& cell, int index)> fill;

    void RefreshCells();
        // Cells side by side across the list: 1, or the grid's count when the content carries a
    // GridLayoutGroup (columns of a vertical list, rows of a horizontal one).
    int CellsPerLine() const;
    // Puts cell `start` at the top (left) edge, moved by `offset`, and refills.
    void RefillCells(int start = 0, float offset = 0);
    // Moves at `speed` (units per second) until cell `index` is at the edge plus `offset`.
    void ScrollToCell(int index, float speed, float offset = 0);
    void ScrollToCellWithinTime(int index, float seconds, float offset = 0);
    bool IsScrollingToCell() const { return autoScroll_; }
    // The visible cells by index.
    const std::map<int, ObjectHandle>& Cells() const { return cells_; }
    void LateUpdate() override;
    void Remap(const CloneMap& m) override { ScrollRect::Remap(m), itemTemplate.Remap(m); }
    void OnEnable() override;

private:
    // Where cells go: the list's own spacing, or the content's grid.
    struct Geometry {
        Vec2 cell;
        float along = 0, across = 0;  // spacing between lines, between cells of a line
        int perLine = 1;
        float padStart = 0, padEnd = 0;  // before the first line, after the last
        float padAcrossStart = 0;        // before the first cell of a line (grids)
        bool grid = false;
    };
    Geometry Layout() const;
    float Length(const Geometry& g) const;  // of the content along the list, finite lists
    static int LineOf(int index, int perLine);
    void UpdateCells(bool refillAll);
    float Step() const;
    float ScrollOffset() const;          // distance scrolled from cell 0 along the list axis
    void SetScrollOffset(float offset);
    std::map<int, ObjectHandle> cells_;
    std::vector<ObjectHandle> pool_;
    bool autoScroll_ = false;
    float autoTarget_ = 0, autoSpeed_ = 0;
};

}  // namespace engine
