/*
 * Lays out the active children of a UI object as a row, a column or a grid. An enabled group is
 * registered with UISystem; each ApplyLayout gathers the children, measures the group's own
 * rectangle, works out how much room the whole block needs, and only then hands each child's
 * corner and size to Place. Offsets are computed from the top-left with y growing downward, and
 * Place alone converts them to the y-up anchored positions of RectTransform.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void LayoutGroup::OnEnable() {
    world().System<UISystem>().AddLayoutGroup(this);
}

void LayoutGroup::OnDisable() {
    // Looked up with a null check, so disabling does nothing when the world has no UISystem.
    if (auto* ui = world().FindSystem<UISystem>()) ui->RemoveLayoutGroup(this);
}

void LayoutGroup::Children(std::vector<RectTransform*>& out) const {
    out.clear();
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        GameObject* child = gameObject().Child(i);
        // An inactive child takes no slot and no spacing, so its siblings close the gap.
        if (!child->activeSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
}

namespace {
// A child's rectangle from its parent's frame, worked out once for the group: asking the child
// would walk up to the canvas again for every child.
Rect RectIn(const UIFrame& parent, const RectTransform& child) {
    // A root canvas has its own frame and is not placed in the group's, so ChildFrame would give
    // the wrong rectangle for it.
    const Canvas* canvas = child.GetComponent<Canvas>();
    if (canvas && canvas->IsRootCanvas()) return child.rect();
    return ChildFrame(parent, &child, child.gameObject()).rect;
}
}  // namespace

void LayoutGroup::Place(RectTransform& child, Vec2 topLeft, Vec2 size) {
    const Vec2 pivot = child.pivot();
    // With both anchors on the parent's top-left corner their span is zero, so the size delta is
    // the size itself.
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    // The anchored position is that of the pivot. For topLeft {10, 20}, size {100, 40} and pivot
    // {0.5, 0.5} it is {60, -40}.
    child.SetAnchoredPosition({topLeft.x + size.x * pivot.x, -topLeft.y - size.y * (1 - pivot.y)});
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    // Refilled on every layout, so pointers left from an earlier one are not used.
    std::vector<RectTransform*>& children = _children;
    Children(children);
    const auto* self = GetComponent<RectTransform>();
    if (!self || children.empty()) return;
    const UIFrame frame = self->Frame();
    const Rect area = frame.rect;
    const Vec2 align = AnchorFraction(_childAlignment);
    // Main axis: along the row or column; cross axis: across it.
    const int main = _vertical ? 1 : 0;
    const float mainSize = main ? area.height : area.width;
    const float crossSize = main ? area.width : area.height;
    const float padStart = main ? _padding.top : _padding.left;
    const float padEnd = main ? _padding.bottom : _padding.right;
    const float crossStart = main ? _padding.left : _padding.top;
    const float crossEnd = main ? _padding.right : _padding.bottom;
    // Alignment along each axis, measured from the start edge (left, or top).
    const float mainAlign = main ? 1 - align.y : align.x;
    const float crossAlign = main ? align.x : 1 - align.y;

    // Placing a child changes neither its size nor its siblings'.
    std::vector<Vec2>& sizes = _sizes;
    // A first pass is needed because the starting offset depends on the total length of all
    // children and gaps.
    sizes.clear();
    float required = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Rect r = RectIn(frame, *children[i]);
        sizes.push_back({r.width, r.height});
        required += main ? r.height : r.width;
        if (i > 0) required += _spacing;
    }
    // The free space is shared out by the alignment. With a width of 300, padding of 10 on both
    // sides, two children of 100, spacing 20 and mainAlign 0.5, required is 220, 60 is free, and
    // the children start at 40 and 160. When the children don't fit, the free space is negative
    // and any alignment above 0 shifts the start back.
    float at = padStart + (mainSize - padStart - padEnd - required) * mainAlign;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        const Vec2 size = sizes[i];
        const float childMain = main ? size.y : size.x;
        const float childCross = main ? size.x : size.y;
        // Each child is aligned across the row by its own size, not by that of the largest.
        const float cross =
            crossStart + (crossSize - crossStart - crossEnd - childCross) * crossAlign;
        Place(*child, main ? Vec2{cross, at} : Vec2{at, cross}, size);
        at += childMain + _spacing;
    }
}

void GridLayoutGroup::ApplyLayout() {
    std::vector<RectTransform*>& children = _children;
    Children(children);
    const auto* self = GetComponent<RectTransform>();
    if (!self || children.empty()) return;
    const Rect area = self->rect();
    const int n = static_cast<int>(children.size());
    int columns = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        columns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need 3 columns. SetConstraint raises counts below 1 to
        // 1, which this division relies on.
        columns = (n + _constraintCount - 1) / _constraintCount;
    } else {
        const float width = area.width - _padding.left - _padding.right;
        const float step = _cellSize.x + _spacing.x;
        // One spacing is added to the width because the last column has no gap after it: width
        // 320, cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding error from
        // losing a column that fits exactly. A step of 0 or less puts all children in one row.
        columns = step > 0 ? static_cast<int>(std::floor((width + _spacing.x + 0.001f) / step)) : n;
    }
    // Keeps at least one column when the group is narrower than a cell, so the divisions by
    // columns below hold; n is at least 1 here.
    columns = std::clamp(columns, 1, n);
    const int rows = (n + columns - 1) / columns;
    const Vec2 used{columns * _cellSize.x + (columns - 1) * _spacing.x,
                    rows * _cellSize.y + (rows - 1) * _spacing.y};
    const Vec2 align = AnchorFraction(_childAlignment);
    // The block is aligned as a whole, so a last row that is not full still starts at the left
    // column.
    const float left =
        _padding.left + (area.width - _padding.left - _padding.right - used.x) * align.x;
    const float top =
        _padding.top + (area.height - _padding.top - _padding.bottom - used.y) * (1 - align.y);
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        Place(*children[i],
              {left + col * (_cellSize.x + _spacing.x), top + row * (_cellSize.y + _spacing.y)},
              _cellSize);
    }
}

}  // namespace Engine
