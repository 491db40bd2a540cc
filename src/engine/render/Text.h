#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Display.h"
#include "engine/render/SpriteCache.h"

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace Engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// One block of text to draw: a string laid out in a box.
struct TextRun {
    std::string_view text;  // UTF-8; "\n" breaks lines
    float fontSize = 32;    // pixels
    Color color;
    Rect box;  // screen pixels, bottom-left corner, y up
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;  // at spaces, to the box width (a word wider than the box is split)
    // Markup <color=#RRGGBB>...</color> (or #RRGGBBAA), nestable; other text is literal.
    bool rich = false;
    float lineSpacing = 1;
    std::string_view font;  // "DejaVuSans" when empty
};

// A stretch of text in one colour, after markup is taken out.
struct TextSpan {
    std::string text;
    bool colored = false;
    Color color;  // when colored
};
std::vector<TextSpan> ParseRichText(std::string_view text);

// Lays text out with SDL2_ttf and keeps each laid-out block (its line textures) while it is in
// use, so unchanging text costs a lookup per frame. Fonts are looked up as resources
// ("Fonts/<name>.ttf") and then among the DejaVu fonts of the system.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    void Draw(const TextRun& run, int viewHeight, long frame);
    // Width and height, in pixels, of the laid-out text (for layout and preferred sizes).
    Vec2 Measure(const TextRun& run, long frame);

    void Trim(long frame, long maxAge);
    int layouts() const { return _layoutsMade; }

private:
    // Glyphs are rendered in their final colour, so drawing modulates alpha at most: colour
    // modulation would push every copy off the software renderer's fast path.
    struct Piece {
        Texture texture;
        float x, y;   // from the block's top-left, y down
        float alpha;  // of its colour tag
    };
    struct Layout {
        std::string text, font;
        uint32_t rgb;  // the run's colour, 8 bits each
        int size, boxWidth;
        bool wrap, rich;
        HAlign hAlign;
        float lineSpacing;
        std::vector<Piece> pieces;
        Vec2 extent;
        long lastUsed = 0;
        bool fontMissing = false;
    };

    Layout& Get(const TextRun& run, long frame);
    void Build(Layout& layout);
    TTF_Font* Font(const std::string& name, int size);
    static void Free(Layout& layout);

    SDL_Renderer* _renderer;
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;  // null: could not open
    std::unordered_multimap<uint64_t, std::unique_ptr<Layout>> _layouts;
    int _layoutsMade = 0;
};

}  // namespace Engine
