#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

// A texture the device made, with its size in pixels.
struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    long lastUsed = 0;  // device frame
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
};

// Sprites by resource path ("Sprites/Battle/ship" -> resources/Sprites/Battle/ship.svg, or .png).
// SVG is rasterised by SDL2_image at the size it is drawn. Sizes are quantised to steps of
// about 9% of the longest side, and a texture up to half as large again as needed is reused,
// so a sprite under a scale tween costs a handful of rasterisations, not one per frame.
// Textures unused for a while are dropped.
class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Never null; stable for the life of the cache.
    SpriteAsset* Asset(std::string_view path);
    // A texture at least `pixelSize` large (with the sprite's own aspect), rasterising if needed.
    Texture TextureFor(SpriteAsset& asset, Vec2 pixelSize, long frame);

    // Drops textures not used in the last `maxAge` frames, and the oldest ones while the total
    // is over budget.
    void Trim(long frame, long maxAge);
    std::size_t textureBytes() const { return _bytes; }
    int rasterisations() const { return _rasterisations; }

    // Longest side, in pixels, that a request is rasterised at.
    static int QuantisedSide(float side);

private:
    void Load(SpriteAsset& asset);
    Texture Rasterise(SpriteAsset& asset, int longestSide);
    Texture Placeholder();

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, std::unique_ptr<SpriteAsset>> _assets;
    Texture _placeholder;
    std::size_t _bytes = 0;
    int _rasterisations = 0;
};

// The natural size of an SVG document in its own units, from width/height or the viewBox.
// {0, 0} when neither says.
Vec2 SvgNaturalSize(std::string_view document);

}  // namespace Engine
