/*
 * Works out where UI elements lie on the screen and converts between the ways of describing their
 * edges. UIFrameOf climbs the parents to a root canvas or to the topmost object, and ChildFrame
 * then places each level in the one above on the way back down. RectTransform keeps no computed
 * frame, so every query repeats the climb and sees the current state of the ancestors.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

// An axis with scale 0 has no inverse, so it gives 0 instead of dividing.
Vec2 UIFrame::ToLocal(Vec2 screen) const {
    return {scale.x != 0 ? (screen.x - origin.x) / scale.x : 0,
            scale.y != 0 ? (screen.y - origin.y) / scale.y : 0};
}

Rect UIFrame::ScreenRect() const {
    const Vec2 a = ToScreen({rect.x, rect.y});
    const Vec2 b = ToScreen({rect.x + rect.width, rect.y + rect.height});
    // Under a negative scale the corners swap sides; min and abs keep the width and height from
    // going negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UIFrame ChildFrame(const UIFrame& parent, const RectTransform* rt, const GameObject& object) {
    const Transform& tr = object.transform();
    Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
    if (rt) {
        anchorMin = rt->anchorMin();
        anchorMax = rt->anchorMax();
        pivot = rt->pivot();
        sizeDelta = rt->sizeDelta();
    }
    const Vec2 position = tr.localPosition().xy();
    const Vec3 scale = tr.localScale();

    const Rect& p = parent.rect;
    const Vec2 aMin{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    const Vec2 aMax{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    // Anchors 0 and 1 in a parent 400 wide with a size delta of -20 give a width of 380.
    const Vec2 size = aMax - aMin + sizeDelta;
    // The reference point lies between the anchors at the pivot's fraction; the local position
    // moves the pivot away from it.
    const Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * pivot.x + position.x,
                       aMin.y + (aMax.y - aMin.y) * pivot.y + position.y};
    UIFrame f;
    f.origin = parent.ToScreen(pivotAt);
    f.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
    // Shifted so that local (0, 0) is the pivot: a width of 100 with pivot 0.5 runs from -50 to
    // 50.
    f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return f;
}

UIFrame UIFrameOf(const GameObject& object) {
    // Ends the climb: parents of a root canvas have no effect on its frame.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->RootFrame();
    UIFrame parent;
    if (object.parent()) {
        parent = UIFrameOf(*object.parent());
    } else {
        parent.rect = {0, 0, float(Screen::width()), float(Screen::height())};
    }
    return ChildFrame(parent, object.GetComponent<RectTransform>(), object);
}

Vec2 RectTransform::anchoredPosition() const {
    return transform().localPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Depth is kept, since an anchored position has only x and y.
    const Vec3 p = transform().localPosition();
    transform().SetLocalPosition({v.x, v.y, p.z});
}

Vec3 RectTransform::localScale() const {
    return transform().localScale();
}

void RectTransform::SetLocalScale(Vec3 s) {
    transform().SetLocalScale(s);
}

Vec2 RectTransform::offsetMin() const {
    const Vec2 a = anchoredPosition();
    // With position 10, size delta 100 and pivot 0.5 the lower edge is at -40 and the upper one at
    // 60.
    return {a.x - _sizeDelta.x * _pivot.x, a.y - _sizeDelta.y * _pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    const Vec2 a = anchoredPosition();
    return {a.x + _sizeDelta.x * (1 - _pivot.x), a.y + _sizeDelta.y * (1 - _pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Taken before the size delta changes, as offsetMin depends on it. The size and the pivot then
    // change together so that the opposite corner stays put: moving the lower edge from -40 to -20
    // makes the size 80 and the position 20, and the upper edge is still 60.
    const Vec2 d = v - offsetMin();
    _sizeDelta -= d;
    SetAnchoredPosition(anchoredPosition() + Vec2{d.x * (1 - _pivot.x), d.y * (1 - _pivot.y)});
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 d = v - offsetMax();
    _sizeDelta += d;
    // The mirror case: the pivot moves by its own fraction of the change, which holds the
    // lower-left corner.
    SetAnchoredPosition(anchoredPosition() + Vec2{d.x * _pivot.x, d.y * _pivot.y});
}

UIFrame RectTransform::Frame() const {
    return UIFrameOf(gameObject());
}

bool RectTransform::ContainsScreenPoint(Vec2 s) const {
    const Rect r = ScreenRect();
    // All four edges count as inside, so a point on an edge shared by two elements is in both.
    return s.x >= r.x && s.x <= r.x + r.width && s.y >= r.y && s.y <= r.y + r.height;
}

}  // namespace Engine
