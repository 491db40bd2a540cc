#include "engine/render/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>

#include "engine/content/ResourceFiles.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
constexpr int kMinSide = 8;
constexpr int kMaxSide = 4096;  // the largest raster side, whatever asks for it
// The box an SVG without a size in its header is rasterised into, to learn its shape.
constexpr int kProbeSide = 256;
constexpr std::size_t kBudgetBytes = 192u << 20;
// Rasterising a sprite this many times within this many frames means its size is changing.
constexpr long kChangingFrames = 30;

// The value of attribute `name` inside the tag text, or "" (exact name: "width" is not
// "stroke-width").
std::string_view Attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        const bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                           tag[at - 1] == '\t' || tag[at - 1] == '\r');
        std::size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ')
            ++p;
        if (startsWord && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && tag[p] == ' ')
                ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                const char quote = tag[p];
                const std::size_t end = tag.find(quote, p + 1);
                if (end != std::string_view::npos) return tag.substr(p + 1, end - p - 1);
            }
        }
        at += name.size();
    }
    return {};
}

// A length in pixels; 0 for percentages and units we do not convert.
float Length(std::string_view text) {
    const std::string s(text);
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str()) return 0;
    const std::string_view unit(end);
    return unit.empty() || unit == "px" ? v : 0;
}
bool IsOpaque(SDL_Surface* surface) {
    if (!surface->format->Amask) return true;
    if (SDL_MUSTLOCK(surface)) return false;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 v = 0;
            std::memcpy(&v, row + x * surface->format->BytesPerPixel,
                        std::min<int>(4, surface->format->BytesPerPixel));
            if ((v & surface->format->Amask) != surface->format->Amask) return false;
        }
    }
    return true;
}
}  // namespace

Vec2 SvgNaturalSize(std::string_view doc) {
    const std::size_t open = doc.find("<svg");
    if (open == std::string_view::npos) return {};
    const std::size_t close = doc.find('>', open);
    const std::string_view tag =
        doc.substr(open, close == std::string_view::npos ? doc.npos : close - open);
    Vec2 size{Length(Attribute(tag, "width")), Length(Attribute(tag, "height"))};
    if (size.x > 0 && size.y > 0) return size;
    const std::string box(Attribute(tag, "viewBox"));
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(box.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &w, &h) == 4 && w > 0 &&
        h > 0)
        return {w, h};
    return {};
}

int SpriteCache::QuantisedSide(float side) {
    if (!(side > kMinSide)) return kMinSide;
    // Steps of 2^(1/8): about 9% apart.
    const float steps = std::ceil(8.0f * std::log2(side / float(kMinSide)) - 1e-4f);
    const float q = float(kMinSide) * std::exp2(steps / 8.0f);
    return std::min(kMaxSide, int(std::ceil(q - 1e-3f)));
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, bool keepPixels)
    : _renderer(renderer), _keepPixels(keepPixels) {}

SpriteCache::~SpriteCache() {
    for (auto& [path, asset] : _assets) {
        for (Texture& t : asset->sizes)
            Free(t);
    }
    if (_placeholder.texture) SDL_DestroyTexture(_placeholder.texture);
}

Texture SpriteCache::Make(SDL_Surface* surface) {
    const bool opaque = IsOpaque(surface);
    SDL_Texture* texture = nullptr;
    if (opaque && _keepPixels) {
        // Without an alpha channel, the software renderer fades it on its fast path.
        if (SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0)) {
            texture = SDL_CreateTextureFromSurface(_renderer, rgb);
            SDL_FreeSurface(rgb);
        }
    }
    if (!texture) texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (!texture) return {};
    static uint32_t nextId = 0;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Texture t{texture, surface->w, surface->h, 0, opaque, ++nextId, nullptr};
    if (_keepPixels) t.pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    _bytes += std::size_t(t.width) * t.height * (t.pixels ? 8 : 4);
    return t;
}

