/*
 * Draws text by laying it out once into textures and copying those on later frames. Get hashes a
 * run's text, font, colour and layout settings and returns the matching layout, or has Build parse
 * the colour tags, break the lines and render a texture per stretch of equal style. Measure and
 * Draw both go through Get, which stamps the frame that Trim compares later. Position, vertical
 * alignment and the run's alpha are left to Draw, so moving or fading text makes no new textures.
 * Fonts stay open until the cache is destroyed.
 */
#include "engine/render/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include "engine/content/ResourceFiles.h"
#include "engine/core/Log.h"
#include "engine/render/ResourceNames.h"

namespace Engine {

namespace {

constexpr const char* kDefaultFont = "DejaVuSans";
// The font name is appended directly, so the trailing slash is needed.
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

// True for the second and later bytes of a UTF-8 character (10xxxxxx). Text may be cut only before
// a byte where this is false: in "é" (C3 A9) that is before C3, not before A9.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

uint64_t Mix(uint64_t h, uint64_t v) {
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

// Rounds to nearest after clamping: 0.5 gives 128, and 1.7 gives 255 instead of wrapping.
Uint8 Byte(float v) {
    return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Alpha is left out on purpose: it is applied at draw time, so runs differing only in alpha share
// a layout.
uint32_t Rgb(Color c) {
    return uint32_t(Byte(c.r)) << 16 | uint32_t(Byte(c.g)) << 8 | Byte(c.b);
}

// Covers what Build depends on. Line spacing is rounded to thousandths here, so close values may
// share a hash; Get tells them apart by comparing the fields themselves.
uint64_t KeyHash(const TextRun& run, int size, int boxWidth) {
    uint64_t h = std::hash<std::string_view>{}(run.text);
    h = Mix(h, Rgb(run.color));
    h = Mix(h, std::hash<std::string_view>{}(run.font));
    h = Mix(h, uint64_t(size));
    h = Mix(h, uint64_t(uint32_t(boxWidth)));
    h = Mix(h, uint64_t(run.wrap) | uint64_t(run.rich) << 1 | uint64_t(run.hAlign) << 2);
    h = Mix(h, uint64_t(std::lround(run.lineSpacing * 1000)));
    return h;
}

int PixelSize(float size) {
    // Clamped as a float: a size past the int range (or NaN) has no rounding.
    if (!(size > 1)) return 1;
    // 14.6 becomes 15, and 2000 becomes 512.
    return int(std::lround(std::min(size, 512.0f)));
}

// No text on screen is this long; a longer one (a damaged language file, a pasted block) would
// take a layout pass quadratic in its length and textures wider than any device draws.
constexpr std::size_t kMaxTextBytes = 16384;
constexpr int kMaxLinePixels = 8192;

}  // namespace

// Splits text into spans at the colour tags: "a<color=X>b</color>c", with X a colour that parses,
// gives plain "a", coloured "b", plain "c". Tags nest through the stack, and one left unclosed
// colours the rest. A tag that does not parse, or a closing tag with nothing open, stays in the
// text as ordinary characters.
std::vector<TextSpan> ParseRichText(std::string_view text) {
    std::vector<TextSpan> spans;
    std::vector<Color> stack;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        TextSpan span{std::move(current), !stack.empty(), stack.empty() ? Color{} : stack.back()};
        // A moved-from string has unspecified contents, so it is emptied before being reused.
        current.clear();
        // Neighbours of the same colour are joined, so they later render as one texture.
        if (!spans.empty() && spans.back().colored == span.colored &&
            spans.back().color == span.color) {
            spans.back().text += span.text;
        } else {
            spans.push_back(std::move(span));
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::string_view rest = text.substr(i);
            if (rest.starts_with("<color=")) {
                const std::size_t close = rest.find('>');
                Color c;
                if (close != std::string_view::npos) {
                    // 7 is the length of "<color=", which holds no '>', so close is at least 7 and
                    // the subtraction cannot wrap.
                    std::string_view value = rest.substr(7, close - 7);
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front())
                        value = value.substr(1, value.size() - 2);
                    if (ParseHexColor(value, c)) {
                        // The text so far belongs to the previous colour, so it is flushed before
                        // the stack changes; the closing tag below does the same.
                        flush();
                        stack.push_back(c);
                        i += close + 1;
                        continue;
                    }
                }
            } else if (rest.starts_with("</color>") && !stack.empty()) {
                flush();
                stack.pop_back();
                i += 8;
                continue;
            }
        }
        current += text[i++];
    }
    flush();
    return spans;
}

TextCache::TextCache(SDL_Renderer* renderer) : _renderer(renderer) {
    if (TTF_Init() != 0) Log::Error(std::string("Text disabled: ") + TTF_GetError());
}

// The textures belong to the renderer, so the cache has to go before it does. Fonts are closed
// before TTF_Quit, as SDL_ttf requires.
TextCache::~TextCache() {
    for (auto& [key, layout] : _layouts)
        Free(*layout);
    for (auto& [key, font] : _fonts) {
        if (font) TTF_CloseFont(font);
    }
    TTF_Quit();
}

void TextCache::Free(Layout& layout) {
    for (Piece& p : layout.pieces)
        SDL_DestroyTexture(p.texture.texture);
    layout.pieces.clear();
}

std::string FindFontFile(const std::string& font) {
    // UI texts name fonts by resource path ("Fonts/DejaVuSans-Bold"), world texts by name; no
    // other path leaves the fonts folder.
    const std::string name = font.rfind("Fonts/", 0) == 0 ? font.substr(6) : font;
    // An embedded NUL would end the path early once it is passed on as a C string.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return {};
    // The game's own fonts win; the system folder is tried only when they have no match. The
    // error_code overload reports a failed check as false instead of throwing.
    std::string file = ResourceFiles::Find("Fonts/" + name, {".ttf", ".otf"});
    std::error_code ec;
    if (file.empty() && std::filesystem::is_regular_file(kSystemFontDir + name + ".ttf", ec))
        file = kSystemFontDir + name + ".ttf";
    return file;
}

// Opens each name and size pair once. A failure is cached as null too, so a missing font costs no
// file search per layout, and the caller must handle null.
TTF_Font* TextCache::Font(const std::string& name, int size) {
    const auto key = std::make_pair(name, size);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    const std::string file = FindFontFile(name);
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
    if (!font) {
        static std::set<std::string> reported;
        // Keyed by name alone, so a font missing at five sizes is logged once.
        if (reported.insert(name).second) {
            if (file.empty()) {
                Log::Error("Font not found: \"" + name + "\" (no Fonts/" + name + ".ttf under " +
                           ResourceFiles::Root() + ", none in " + kSystemFontDir +
                           "); its text draws as an outline");
            } else {
                Log::Error("Font \"" + name + "\" cannot be read from " + file + ": " +
                           TTF_GetError() + "; its text draws as an outline");
            }
        }
    }
    _fonts.emplace(key, font);
    return font;
}

// Finds or builds the layout of a run and marks it used in this frame. The reference stays good
// until Trim drops the layout.
TextCache::Layout& TextCache::Get(const TextRun& run, long frame) {
    const int size = PixelSize(run.fontSize);
    const int boxWidth = int(std::lround(run.box.width));
    const uint64_t hash = KeyHash(run, size, boxWidth);
    auto [first, last] = _layouts.equal_range(hash);
    // Equal hashes only make candidates; every field is compared, so a collision cannot show
    // another run's text.
    for (auto it = first; it != last; ++it) {
        Layout& l = *it->second;
        if (l.size == size && l.rgb == Rgb(run.color) && l.boxWidth == boxWidth &&
            l.wrap == run.wrap && l.rich == run.rich && l.hAlign == run.hAlign &&
            l.lineSpacing == run.lineSpacing && l.text == run.text && l.font == run.font) {
            l.lastUsed = frame;
            return l;
        }
    }
    auto layout = std::make_unique<Layout>();
    layout->text = std::string(run.text);
    layout->font = std::string(run.font);
    layout->rgb = Rgb(run.color);
    layout->size = size;
    layout->boxWidth = boxWidth;
    layout->wrap = run.wrap;
    layout->rich = run.rich;
    layout->hAlign = run.hAlign;
    layout->lineSpacing = run.lineSpacing;
    layout->lastUsed = frame;
    // Build reads only the layout, so its fields have to be filled in first.
    Build(*layout);
    ++_layoutsMade;
    return *_layouts.emplace(hash, std::move(layout))->second;
}

void TextCache::Build(Layout& layout) {
    TTF_Font* font = Font(layout.font.empty() ? kDefaultFont : layout.font, layout.size);
    if (!font) {
        layout.fontMissing = true;
        return;
    }
    // The plain text, and for each byte the style (0: the run's colour; k: span k-1's colour).
    std::string_view text = layout.text;
    if (text.size() > kMaxTextBytes) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            Log::Error("A text of " + std::to_string(text.size()) +
                       " bytes is drawn only to its first " + std::to_string(kMaxTextBytes));
        }
        std::size_t cut = kMaxTextBytes;
        // text[cut] is the first byte dropped. If it is inside a character, the cut moves back to
        // that character's first byte, and the whole character goes.
        while (cut > 0 && IsContinuation(text[cut]))
            --cut;
        text = text.substr(0, cut);
    }
    std::vector<TextSpan> spans;
    if (layout.rich) {
        spans = ParseRichText(text);
    } else {
        spans.push_back({std::string(text), false, {}});
    }
    std::string plain;
    std::vector<uint16_t> style;
    // Holds pointers into spans, which must not change from here on. Entry 0 is null and stands
    // for the run's own colour.
    std::vector<const TextSpan*> styles{nullptr};
    for (const TextSpan& s : spans) {
        uint16_t id = 0;
        if (s.colored) {
            styles.push_back(&s);
            id = uint16_t(styles.size() - 1);
        }
        plain += s.text;
        // One entry per byte keeps style and plain indexable by the same offset.
        style.insert(style.end(), s.text.size(), id);
    }

    // Pixel width of the bytes [a, b) of the plain text; both ends must fall between characters.
    auto width = [&](std::size_t a, std::size_t b) {
        if (b <= a) return 0;
        int w = 0, h = 0;
        TTF_SizeUTF8(font, plain.substr(a, b - a).c_str(), &w, &h);
        return w;
    };
    const int limit = layout.wrap && layout.boxWidth > 0 ? layout.boxWidth : 0;

    struct Line {
        std::size_t a, b;
    };
    std::vector<Line> lines;
    std::size_t p = 0;
    // The test is <= so that empty text, or text after a final newline, still gives a line: "a\n"
    // makes two.
    while (p <= plain.size()) {
        std::size_t end = plain.find('\n', p);
        if (end == std::string::npos) end = plain.size();
        if (!limit) {
            lines.push_back({p, end});
        } else {
            std::size_t lineStart = p;
            bool first = true;
            // The first pass runs even for an empty paragraph, which keeps blank lines.
            while (first || lineStart < end) {
                // Later lines of a paragraph start at a word.
                if (!first) {
                    while (lineStart < end && plain[lineStart] == ' ')
                        ++lineStart;
                    if (lineStart >= end) break;
                }
                first = false;
                std::size_t lineEnd = lineStart;  // accepted so far
                std::size_t q = lineStart;
                // Takes words while the line still fits, measuring from its start each time. With
                // a limit of 100, if "aaa bbb" is 80 wide and "aaa bbb ccc" is 120, the line ends
                // after "bbb" and the next starts at "ccc".
                while (q < end) {
                    // The next word with the spaces before it.
                    std::size_t w = q;
                    while (w < end && plain[w] == ' ')
                        ++w;
                    while (w < end && plain[w] != ' ')
                        ++w;
                    if (width(lineStart, w) <= limit) {
                        lineEnd = q = w;
                        continue;
                    }
                    if (lineEnd == lineStart) {
                        // A word wider than the box: split it between code points.
                        std::size_t c = lineStart;
                        while (c < w) {
                            std::size_t next = c + 1;
                            while (next < w && IsContinuation(plain[next]))
                                ++next;
                            // The first code point is accepted whatever its width; otherwise a box
                            // narrower than one glyph would never advance.
                            if (c > lineStart && width(lineStart, next) > limit) break;
                            c = next;
                        }
                        lineEnd = c;
                    }
                    break;
                }
                lines.push_back({lineStart, lineEnd});
                lineStart = lineEnd;
            }
        }
        p = end + 1;
    }

    const SDL_Color base{Uint8(layout.rgb >> 16), Uint8(layout.rgb >> 8), Uint8(layout.rgb), 255};
    const float skip = float(TTF_FontLineSkip(font)) * layout.lineSpacing;
    const float align = layout.hAlign == HAlign::Left     ? 0.0f
                        : layout.hAlign == HAlign::Center ? 0.5f
                                                          : 1.0f;
    float maxWidth = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        std::size_t a = lines[li].a, b = lines[li].b;
        // Trailing spaces would push centred and right-aligned lines to the left, so they do not
        // count.
        while (b > a && plain[b - 1] == ' ')
            --b;
        const float lineWidth = float(width(a, b));
        maxWidth = std::max(maxWidth, lineWidth);
        // A 120 pixel line centred in a 200 pixel box starts at 40. A line wider than the box gets
        // a negative start when centred or right-aligned, and so sticks out.
        const float x0 = (float(layout.boxWidth) - lineWidth) * align;
        const float y = float(li) * skip;
        // Each stretch of one style becomes its own piece, placed by the width of all the text
        // before it on the line.
        for (std::size_t r = a; r < b;) {
            std::size_t e = r;
            while (e < b && style[e] == style[r])
                ++e;
            std::string piece = plain.substr(r, e - r);
            // A line past what a texture may hold is cut (unwrapped text in a narrow box).
            if (x0 + float(width(a, r)) > float(kMaxLinePixels)) break;
            // Halves the piece, between characters, until it fits: about 20000 pixels goes to
            // 10000, then 5000. The rest of that stretch is not drawn, since r moves on to e.
            while (piece.size() > 1 && width(r, r + piece.size()) > kMaxLinePixels) {
                std::size_t half = piece.size() / 2;
                while (half > 0 && IsContinuation(piece[half]))
                    --half;
                if (half == 0) break;
                piece.resize(half);
            }
            const TextSpan* st = styles[style[r]];
            const SDL_Color fg =
                st ? SDL_Color{Byte(st->color.r), Byte(st->color.g), Byte(st->color.b), 255} : base;
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, piece.c_str(), fg)) {
                SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, s);
                if (t) {
                    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                    Texture texture;
                    texture.texture = t;
                    texture.width = s->w;
                    texture.height = s->h;
                    // The span's alpha is kept beside the texture, which is rendered opaque, so
                    // that Draw can multiply it by the run's alpha.
                    layout.pieces.push_back(
                        {texture, x0 + float(width(a, r)), y, st ? st->color.a : 1.0f});
                }
                SDL_FreeSurface(s);
            }
            r = e;
        }
    }
    // The last line counts with the font's height, not the line step: three lines with a step of
    // 20 and a height of 18 make 58.
    const float height =
        lines.empty() ? 0 : float(lines.size() - 1) * skip + float(TTF_FontHeight(font));
    layout.extent = {maxWidth, height};
}

