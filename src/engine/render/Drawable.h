#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class RenderDevice;
class Renderer;
class Camera;

enum class BlendMode { Alpha, Additive };

// Named sorting layers, back to front. A layer's value is its place relative to "Default".
class SortingLayers {
public:
    // Replaces the list; "Default" is added at the front when missing.
    static void Set(std::vector<std::string> backToFront);
    static const std::vector<std::string>& Names();
    // Unknown names warn (once) and sort as "Default".
    static int Value(std::string_view name);
};

// Maps world units to the device's view through a camera (or the default view centred on the
// origin): the camera's visible height fills the view's height.
struct RenderView {
    Vec2 center;
    float pixelsPerUnit = 100;
    Vec2 viewSize;  // of the camera's part of the view
    Vec2 origin;    // that part's bottom-left corner in the view

    static RenderView Of(const Camera* camera, int viewWidth, int viewHeight);
    Vec2 ToScreen(Vec2 world) const {
        return {origin.x + (world.x - center.x) * pixelsPerUnit + viewSize.x * 0.5f,
                origin.y + (world.y - center.y) * pixelsPerUnit + viewSize.y * 0.5f};
    }
};

struct DrawContext {
    RenderDevice& device;
    RenderView view;
};

// Anything the Renderer draws. While active and enabled it is on its world's Renderer, drawn
// in order of sorting layer, then sorting order, then the order in which it was enabled.
// Subclasses that override OnEnable or OnDisable call these.
class Drawable : public Component {
public:
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    int sortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(std::string_view name);
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);

    virtual void Draw(DrawContext& context) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;
    std::string _sortingLayerName = "Default";
    int _sortingLayer = 0;
    int _sortingOrder = 0;
    Renderer* _renderer = nullptr;  // while registered
    uint64_t _sequence = 0;
    std::size_t _slot = 0;  // its place in the renderer's list while registered
};

}  // namespace Engine