void SpriteCache::Free(Texture& t) {
    _bytes -= std::size_t(t.width) * t.height * (t.pixels ? 8 : 4);
    SDL_DestroyTexture(t.texture);
    if (t.pixels) SDL_FreeSurface(t.pixels);
    t = {};
}

SpriteAsset* SpriteCache::Asset(std::string_view path) {
    // Found by the view itself: a UI pass looks every image's sprite up each frame, and
    // building a key string for each would allocate.
    auto it = _assets.find(path);
    if (it != _assets.end()) return it->second.get();
    auto asset = std::make_unique<SpriteAsset>();
    asset->path = std::string(path);
    Load(*asset);
    SpriteAsset* raw = asset.get();
    _assets.emplace(raw->path, std::move(asset));
    return raw;
}

namespace {
// Big-endian width and height from a PNG's header chunk; false when the bytes are no PNG.
bool PngSize(const std::string& bytes, uint32_t& width, uint32_t& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](std::size_t at) {
        uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    width = be32(16);
    height = be32(20);
    return true;
}
}  // namespace

void SpriteCache::Load(SpriteAsset& asset) {
    asset.file = ResourceFiles::Find(asset.path, {".svg", ".png"});
    auto fail = [&asset](const std::string& why) {
        Log::Error("Sprite \"" + asset.path + "\" " + why + " (" + asset.file +
                   "); drawing a placeholder");
        asset.missing = true;
    };
    if (asset.file.empty()) {
        Log::Error("Sprite not found: \"" + asset.path + "\" (no .svg or .png under " +
                   ResourceFiles::Root() + "); drawing a placeholder");
        asset.missing = true;
        return;
    }
    std::string why;
    auto read = ReadFileText(asset.file, &why);
    if (!read) return fail("cannot be read: " + why);
    if (read->empty()) return fail("is an empty file");
    std::string bytes = std::move(*read);
    asset.vector = asset.file.ends_with(".svg");
    if (asset.vector) {
        asset.svg = std::move(bytes);
        Vec2 natural = SvgNaturalSize(asset.svg);
        if (natural.x <= 0 || natural.y <= 0) {
            // No usable size in the header: the document's shape only, from a small probe; at
            // its own size a document may ask for any number of pixels.
            SDL_RWops* rw = SDL_RWFromConstMem(asset.svg.data(), int(asset.svg.size()));
            if (SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, kProbeSide, kProbeSide) : nullptr) {
                natural = {float(s->w), float(s->h)};
                SDL_FreeSurface(s);
            }
            if (rw) SDL_RWclose(rw);
        }
        if (natural.x <= 0 || natural.y <= 0) return fail("is not a drawable SVG");
        asset.naturalSize = natural;
        return;
    }
    uint32_t width = 0, height = 0;
    if (!PngSize(bytes, width, height)) return fail("is not a PNG");
    if (width == 0 || height == 0 || width > uint32_t(kMaxSide) || height > uint32_t(kMaxSide)) {
        return fail("is " + std::to_string(width) + "x" + std::to_string(height) +
                    " pixels, more than the " + std::to_string(kMaxSide) + " a side allowed");
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    const Texture texture = surface ? Make(surface) : Texture{};
    if (!texture.texture) {
        if (surface) SDL_FreeSurface(surface);
        return fail(std::string("cannot be decoded: ") + IMG_GetError());
    }
    asset.naturalSize = {float(surface->w), float(surface->h)};
    asset.sizes.push_back(texture);
    SDL_FreeSurface(surface);
}

namespace {
// Touches nothing but its arguments: safe on any thread.
SDL_Surface* RasteriseSvg(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    return surface;
}
}  // namespace

