#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Display.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/Text.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace Engine {

// A textured quad in screen pixels.
struct SpriteDraw {
    Vec2 center;         // screen pixels, y up
    Vec2 size;           // pixels
    float rotation = 0;  // degrees, counter-clockwise
    Color color;
    bool flipX = false, flipY = false;
    BlendMode blend = BlendMode::Alpha;
};

// Everything on screen is drawn through this: textured quads (sprites), repeating textures, text
// runs and solid rectangles, in screen pixels of the game's view (origin bottom-left, y up; the
// same space as Screen and the pointer). The view is a rectangle of the output, so a
// letterboxed window and an offscreen test surface draw the same way. Owns the sprite and text
// caches of its SDL renderer.
class RenderDevice {
public:
    explicit RenderDevice(SDL_Renderer* renderer);  // not owned; must outlive the device
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    SDL_Renderer* sdl() const { return _renderer; }
    // Distinguishes devices, so drawables can keep per-device lookups.
    uint32_t serial() const { return _serial; }
    long frame() const { return _frame; }

    // The game's view within the output, in output pixels from the top-left. Whole output
    // until set.
    void SetView(int x, int y, int width, int height);
    int viewWidth() const { return _view[2]; }
    int viewHeight() const { return _view[3]; }

    // Clears the output (the letterbox bars) to black and the view to `background`.
    void BeginFrame(Color background);
    // Cache housekeeping; call once per presented frame.
    void EndFrame();

    // Later draws stay inside `rect` (screen pixels of the view) until the clip is cleared or
    // the frame ends.
    void SetClip(Rect rect);
    void ClearClip();

    void FillRect(Rect rect, Color color, BlendMode blend = BlendMode::Alpha);
    // The outline of `rect` with rounded corners of `radius`, `thickness` wide, drawn inwards
    // from the rectangle's edge; anti-aliasing is left to the caller (a fainter, wider line).
    void DrawRoundedOutline(Rect rect, float radius, float thickness, Color color);
    void DrawSprite(std::string_view path, const SpriteDraw& draw);
    void DrawSprite(SpriteAsset& asset, const SpriteDraw& draw);
    // `rect` filled with the sprite cut in nine: the corners keep their size (the border, in
    // the sprite's own units, times `scale` pixels per unit), the edges stretch along their
    // side and the middle both ways. Borders wider than the rectangle shrink in proportion.
    // minBorder is (left, bottom), maxBorder (right, top). Axis-aligned.
    void DrawSliced(SpriteAsset& asset, Rect rect, Vec2 minBorder, Vec2 maxBorder, float scale,
                    Color color);
    // `rect` filled with the sprite repeated `tiling` times, shifted by `offset` (in tiles:
    // texture coordinates are offset + position * tiling, v up); axis-aligned.
    void DrawTiled(std::string_view path, Rect rect, Vec2 tiling, Vec2 offset, Color color);
    void DrawText(const TextRun& run);
    Vec2 MeasureText(const TextRun& run);

    SpriteCache& sprites() { return _sprites; }
    TextCache& text() { return _text; }

    // Draw calls issued since BeginFrame (culled sprites are not counted).
    int drawCalls() const { return _drawCalls; }

    // The software renderer rotates and flips by rebuilding the texture on every draw, which
    // is ruinous; there the device keeps rotated copies instead, in 2-degree steps.
    bool software() const { return _software; }

private:
    bool Visible(Vec2 center, Vec2 size) const;
    const Texture* Rotated(const Texture& source, float degrees, bool flipX, bool flipY);
    const Texture* Fill(int width, int height, uint32_t rgb);
    void TrimCache(std::unordered_map<uint64_t, Texture>& cache, long maxAge);
    void Copy(const Texture& texture, const SpriteDraw& draw, bool snap);
    // The clip in SDL's terms (output pixels of the viewport, y down).
    struct PixelRect {
        int x, y, w, h;
    };
    PixelRect ToPixels(Rect rect) const;
    void ApplyClip(const PixelRect* rect);

    SDL_Renderer* _renderer;
    uint32_t _serial;
    long _frame = 1;
    int _view[4] = {0, 0, 0, 0};
    bool _viewSet = false;
    bool _clipped = false;
    PixelRect _clip{0, 0, 0, 0};
    int _drawCalls = 0;
    bool _software;
    std::unordered_map<uint64_t, Texture> _rotated;
    // Large translucent fills, as alpha-less textures of their size and colour: blending
    // those with a constant alpha is the software renderer's fastest blend by far.
    std::unordered_map<uint64_t, Texture> _fills;
    std::vector<SDL_Vertex> _outline;  // kept: no allocation per outline
    std::vector<int> _outlineIndices;
    SpriteCache _sprites;
    TextCache _text;
};

}  // namespace Engine
