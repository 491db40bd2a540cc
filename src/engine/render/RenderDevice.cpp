/*
 * Draws fills, outlines, sprites and text through an SDL renderer for callers whose y axis runs
 * up, turning each position over against the view height since SDL's runs down. A frame is
 * BeginFrame, then the draws, then EndFrame, which advances the frame count that cached textures
 * are stamped with and now and then drops the stale ones. Sprite draws get a texture from the
 * sprite cache for the size wanted and mostly end in Copy. A software renderer takes detours:
 * turned sprites and large translucent fills come from textures made once and kept.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Clamps first, so colours beyond 0 to 1 saturate instead of wrapping round. The added half rounds
// to nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 Byte(float v) {
    return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
// A failed query counts as not software, which leaves the ordinary SDL drawing paths in use.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Coarser steps mean fewer cached copies for a spinning sprite but a jerkier turn. At 2 degrees
// there are 180 steps, and Rotated's key has room for them below the bits of the source id.
constexpr float kRotationStep = 2;  // degrees

// `src` (ARGB8888) flipped, then turned `degrees` counter-clockwise, into a new surface just
// large enough, sampled bilinearly on premultiplied colour so edges stay clean.
SDL_Surface* RotateSurface(SDL_Surface* src, float degrees, bool flipX, bool flipY) {
    // Works backwards: for each output pixel it finds the source point that lands there and blends
    // the four texels around it, so the result has no holes. The source must have 32-bit pixels
    // that can be read directly.
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    const int w = src->w, h = src->h;
    // The small subtraction keeps float noise from adding an empty column. A 100x50 picture at 90
    // degrees has a cosine of about -4e-8, so the sum is a hair over 50 and would otherwise round
    // up to 51.
    const int outW = std::max(1, int(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-3f)));
    const int outH = std::max(1, int(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-3f)));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const auto* in = static_cast<const Uint32*>(src->pixels);
    // Rows may be padded, so the stride in pixels comes from the pitch and not from the width.
    const int inPitch = src->pitch / 4;
    auto texel = [&](int x, int y, float* acc, float weight) {
        // Texels outside the picture add nothing, not even alpha, so the border fades out smoothly
        // instead of smearing its last row.
        if (x < 0 || y < 0 || x >= w || y >= h || weight <= 0) return;
        const Uint32 p = in[y * inPitch + (flipX ? w - 1 - x : x)];
        // Colour is weighted by alpha as well as by distance, so a transparent texel's hidden
        // colour cannot tint its neighbours. acc[0] gathers the alpha that the colour sums are
        // divided by later.
        const float a = float(p >> 24) * weight;
        acc[0] += a;
        acc[1] += float((p >> 16) & 0xFF) * a;
        acc[2] += float((p >> 8) & 0xFF) * a;
        acc[3] += float(p & 0xFF) * a;
    };
    auto* o = static_cast<Uint32*>(out->pixels);
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            // Screen y runs down: a counter-clockwise turn on screen, undone.
            const float dx = float(x) + 0.5f - outW * 0.5f, dy = float(y) + 0.5f - outH * 0.5f;
            // Pixel centres sit at half coordinates: the turn is made about the centres of both
            // pictures, and the last half goes back to texel indices. With no turn and equal
            // sizes, sx comes out as x exactly.
            const float sx = dx * c - dy * s + w * 0.5f - 0.5f;
            float sy = dx * s + dy * c + h * 0.5f - 0.5f;
            // The vertical flip mirrors the sample point while the horizontal one mirrors the
            // column inside texel. Both act on the source, so the picture is flipped before it is
            // turned.
            if (flipY) sy = float(h - 1) - sy;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const float fx = sx - float(x0), fy = sy - float(y0);
            float acc[4] = {0, 0, 0, 0};
            texel(x0, y0, acc, (1 - fx) * (1 - fy));
            texel(x0 + 1, y0, acc, fx * (1 - fy));
            texel(x0, y0 + 1, acc, (1 - fx) * fy);
            texel(x0 + 1, y0 + 1, acc, fx * fy);
            Uint32 v = 0;
            // Below half a step the alpha would round to zero anyway, and the test keeps the
            // divisions away from zero. Half opaque red and half clear gives alpha 127.5, stored
            // as 128, and red 255 * 127.5 / 127.5 = 255, so the edge stays full red.
            if (acc[0] > 0.5f) {
                const auto ch = [](float f) { return Uint32(std::clamp(f, 0.0f, 255.0f) + 0.5f); };
                v = ch(acc[0]) << 24 | ch(acc[1] / acc[0]) << 16 | ch(acc[2] / acc[0]) << 8 |
                    ch(acc[3] / acc[0]);
            }
            o[y * (out->pitch / 4) + x] = v;
        }
    }
    return out;
}

// Counts up from 1 across all devices in the process, so a device created later gets a different
// number from an earlier one.
uint32_t NextSerial() {
    static uint32_t serial = 0;
    return ++serial;
}
// Unused sprite textures live this many frames (about 10 s) before they go; laid-out text,
// cheap to redo and often changing (counters), two seconds.
constexpr long kTextureMaxAge = 600;
constexpr long kTextMaxAge = 120;
}  // namespace

// Members are initialised in the order the class declares them, whatever the order here, so
// _software must stay declared ahead of _sprites, which is given its value.
RenderDevice::RenderDevice(SDL_Renderer* renderer)
    : _renderer(renderer),
      _serial(NextSerial()),
      _software(IsSoftware(renderer)),
      _sprites(renderer, _software),
      _text(renderer) {
    // The view starts as the whole output, so the y flip and the culling have a size to work with
    // before SetView is called.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    _view[2] = w;
    _view[3] = h;
}

// These two maps own their textures, so each is destroyed here. The renderer was passed in and is
// not destroyed.
RenderDevice::~RenderDevice() {
    for (auto* cache : {&_rotated, &_fills}) {
        for (auto& [key, t] : *cache)
            SDL_DestroyTexture(t.texture);
    }
}

// Drops entries last used more than maxAge frames ago. With a maxAge of 0, those used in the
// current frame still stay. The texture goes before its entry, which holds the pointer to it, and
// erase hands back the next valid iterator.
void RenderDevice::TrimCache(std::unordered_map<uint64_t, Texture>& cache, long maxAge) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (_frame - it->second.lastUsed > maxAge) {
            SDL_DestroyTexture(it->second.texture);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

const Texture* RenderDevice::Fill(int width, int height, uint32_t rgb) {
    // Colour takes the low 24 bits, height the 20 above and width the rest, so width and height
    // must not be negative and height must stay under 2^20. Alpha is left out: FillRect sets it
    // per draw, so a fading panel reuses one texture.
    const uint64_t key = uint64_t(width) << 44 | uint64_t(height) << 24 | rgb;
    auto it = _fills.find(key);
    if (it == _fills.end()) {
        // A rectangle changing size every frame (a panel opening) would fill this up.
        if (_fills.size() >= 64) TrimCache(_fills, 0);
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        if (!s) return nullptr;
        SDL_FillRect(s, nullptr, rgb);
        SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, s);
        SDL_FreeSurface(s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        it = _fills.emplace(key, Texture{t, width, height, 0, true, 0, nullptr}).first;
    }
    it->second.lastUsed = _frame;
    // An unordered_map keeps its elements in place when it grows, so the pointer holds until a
    // trim removes the entry. Use it at once and don't store it.
    return &it->second;
}

const Texture* RenderDevice::Rotated(const Texture& source, float degrees, bool flipX, bool flipY) {
    const int steps = int(360 / kRotationStep);
    // Rounds to the nearest step and wraps into 0 to 179, since % keeps the sign of a negative
    // angle. For -10 degrees: -5 steps, then 175, which is 350 degrees.
    int step = int(std::lround(degrees / kRotationStep)) % steps;
    if (step < 0) step += steps;
    // The flips take bits 0 and 1, the step bits 2 to 9 and the id starts at bit 16, so the parts
    // cannot overlap. Two sources sharing an id would get each other's turned copies.
    const uint64_t key =
        uint64_t(source.id) << 16 | uint64_t(step) << 2 | (flipX ? 1u : 0u) | (flipY ? 2u : 0u);
    auto it = _rotated.find(key);
    if (it == _rotated.end()) {
        // Turns by the rounded step, not the angle asked for, so the cached copy suits every angle
        // that maps to this key. The source must still have its pixels, which Copy checks before
        // calling.
        SDL_Surface* s = RotateSurface(source.pixels, float(step) * kRotationStep, flipX, flipY);
        SDL_Texture* t = s ? SDL_CreateTextureFromSurface(_renderer, s) : nullptr;
        if (!t) {
            if (s) SDL_FreeSurface(s);
            return nullptr;
        }
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        it = _rotated.emplace(key, Texture{t, s->w, s->h, 0, false, 0, nullptr}).first;
        // Freed only after the entry has taken its width and height from the surface.
        SDL_FreeSurface(s);
    }
    it->second.lastUsed = _frame;
    return &it->second;
}

// The height is used for the y flip from the next draw on, but the SDL viewport itself is set only
// in BeginFrame, so call this before the frame starts. Sizes are held to at least 1.
void RenderDevice::SetView(int x, int y, int width, int height) {
    _view[0] = x;
    _view[1] = y;
    _view[2] = std::max(1, width);
    _view[3] = std::max(1, height);
    _viewSet = true;
}

// The rectangle's top edge becomes SDL's y: in a view 720 high, y 10 and height 20 give 720 - 10 -
// 20 = 690. Negative sizes become 0, which ApplyClip treats as hiding everything.
RenderDevice::PixelRect RenderDevice::ToPixels(Rect rect) const {
    return {int(std::floor(rect.x)), int(std::floor(float(_view[3]) - rect.y - rect.height)),
            std::max(0, int(std::ceil(rect.width))), std::max(0, int(std::ceil(rect.height)))};
}

// Changes only SDL's clip and leaves _clip and _clipped alone, so DrawTiled can narrow the clip
// for a while and then put the caller's back.
void RenderDevice::ApplyClip(const PixelRect* r) {
    if (!r) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // An empty SDL clip rectangle means no clip at all; a clip of nothing must hide everything.
    const SDL_Rect sdlRect{r->x, r->y, std::max(1, r->w), std::max(1, r->h)};
    // One pixel wholly outside the view, so nothing drawn inside it passes the clip.
    const SDL_Rect offView{-2, -2, 1, 1};
    SDL_RenderSetClipRect(_renderer, r->w > 0 && r->h > 0 ? &sdlRect : &offView);
}

void RenderDevice::SetClip(Rect rect) {
    _clip = ToPixels(rect);
    _clipped = true;
    ApplyClip(&_clip);
}

void RenderDevice::ClearClip() {
    _clipped = false;
    ApplyClip(nullptr);
}

void RenderDevice::BeginFrame(Color background) {
    _drawCalls = 0;
    _clipped = false;
    // Viewport and clip left from the last frame are lifted first. The whole output is then
    // cleared to black, and only the view is filled with the background, so any margins around it
    // stay black.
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
    // Drawing is relative to the viewport, so the view's own corner is 0, 0 whatever its place in
    // the output.
    const SDL_Rect all{0, 0, _view[2], _view[3]};
    SDL_RenderFillRect(_renderer, &all);
}

void RenderDevice::EndFrame() {
    ++_frame;
    // Ages are checked only every 120 frames, so an entry can outlive its limit. One last used at
    // frame 0 with a limit of 120 is exactly 120 old at the first check, stays, and goes at frame
    // 240.
    if (_frame % 120 == 0) {
        _sprites.Trim(_frame, kTextureMaxAge);
        _text.Trim(_frame, kTextMaxAge);
        TrimCache(_rotated, kTextMaxAge);
        TrimCache(_fills, kTextMaxAge);
    }
}

bool RenderDevice::Visible(Vec2 c, Vec2 size) const {
    // The bounding circle, so rotation never culls what shows.
    const float r = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
    return c.x + r >= 0 && c.x - r <= float(_view[2]) && c.y + r >= 0 && c.y - r <= float(_view[3]);
}

void RenderDevice::FillRect(Rect rect, Color color, BlendMode blend) {
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    // Only large translucent fills, from 16384 square pixels up, go through a cached solid
    // texture. Additive ones don't.
    if (_software && blend == BlendMode::Alpha && color.a < 1 &&
        rect.width * rect.height >= 128 * 128) {
        // Both edges are rounded, not the size, so rectangles that share an edge still meet. From
        // x 10.4 and width 200.3 the edges are 10 and 211, so the texture is 201 wide. If Fill
        // fails, the plain fill below draws the rectangle instead.
        const float x = std::round(rect.x), right = std::round(rect.x + rect.width);
        const float top = std::round(float(_view[3]) - rect.y - rect.height);
        const float bottom = std::round(float(_view[3]) - rect.y);
        const uint32_t rgb =
            uint32_t(Byte(color.r)) << 16 | uint32_t(Byte(color.g)) << 8 | Byte(color.b);
        if (const Texture* t = Fill(int(right - x), int(bottom - top), rgb)) {
            SDL_SetTextureAlphaMod(t->texture, Byte(color.a));
            const SDL_FRect dest{x, top, right - x, bottom - top};
            SDL_RenderCopyF(_renderer, t->texture, nullptr, &dest);
            ++_drawCalls;
            return;
        }
    }
    // An opaque fill is a plain fill, far cheaper than blending in software.
    SDL_SetRenderDrawBlendMode(_renderer, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                          : color.a < 1                ? SDL_BLENDMODE_BLEND
                                                                       : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    const SDL_FRect r{rect.x, float(_view[3]) - rect.y - rect.height, rect.width, rect.height};
    SDL_RenderFillRectF(_renderer, &r);
    ++_drawCalls;
}

void RenderDevice::DrawRoundedOutline(Rect rect, float radius, float thickness, Color color) {
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0 || thickness <= 0) return;
    constexpr int kCornerSteps = 8;
    constexpr int kRing = 4 * (kCornerSteps + 1);
    // A radius over half the shorter side would make the corner arcs cross, so it stops there,
    // where the short sides become half circles.
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    thickness = std::min(thickness, std::min(rect.width, rect.height) * 0.5f);
    // The inner arcs share the outer ones' centres. With radius 10 and thickness 3 they have
    // radius 7, so the band is 3 wide on the curves and the straights.
    const float inner = std::max(0.0f, radius - thickness);
    const SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    const float top = float(_view[3]) - rect.y - rect.height;  // SDL's y runs down
    // Corner centres clockwise on screen from the top-left, each swept through its quarter.
    const float cx[4] = {rect.x + radius, rect.x + rect.width - radius,
                         rect.x + rect.width - radius, rect.x + radius};
    const float cy[4] = {top + radius, top + radius, top + rect.height - radius,
                         top + rect.height - radius};
    // 36 pairs of points, outer at even places and inner at odd ones. The loops below overwrite
    // every entry, and the vector is a member so its storage is reused between calls.
    _outline.resize(2 * kRing);
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= kCornerSteps; ++step) {
            // With y running down, angle pi points left and 1.5 pi points up, so corner 0 sweeps
            // from the left edge to the top edge. Each further corner starts a quarter turn on,
            // where the last one ended.
            const float a = (float(corner) + float(step) / kCornerSteps) * 0.5f * kPi + kPi;
            const float dx = std::cos(a), dy = std::sin(a);
            const int i = corner * (kCornerSteps + 1) + step;
            _outline[std::size_t(2 * i)] = {
                {cx[corner] + dx * radius, cy[corner] + dy * radius}, c, {0, 0}};
            _outline[std::size_t(2 * i + 1)] = {
                {cx[corner] + dx * inner, cy[corner] + dy * inner}, c, {0, 0}};
        }
    }
    _outlineIndices.clear();
    for (int i = 0; i < kRing; ++i) {
        // Each pair is joined to the next by two triangles. Where one corner ends and the next
        // begins, that quad is a straight side, and the modulo joins the last pair to the first to
        // close the ring.
        const int j = (i + 1) % kRing;
        for (int v : {2 * i, 2 * i + 1, 2 * j, 2 * j, 2 * i + 1, 2 * j + 1})
            _outlineIndices.push_back(v);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer, nullptr, _outline.data(), int(_outline.size()),
                       _outlineIndices.data(), int(_outlineIndices.size()));
    ++_drawCalls;
}

void RenderDevice::Copy(const Texture& source, const SpriteDraw& draw, bool snap) {
    SpriteDraw d = draw;
    const Texture* use = &source;
    // Turns under 0.01 degrees count as none, the same limit as the choice of plain copy further
    // down.
    const bool turned = std::fabs(d.rotation) >= 0.01f || d.flipX || d.flipY;
    if (turned && _software && source.pixels) {
        if (const Texture* r = Rotated(source, d.rotation, d.flipX, d.flipY)) {
            // The turned copy keeps the scale the draw asked of the original.
            d.size = {d.size.x * float(r->width) / float(source.width),
                      d.size.y * float(r->height) / float(source.height)};
            snap = snap && std::fabs(draw.size.x - float(source.width)) <= 1 &&
                   std::fabs(draw.size.y - float(source.height)) <= 1;
            if (snap) d.size = {float(r->width), float(r->height)};
            // The copy already holds the turn and flips, so they are cleared to avoid applying
            // them twice, and the plain copy below is taken. If no copy could be made, they stay
            // set and SDL turns the texture itself.
            d.rotation = 0;
            d.flipX = d.flipY = false;
            use = r;
        }
    }
    const Texture& texture = *use;
    SDL_Texture* t = texture.texture;
    // Opaque textures at full alpha need no blending: a plain copy, far cheaper in software.
    const bool blend = d.blend == BlendMode::Additive || !texture.opaque || d.color.a < 1;
    SDL_SetTextureBlendMode(t, d.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                               : blend                        ? SDL_BLENDMODE_BLEND
                                                              : SDL_BLENDMODE_NONE);
    // Blend mode and tint are stored on the SDL texture, which many draws share, so they are set
    // for every copy. Otherwise one draw's tint would leak into the next.
    SDL_SetTextureColorMod(t, Byte(d.color.r), Byte(d.color.g), Byte(d.color.b));
    SDL_SetTextureAlphaMod(t, Byte(d.color.a));
    Vec2 size = d.size;
    Vec2 corner{d.center.x - size.x * 0.5f, float(_view[3]) - d.center.y - size.y * 0.5f};
    // Within a pixel of the texture's own size: copy it 1:1 on whole pixels.
    if (snap && std::fabs(size.x - float(texture.width)) <= 1 &&
        std::fabs(size.y - float(texture.height)) <= 1) {
        // For a 64-wide texture drawn 64.4 wide at centre 100.3, the width becomes 64 and the left
        // edge 68.3 rounds to 68, so texels fall on whole pixels and are not resampled.
        size = {float(texture.width), float(texture.height)};
        corner = {std::round(d.center.x - size.x * 0.5f),
                  std::round(float(_view[3]) - d.center.y - size.y * 0.5f)};
    }
    const SDL_FRect dest{corner.x, corner.y, size.x, size.y};
    const int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    if (std::fabs(d.rotation) < 0.01f && flip == 0) {
        // The plain copy: the software renderer's rotating path is far slower.
        SDL_RenderCopyF(_renderer, t, nullptr, &dest);
    } else {
        // SDL turns clockwise for positive angles and rotation here is counter-clockwise, hence
        // the minus. The null centre means the middle of dest.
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
    // The size asked for is the size on screen, but the texture returned may differ from it, so
    // Copy decides from the real size whether to snap.
    const Texture t = _sprites.TextureFor(asset, draw.size, _frame);
    if (t.texture) Copy(t, draw, true);
}

void RenderDevice::DrawSliced(SpriteAsset& asset, Rect rect, Vec2 minBorder, Vec2 maxBorder,
                              float scale, Color color) {
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    const Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    if (!Visible(centre, {rect.width, rect.height})) return;
    const Vec2 n = asset.naturalSize;
    // Keeps a zero or negative scale from asking for an empty texture.
    scale = std::max(scale, 1e-3f);
    const Texture t = _sprites.TextureFor(asset, {n.x * scale, n.y * scale}, _frame);
    if (!t.texture) return;
    // The texture may be a stepped size of the sprite: its own pixels per sprite unit.
    const float kx = float(t.width) / std::max(n.x, 1e-3f);
    const float ky = float(t.height) / std::max(n.y, 1e-3f);
    float left = minBorder.x * scale, right = maxBorder.x * scale;
    float bottom = minBorder.y * scale, top = maxBorder.y * scale;
    // Borders too wide for the rectangle shrink together, keeping their ratio, and the middle
    // piece vanishes. Two borders of 20 in a width of 30 are scaled by 0.75 to 15 each.
    if (left + right > rect.width) {
        const float f = rect.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > rect.height) {
        const float f = rect.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    // Edges on whole pixels, so neighbouring pieces meet without a seam. SDL's y runs down.
    const float screenTop = float(_view[3]) - (rect.y + rect.height);
    const float dx[4] = {std::round(rect.x), std::round(rect.x + left),
                         std::round(rect.x + rect.width - right), std::round(rect.x + rect.width)};
    const float dy[4] = {std::round(screenTop), std::round(screenTop + top),
                         std::round(screenTop + rect.height - bottom),
                         std::round(screenTop + rect.height)};
    const float tw = float(t.width), th = float(t.height);
    const float sx[4] = {0, std::min(minBorder.x * kx, tw), std::max(tw - maxBorder.x * kx, 0.0f),
                         tw};
    // Texture rows run from the top, so the upper border, maxBorder.y, comes first, matching the
    // order of dy.
    const float sy[4] = {0, std::min(maxBorder.y * ky, th), std::max(th - minBorder.y * ky, 0.0f),
                         th};
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t.texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(t.texture, Byte(color.a));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_FRect dest{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            const SDL_Rect src{int(std::lround(sx[col])), int(std::lround(sy[row])),
                               int(std::lround(sx[col + 1] - sx[col])),
                               int(std::lround(sy[row + 1] - sy[row]))};
            // A border of zero, or a middle squeezed to nothing, leaves an empty piece, which is
            // skipped and not counted.
            if (dest.w <= 0 || dest.h <= 0 || src.w <= 0 || src.h <= 0) continue;
            SDL_RenderCopyF(_renderer, t.texture, &src, &dest);
            ++_drawCalls;
        }
    }
}

void RenderDevice::DrawTiled(std::string_view path, Rect rect, Vec2 tiling, Vec2 offset,
                             Color color) {
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    if (tiling.x <= 0 || tiling.y <= 0) return;
    SpriteAsset& asset = *_sprites.Asset(path);
    // Tiling is how many tiles fit across the rectangle, fractions included: 200 wide with a
    // tiling of 2.5 makes tiles 80 wide.
    const Vec2 tile{rect.width / tiling.x, rect.height / tiling.y};
    // A tile smaller than a pixel would mean millions of copies: one texel is plenty.
    if (tile.x < 1 || tile.y < 1) return;
    // The small subtraction stops float noise from asking for a pixel too many: 80.0005 still
    // gives 80.
    const Vec2 whole{std::ceil(tile.x - 1e-3f), std::ceil(tile.y - 1e-3f)};
    const Texture t = _sprites.TextureFor(asset, whole, _frame);
    if (!t.texture) return;
    // A texture of the tile's whole-pixel size is copied 1:1 and may overlap its neighbour by
    // under a pixel rather than leave a seam. Otherwise (a tile in another aspect than the
    // picture) each tile is stretched over its slot, whose edges are snapped to pixels so that
    // neighbours meet exactly.
    const bool exact =
        std::fabs(float(t.width) - whole.x) <= 1 && std::fabs(float(t.height) - whole.y) <= 1;

    // The tiles overhang the rectangle; cut them to it (and to the clip set, if any).
    PixelRect clip = ToPixels(rect);
    if (_clipped) {
        const int left = std::max(clip.x, _clip.x), top = std::max(clip.y, _clip.y);
        const int right = std::min(clip.x + clip.w, _clip.x + _clip.w);
        const int bottom = std::min(clip.y + clip.h, _clip.y + _clip.h);
        clip = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    // Every early return comes before this line, so the caller's clip never needs restoring on
    // those paths.
    ApplyClip(&clip);
    // Only the fraction matters (the texture repeats every unit), and a backdrop that has
    // scrolled for an hour must not drift into float noise.
    offset = {offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
    SpriteDraw d;
    d.color = color;
    d.size = {float(t.width), float(t.height)};
    // Tile (i, j) holds texture coordinates [i, i+1] x [j, j+1]; its bottom-left corner sits at
    // (i - offset) * tile from the rectangle's.
    const int i0 = int(std::floor(offset.x)), i1 = int(std::ceil(offset.x + tiling.x));
    const int j0 = int(std::floor(offset.y)), j1 = int(std::ceil(offset.y + tiling.y));
    for (int j = j0; j < j1; ++j) {
        const float bottom = std::round(rect.y + (float(j) - offset.y) * tile.y);
        const float top = std::round(rect.y + (float(j + 1) - offset.y) * tile.y);
        for (int i = i0; i < i1; ++i) {
            // Both edges come from the tile index instead of adding up widths, so rounding errors
            // don't pile up, and a tile's right edge equals the next one's left.
            const float left = std::round(rect.x + (float(i) - offset.x) * tile.x);
            const float right = std::round(rect.x + (float(i + 1) - offset.x) * tile.x);
            if (!exact) d.size = {right - left, top - bottom};
            d.center = {left + d.size.x * 0.5f, bottom + d.size.y * 0.5f};
            // Snapping is off because the edges already lie on whole pixels, and a stretched tile
            // must keep its slot's size to meet its neighbours.
            Copy(t, d, false);
        }
    }
    // SetClip's rectangle was never overwritten, so it can be put back as it was, or the clip
    // removed if none was set.
    ApplyClip(_clipped ? &_clip : nullptr);
}

void RenderDevice::DrawText(const TextRun& run) {
    // Empty or fully transparent runs stop here and are not counted. Any other run counts as one
    // draw call, whatever its length.
    if (run.color.a <= 0 || run.text.empty()) return;
    _text.Draw(run, _view[3], _frame);
    ++_drawCalls;
}

// Uses the same text object and frame count as DrawText, but leaves the draw call count alone.
Vec2 RenderDevice::MeasureText(const TextRun& run) {
    return _text.Measure(run, _frame);
}

}  // namespace Engine