void SpriteCache::RasterSize(const SpriteAsset& asset, float scale, int& width, int& height) {
    const Vec2 n = asset.naturalSize;
    // Rounded, not ceiled: a sprite drawn 100 px wide must come out 100 px, not 101.
    width = std::clamp(int(std::lround(n.x * scale)), 1, kMaxSide);
    height = std::clamp(int(std::lround(n.y * scale)), 1, kMaxSide);
}

Texture SpriteCache::Rasterise(SpriteAsset& asset, float scale) {
    int w = 0, h = 0;
    RasterSize(asset, scale, w, h);
    SDL_Surface* surface = RasteriseSvg(asset.svg, w, h);
    return Finish(asset, surface, w, h, surface ? "" : SDL_GetError());
}

void SpriteCache::Defer(SpriteAsset& asset, float scale) {
    int w = 0, h = 0;
    RasterSize(asset, scale, w, h);
    for (const Deferred& d : _deferred) {
        if (d.asset == &asset && d.width == w && d.height == h) return;
    }
    _deferred.push_back({&asset, w, h});
}

int SpriteCache::RasteriseDeferred(int threads, long frame) {
    std::vector<Deferred> work = std::move(_deferred);
    _deferred.clear();
    // The largest first: the smaller ones fill in around it rather than wait to the end.
    std::stable_sort(work.begin(), work.end(), [](const Deferred& a, const Deferred& b) {
        return a.width * a.height > b.width * b.height;
    });
    std::vector<SDL_Surface*> surfaces(work.size(), nullptr);
    std::vector<std::string> errors(work.size());  // SDL keeps its error per thread
    auto one = [&work, &surfaces, &errors](std::size_t i) {
        surfaces[i] = RasteriseSvg(work[i].asset->svg, work[i].width, work[i].height);
        if (!surfaces[i]) errors[i] = SDL_GetError();
    };
    // The largest is this thread's own: a helper that has to share its core with other work
    // would hold everything up with it.
    std::atomic<std::size_t> next{1};
    auto rasterise = [&work, &next, &one] {
        for (std::size_t i; (i = next.fetch_add(1)) < work.size();)
            one(i);
    };
    std::vector<std::thread> helpers;
    const int wanted = std::min<int>(threads, int(work.size()));
    for (int i = 1; i < wanted; ++i)
        helpers.emplace_back(rasterise);
    if (!work.empty()) one(0);
    rasterise();
    for (std::thread& helper : helpers)
        helper.join();
    // Textures are the renderer's, made on this thread.
    int made = 0;
    for (std::size_t i = 0; i < work.size(); ++i) {
        SpriteAsset& asset = *work[i].asset;
        Texture t = Finish(asset, surfaces[i], work[i].width, work[i].height, errors[i]);
        if (!t.texture) continue;
        t.lastUsed = frame;
        asset.sizes.push_back(t);
        ++made;
    }
    return made;
}

Texture SpriteCache::Finish(SpriteAsset& asset, SDL_Surface* surface, int w, int h,
                            const std::string& why) {
    const Texture t = surface ? Make(surface) : Texture{};
    if (!t.texture) {
        // Said once: from now on the sprite is its placeholder, not a failure every frame.
        Log::Error("Sprite \"" + asset.path + "\" failed to rasterise at " + std::to_string(w) +
                   "x" + std::to_string(h) + ": " + (surface ? SDL_GetError() : why) +
                   "; drawing a placeholder");
        if (surface) SDL_FreeSurface(surface);
        asset.missing = true;
        return {};
    }
    ++_rasterisations;
    SDL_FreeSurface(surface);
    return t;
}

Texture SpriteCache::Placeholder() {
    if (!_placeholder.texture) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    magenta ? 0xFFFF00FFu : 0xFF000000u;
            }
        }
        _placeholder = {SDL_CreateTextureFromSurface(_renderer, s), 8, 8, 0, true, 0, nullptr};
        SDL_SetTextureScaleMode(_placeholder.texture, SDL_ScaleModeNearest);
        SDL_FreeSurface(s);
    }
    return _placeholder;
}

