#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "engine/ui/UISystem.h"

namespace Engine {

class RenderDevice;

// Draws a world: every active drawable, in sorting order, through the main camera, then its UI
// (every canvas's graphics, back to front, in screen pixels) over it. The window calls Render
// once per frame after World::Frame; headless runs never do, so drawing costs nothing there.
class Renderer : public WorldSystem {
public:
    explicit Renderer(World& world) : _world(&world) {}
    ~Renderer() override;

    // Draws over what the device holds (the window begins each frame with `background`).
    void Render(RenderDevice& device);

    Color background{0, 0, 0, 1};
    std::size_t drawableCount() const { return _drawables.size() - _blanks; }

private:
    friend class Drawable;
    void RenderUI(RenderDevice& device);
    // Around the button the keyboard or a pad has given the focus to, over everything.
    void DrawFocusFrame(RenderDevice& device, UISystem& ui);

    void Add(Drawable* d);
    void Remove(Drawable* d);
    void MarkUnsorted() { _sorted = false; }
    void Compact();

    World* _world;
    // In drawing order once sorted; a removed drawable leaves a blank (null) where it was, so
    // that removing costs nothing however many there are. Blanks go before the next draw, or
    // sooner when they outnumber the drawables (a headless run never draws).
    std::vector<Drawable*> _drawables;
    std::size_t _blanks = 0;
    bool _drawing = false;
    bool _sorted = true;
    uint64_t _nextSequence = 0;
    std::vector<UIDrawItem> _uiItems;  // kept between frames: no allocation per frame
};

}  // namespace Engine