// Shares the cache with Draw, so measuring a run and then drawing it lays it out once.
Vec2 TextCache::Measure(const TextRun& run, long frame) {
    return Get(run, frame).extent;
}

void TextCache::Draw(const TextRun& run, int viewHeight, long frame) {
    Layout& l = Get(run, frame);
    if (l.fontMissing) {
        // The placeholder: the box outlined, so the missing text is seen.
        const SDL_FRect r{run.box.x, float(viewHeight) - run.box.y - run.box.height,
                          std::max(run.box.width, 4.0f), std::max(run.box.height, 4.0f)};
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, 255, 0, 255, 255);
        SDL_RenderDrawRectF(_renderer, &r);
        return;
    }
    // Boxes have y up and SDL has y down, so the top edge is found first and then flipped. For a
    // box at y 100, 60 high, with text 20 high, top is 160, 140 or 120 for top, middle or bottom;
    // in a view 720 high the middle one lands at 580.
    float top = run.box.y + run.box.height;  // y up
    if (run.vAlign == VAlign::Middle) top = run.box.y + (run.box.height + l.extent.y) * 0.5f;
    if (run.vAlign == VAlign::Bottom) top = run.box.y + l.extent.y;
    const float sdlTop = float(viewHeight) - top;
    const float alpha = std::clamp(run.color.a, 0.0f, 1.0f);
    for (const Piece& p : l.pieces) {
        // Set before every copy, because the texture keeps the value from its last draw, and runs
        // of different alpha may share it.
        SDL_SetTextureAlphaMod(p.texture.texture, Byte(p.alpha * alpha));
        const SDL_FRect dest{run.box.x + p.x, sdlTop + p.y, float(p.texture.width),
                             float(p.texture.height)};
        SDL_RenderCopyF(_renderer, p.texture.texture, nullptr, &dest);
    }
}

void TextCache::Trim(long frame, long maxAge) {
    for (auto it = _layouts.begin(); it != _layouts.end();) {
        // With maxAge 60, a layout last used in frame 100 survives frame 160 and goes in 161.
        if (frame - it->second->lastUsed > maxAge) {
            Free(*it->second);
            it = _layouts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
