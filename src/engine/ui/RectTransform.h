#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Display.h"

namespace Engine {

class GameObject;
class RectTransform;

// How one UI element's local space maps to the screen: screen = origin + scale * local. Local
// units are canvas units (reference pixels); local (0, 0) is the element's pivot.
struct UIFrame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Rect rect;  // the element's rectangle in local units

    Vec2 ToScreen(Vec2 local) const {
        return {origin.x + scale.x * local.x, origin.y + scale.y * local.y};
    }
    Vec2 ToLocal(Vec2 screen) const;
    Rect ScreenRect() const;  // pixels, origin bottom-left (a negative scale flips, not negates)
};

// The frame of a child placed in `parent` by `rt` (null: stretched over the parent, moved and
// scaled by its plain transform).
UIFrame ChildFrame(const UIFrame& parent, const RectTransform* rt, const GameObject& object);
// The frame of any object: a root canvas covers the screen, everything else is placed in its
// parent's frame; an object outside every canvas is placed in the screen at scale 1.
UIFrame UIFrameOf(const GameObject& object);

// Places a UI element in its parent's rectangle, as anchors (fractions of the parent's rect),
// a pivot (a fraction of its own), an anchored position (of the pivot from the anchors' reference
// point) and a size delta (its size minus the anchors' span).
//
// The anchored position is the object's local position and the local scale is its transform's,
// so local moves and scale tweens on the transform move and scale the element.
// Rotation is not applied to UI rectangles (a simple image is drawn turned, see Image).
class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    Vec2 pivot() const { return _pivot; }
    void SetPivot(Vec2 v) { _pivot = v; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v) { _sizeDelta = v; }
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec3 localScale() const;
    void SetLocalScale(Vec3 s);

    // Edges relative to the anchors: lower-left corner from anchorMin, upper-right from anchorMax.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Its rectangle in local (canvas) units relative to its pivot, and on the screen.
    Rect rect() const { return Frame().rect; }
    Rect ScreenRect() const { return Frame().ScreenRect(); }
    UIFrame Frame() const;
    bool ContainsScreenPoint(Vec2 screen) const;

private:
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
};

}  // namespace Engine
