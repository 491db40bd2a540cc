#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class RectTransform;
template <class T>
class FieldTable;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Fields(FieldTable<RectOffset>& f);
};

// Places the active children of its object (those with a RectTransform) inside its rectangle,
// minus the padding. Children keep their sizes (a grid gives them its cell size); they are
// anchored to the group's top-left corner and their anchored positions are set. UISystem lays
// every enabled group out before routing the pointer and after LateUpdate; ApplyLayout does one
// at once.
class LayoutGroup : public Component {
public:
    const RectOffset& padding() const { return _padding; }
    void SetPadding(RectOffset p) { _padding = p; }
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a) { _childAlignment = a; }

    virtual void ApplyLayout() = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The children to place, in sibling order.
    void Children(std::vector<RectTransform*>& out) const;
    // Puts a child's top-left corner at `topLeft` (from the group's top-left, y down) with `size`.
    static void Place(RectTransform& child, Vec2 topLeft, Vec2 size);

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> _children;  // scratch, kept to spare an allocation per layout
    std::vector<Vec2> _sizes;               // likewise
};

// A row (horizontal) or a column (vertical). Spacing may be negative: children then overlap.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    void ApplyLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    float _spacing = 0;
    bool _vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size, filled row by row from the top-left. Without a constraint, as many
// columns as fit the width.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize() const { return _cellSize; }
    void SetCellSize(Vec2 s) { _cellSize = s; }
    Vec2 spacing() const { return _spacing; }
    void SetSpacing(Vec2 s) { _spacing = s; }
    Constraint constraint() const { return _constraint; }
    int constraintCount() const { return _constraintCount; }
    void SetConstraint(Constraint c, int count = 1) {
        _constraint = c;
        _constraintCount = count < 1 ? 1 : count;
    }
    void ApplyLayout() override;

private:
    Vec2 _cellSize{100, 100};
    Vec2 _spacing{0, 0};
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 1;
};

}  // namespace Engine
