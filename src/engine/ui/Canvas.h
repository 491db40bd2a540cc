#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Display.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Scales a canvas from its reference resolution to the screen. matchWidthOrHeight blends, in
// log space, between fitting the width (0) and fitting the height (1).
class CanvasScaler : public Component {
public:
    Vec2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 r) { _referenceResolution = r; }
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = Clamp01(m); }

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;

private:
    Vec2 _referenceResolution{1080, 1920};
    float _matchWidthOrHeight = 0;
};

// The root of a UI tree, covering the whole screen. Canvases draw, and take the pointer, in
// sortingOrder (higher on top), then in the order they were enabled; within one canvas,
// parents before children and children in sibling order. A canvas below another canvas is part
// of that one's tree.
class Canvas : public Component {
public:
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Camera-space canvases: the camera sees the whole screen, so they are laid out exactly as
    // screen-space ones; the renderer may use it to place the canvas among world sprites.
    Camera* worldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { _worldCamera = camera; }

    float scaleFactor() const;  // from a CanvasScaler on the same object, else 1
    bool IsRootCanvas() const;
    UIFrame RootFrame() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
    Handle<Camera> _worldCamera;
};

// Fades and gates a whole subtree: alpha multiplies into every graphic below, interactable off
// disables every selectable below, blocksRaycasts off lets the pointer through to what is under.
// Nested groups multiply, unless a group ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = Clamp01(a); }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool on);
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshSelectables();

    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// Clips the drawing and the pointer hits of everything below it to its own rectangle (the
// viewport of a scroll view).
class RectMask : public Component {};

}  // namespace Engine
