#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
Uint8 Byte(float v) {
    return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
uint32_t NextSerial() {
    static uint32_t serial = 0;
    return ++serial;
}
// Unused textures live this many frames (about 10 s) before they go.
constexpr long kTextureMaxAge = 600;
}  // namespace

RenderDevice::RenderDevice(SDL_Renderer* renderer)
    : _renderer(renderer), _serial(NextSerial()), _sprites(renderer), _text(renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    _view[2] = w;
    _view[3] = h;
}

RenderDevice::~RenderDevice() = default;

void RenderDevice::SetView(int x, int y, int width, int height) {
    _view[0] = x;
    _view[1] = y;
    _view[2] = std::max(1, width);
    _view[3] = std::max(1, height);
    _viewSet = true;
}

void RenderDevice::BeginFrame(Color background) {
    _drawCalls = 0;
    SDL_RenderSetViewport(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    if (_viewSet) {
        const SDL_Rect view{_view[0], _view[1], _view[2], _view[3]};
        SDL_RenderSetViewport(_renderer, &view);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, Byte(background.r), Byte(background.g), Byte(background.b),
                           255);
    const SDL_Rect all{0, 0, _view[2], _view[3]};
    SDL_RenderFillRect(_renderer, &all);
}

void RenderDevice::EndFrame() {
    ++_frame;
    if (_frame % 120 == 0) {
        _sprites.Trim(_frame, kTextureMaxAge);
        _text.Trim(_frame, kTextureMaxAge);
    }
}

bool RenderDevice::Visible(Vec2 c, Vec2 size) const {
    // The bounding circle, so rotation never culls what shows.
    const float r = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
    return c.x + r >= 0 && c.x - r <= float(_view[2]) && c.y + r >= 0 && c.y - r <= float(_view[3]);
}

void RenderDevice::FillRect(Rect rect, Color color, BlendMode blend) {
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    SDL_SetRenderDrawBlendMode(
        _renderer, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    const SDL_FRect r{rect.x, float(_view[3]) - rect.y - rect.height, rect.width, rect.height};
    SDL_RenderFillRectF(_renderer, &r);
    ++_drawCalls;
}

void RenderDevice::Copy(const Texture& texture, const SpriteDraw& d) {
    SDL_Texture* t = texture.texture;
    SDL_SetTextureBlendMode(
        t, d.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, Byte(d.color.r), Byte(d.color.g), Byte(d.color.b));
    SDL_SetTextureAlphaMod(t, Byte(d.color.a));
    const SDL_FRect dest{d.center.x - d.size.x * 0.5f,
                         float(_view[3]) - d.center.y - d.size.y * 0.5f, d.size.x, d.size.y};
    const int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    if (std::fabs(d.rotation) < 0.01f && flip == 0) {
        // The plain copy: the software renderer's rotating path is far slower.
        SDL_RenderCopyF(_renderer, t, nullptr, &dest);
    } else {
        SDL_RenderCopyExF(_renderer, t, nullptr, &dest, -d.rotation, nullptr,
                          SDL_RendererFlip(flip));
    }
    ++_drawCalls;
}

void RenderDevice::DrawSprite(std::string_view path, const SpriteDraw& draw) {
    DrawSprite(*_sprites.Asset(path), draw);
}

void RenderDevice::DrawSprite(SpriteAsset& asset, const SpriteDraw& draw) {
    if (draw.color.a <= 0 || draw.size.x <= 0 || draw.size.y <= 0) return;
    if (!Visible(draw.center, draw.size)) return;
    const Texture t = _sprites.TextureFor(asset, draw.size, _frame);
    if (t.texture) Copy(t, draw);
}

void RenderDevice::DrawTiled(std::string_view path, Rect rect, Vec2 tiling, Vec2 offset,
                             Color color) {
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    if (tiling.x <= 0 || tiling.y <= 0) return;
    SpriteAsset& asset = *_sprites.Asset(path);
    const Vec2 tile{rect.width / tiling.x, rect.height / tiling.y};
    // A tile smaller than a pixel would mean millions of copies: one texel is plenty.
    if (tile.x < 1 || tile.y < 1) return;
    const Texture t = _sprites.TextureFor(asset, tile, _frame);
    if (!t.texture) return;

    const SDL_Rect clip{int(std::floor(rect.x)),
                        int(std::floor(float(_view[3]) - rect.y - rect.height)),
                        int(std::ceil(rect.width)), int(std::ceil(rect.height))};
    SDL_RenderSetClipRect(_renderer, &clip);
    // Only the fraction matters (the texture repeats every unit), and a backdrop that has
    // scrolled for an hour must not drift into float noise.
    offset = {offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
    SpriteDraw d;
    d.size = tile;
    d.color = color;
    // Tile (i, j) holds texture coordinates [i, i+1] x [j, j+1]; it sits at
    // (i - offset) * tile from the rectangle's bottom-left corner.
    const int i0 = int(std::floor(offset.x)), i1 = int(std::ceil(offset.x + tiling.x));
    const int j0 = int(std::floor(offset.y)), j1 = int(std::ceil(offset.y + tiling.y));
    // Tile edges are snapped to whole pixels so neighbours meet exactly: renderers that
    // truncate a float rectangle would otherwise leave a gap between tiles.
    for (int j = j0; j < j1; ++j) {
        const float bottom = std::round(rect.y + (float(j) - offset.y) * tile.y);
        const float top = std::round(rect.y + (float(j + 1) - offset.y) * tile.y);
        for (int i = i0; i < i1; ++i) {
            const float left = std::round(rect.x + (float(i) - offset.x) * tile.x);
            const float right = std::round(rect.x + (float(i + 1) - offset.x) * tile.x);
            d.center = {0.5f * (left + right), 0.5f * (bottom + top)};
            d.size = {right - left, top - bottom};
            Copy(t, d);
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void RenderDevice::DrawText(const TextRun& run) {
    if (run.color.a <= 0 || run.text.empty()) return;
    _text.Draw(run, _view[3], _frame);
    ++_drawCalls;
}

Vec2 RenderDevice::MeasureText(const TextRun& run) {
    return _text.Measure(run, _frame);
}

}  // namespace Engine
