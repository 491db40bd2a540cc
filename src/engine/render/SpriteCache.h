#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

// A texture the device made, with its size in pixels.
struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    long lastUsed = 0;    // device frame
    bool opaque = false;  // no transparent pixel: drawn without blending
    uint32_t id = 0;      // never reused, unlike the texture's address
    // The pixels (ARGB8888), kept only for the software renderer, which rotates from them.
    SDL_Surface* pixels = nullptr;
};

// One sprite file and the sizes it has been rasterised at. A missing or unreadable sprite is an
// asset too: it draws as a magenta checker, so the gap shows and nothing else breaks.
struct SpriteAsset {
    std::string path;
    std::string file;
    std::string svg;  // the document, kept for rasterising at new sizes
    Vec2 naturalSize{1, 1};
    bool vector = false;
    bool missing = false;
    std::vector<Texture> sizes;
    long recentRasters[4] = {};  // frames of the latest rasterisations
    int recentIndex = 0;
};

// Sprites by resource path ("Sprites/Battle/ship" -> resources/Sprites/Battle/ship.svg, or .png).
// SVG is rasterised by SDL2_image at the size it is drawn, to the pixel, so it copies 1:1. A
// sprite whose size keeps changing (four rasterisations within half a second, as under a
// scale tween) gets sizes in steps of about 9% instead, each reused for draws up to 1.5 times
// smaller, so a tween costs a handful of rasterisations, not one per frame. Textures unused
// for a while are dropped.
class SpriteCache {
public:
    // keepPixels: also keep each texture's pixels (for the software renderer's rotations).
    SpriteCache(SDL_Renderer* renderer, bool keepPixels);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Never null; stable for the life of the cache.
    SpriteAsset* Asset(std::string_view path);
    // A texture at least `pixelSize` large (with the sprite's own aspect), rasterising if needed.
    Texture TextureFor(SpriteAsset& asset, Vec2 pixelSize, long frame);

    // While deferring, a texture that would have to be rasterised is noted instead (and the
    // placeholder answers); RasteriseDeferred then makes every noted one, the rasterising spread
    // over `threads` threads. A dry drawing pass over a new scene thus prepares all its sprites
    // at once, before its first frame, instead of one after another inside it.
    void SetDeferring(bool deferring) { _deferring = deferring; }
    // The number of textures made; they count as used in `frame`.
    int RasteriseDeferred(int threads, long frame);
    std::size_t deferredCount() const { return _deferred.size(); }

    // Drops textures not used in the last `maxAge` frames, and the oldest ones while the total
    // is over budget.
    void Trim(long frame, long maxAge);
    std::size_t textureBytes() const { return _bytes; }
    int rasterisations() const { return _rasterisations; }

    // Longest side, in pixels, of the stepped sizes.
    static int QuantisedSide(float side);

private:
    void Load(SpriteAsset& asset);
    Texture Rasterise(SpriteAsset& asset, float scale);
    // The pixel size Rasterise makes for `scale`.
    static void RasterSize(const SpriteAsset& asset, float scale, int& width, int& height);
    // The texture of a rasterised surface (freed here), or an empty one, with the failure
    // (`why`) logged and the asset marked missing.
    Texture Finish(SpriteAsset& asset, SDL_Surface* surface, int width, int height,
                   const std::string& why);
    // Notes a texture to be made by RasteriseDeferred, once.
    void Defer(SpriteAsset& asset, float scale);
    Texture Placeholder();
    // A texture from the surface (which stays the caller's), or an empty one on failure.
    Texture Make(SDL_Surface* surface);
    void Free(Texture& texture);

    SDL_Renderer* _renderer;
    bool _keepPixels;
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const {
            return std::hash<std::string_view>{}(path);
        }
    };
    std::unordered_map<std::string, std::unique_ptr<SpriteAsset>, PathHash, std::equal_to<>>
        _assets;
    Texture _placeholder;
    struct Deferred {
        SpriteAsset* asset;
        int width, height;
    };
    std::vector<Deferred> _deferred;
    bool _deferring = false;
    std::size_t _bytes = 0;
    int _rasterisations = 0;
};

// The natural size of an SVG document in its own units, from width/height or the viewBox.
// {0, 0} when neither says.
Vec2 SvgNaturalSize(std::string_view document);

}  // namespace Engine