Texture SpriteCache::TextureFor(SpriteAsset& asset, Vec2 pixelSize, long frame) {
    if (asset.missing) return Placeholder();
    if (!asset.vector) {
        if (asset.sizes.empty()) return Placeholder();
        asset.sizes[0].lastUsed = frame;
        return asset.sizes[0];
    }
    const Vec2 n = asset.naturalSize;
    const float wantW = std::max(1.0f, pixelSize.x), wantH = std::max(1.0f, pixelSize.y);
    // Large enough along both axes, in the sprite's own aspect.
    const float scale = std::max(wantW / n.x, wantH / n.y);
    const float wanted = std::min(scale * std::max(n.x, n.y), float(kMaxSide));

    // A texture of the drawn size (to the pixel) copies 1:1: the sharpest result, and the only
    // fast copy on the software renderer. Drawn in another aspect than its own, a sprite is
    // rasterised large enough both ways (as Rasterise rounds), and that texture is the match:
    // compared with the drawn size it would never be found, and be rasterised again and again.
    const float fitScale = wanted / std::max(n.x, n.y);
    const float fitW = std::clamp(std::round(n.x * fitScale), 1.0f, float(kMaxSide));
    const float fitH = std::clamp(std::round(n.y * fitScale), 1.0f, float(kMaxSide));
    for (Texture& t : asset.sizes) {
        if (std::fabs(float(t.width) - fitW) <= 1 && std::fabs(float(t.height) - fitH) <= 1) {
            t.lastUsed = frame;
            return t;
        }
    }
    // A sprite whose size keeps changing (a scale tween) gets stepped sizes instead, each
    // reused over a range, until it settles.
    long& oldest = asset.recentRasters[asset.recentIndex];
    const bool changing = oldest > 0 && frame - oldest < kChangingFrames;
    Texture* best = nullptr;
    if (changing) {
        for (Texture& t : asset.sizes) {
            const float longest = float(std::max(t.width, t.height));
            if (longest + 1 >= wanted && longest <= wanted * 1.5f &&
                (!best || longest < float(std::max(best->width, best->height))))
                best = &t;
        }
    }
    if (!best) {
        const float side = changing ? float(QuantisedSide(wanted)) : wanted;
        if (_deferring) {
            Defer(asset, side / std::max(n.x, n.y));
            return Placeholder();
        }
        Texture t = Rasterise(asset, side / std::max(n.x, n.y));
        if (!t.texture) return Placeholder();
        oldest = frame;
        asset.recentIndex = (asset.recentIndex + 1) % int(std::size(asset.recentRasters));
        asset.sizes.push_back(t);
        best = &asset.sizes.back();
    }
    best->lastUsed = frame;
    return *best;
}

void SpriteCache::Trim(long frame, long maxAge) {
    auto drop = [this](SpriteAsset& a, std::size_t i) {
        Free(a.sizes[i]);
        a.sizes.erase(a.sizes.begin() + std::ptrdiff_t(i));
    };
    for (auto& [path, asset] : _assets) {
        if (!asset->vector) continue;  // a bitmap has its one texture
        for (std::size_t i = asset->sizes.size(); i-- > 0;) {
            if (frame - asset->sizes[i].lastUsed > maxAge) drop(*asset, i);
        }
    }
    while (_bytes > kBudgetBytes) {
        SpriteAsset* oldestAsset = nullptr;
        std::size_t oldest = 0;
        for (auto& [path, asset] : _assets) {
            if (!asset->vector) continue;
            for (std::size_t i = 0; i < asset->sizes.size(); ++i) {
                if (!oldestAsset ||
                    asset->sizes[i].lastUsed < oldestAsset->sizes[oldest].lastUsed) {
                    oldestAsset = asset.get();
                    oldest = i;
                }
            }
        }
        if (!oldestAsset) break;
        drop(*oldestAsset, oldest);
    }
}

}  // namespace Engine
