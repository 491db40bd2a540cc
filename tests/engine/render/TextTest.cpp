/*
 * Draws short runs of text into the test's surface and judges the outcome from pixels, measured
 * sizes, log lines and a layout counter instead of stored images. The usual path is Run to build a
 * request, DrawRun to render one frame, then Find or InkOf to reduce the surface to the bounding
 * box of matching pixels. Rich text parsing is tested directly, without a device, and the world
 * text test goes through a game object and a scene draw. Pixel rows are counted upward, so a
 * larger y is nearer the top of the screen.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ResourceFiles.h"
#include "engine/core/Log.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/TextRenderer.h"

using namespace Engine;
using namespace RenderTesting;

namespace {

// Inclusive pixel bounds of what was found. The starting values are an empty box turned inside
// out, so the first match sets both minimum and maximum, and maxX stays -1 when nothing matched.
// Check any() before using the centres: on an empty box they are huge, meaningless numbers.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool any() const { return maxX >= 0; }
    float cx() const { return 0.5f * float(minX + maxX); }
    float cy() const { return 0.5f * float(minY + maxY); }
};

class TextDrawing : public RenderTest {
protected:
    // Where pixels matching `pick` are (black background assumed).
    template <class Pick>
    Ink Find(Pick pick) const {
        Ink ink;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                if (!pick(Pixel(x, y))) continue;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
        return ink;
    }
    Ink InkOf() const {
        // The threshold is on the channel sum, so faint antialiased edges are ignored: a grey of
        // 66 per channel (198) is background, 67 (201) is ink. Saturated colours count too, as a
        // single channel at 255 passes.
        return Find([](Rgba p) { return p.r + p.g + p.b > 200; });
    }
    // Renders the run alone in a frame that starts black, which Find relies on. The flush makes
    // SDL carry out its batched commands, so that the pixels read afterwards belong to this frame.
    void DrawRun(const TextRun& run) {
        device->BeginFrame({0, 0, 0, 1});
        device->DrawText(run);
        device->EndFrame();
        SDL_RenderFlush(sdl);
    }
    static TextRun Run(std::string_view text, Rect box, float size = 32) {
        TextRun r;
        r.text = text;
        r.box = box;
        r.fontSize = size;
        return r;
    }
};

// Decodes UTF-8 so that each character can be looked up in a font. The lead byte alone decides the
// sequence length, so the input must be whole, well-formed UTF-8.
std::vector<uint32_t> CodePoints(std::string_view s) {
    std::vector<uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For E1 BA BF that leaves 1, then 1 << 6 | 0x3A = 0x7A, then 0x7A << 6 |
        // 0x3F = 0x1EBF.
        uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

}  // namespace

TEST(RichText, ColourTagsBecomeSpansAndAnythingElseStaysText) {
    struct Case {
        const char* markup;
        std::vector<std::pair<std::string, int>> spans;  // text, red byte or -1 (uncoloured)
    };
    // The rules pinned here: closing an inner tag restores the outer colour, eight digits and
    // quotes are accepted, and an unclosed tag colours the rest. Colour names, a wrong digit
    // count, a closing tag with nothing open and other tags stay as literal text in one span. A
    // coloured stretch with no text yields no span at all.
    const Case cases[] = {
        {"plain", {{"plain", -1}}},
        {"Get <color=#59A7F3>500</color> coins", {{"Get ", -1}, {"500", 0x59}, {" coins", -1}}},
        {"<color=#FF0000>a<color=#100000>b</color>c</color>d",
         {{"a", 0xFF}, {"b", 0x10}, {"c", 0xFF}, {"d", -1}}},
        {"<color=#FF000080>half</color>", {{"half", 0xFF}}},
        {"<color=\"#200000\">quoted</color>", {{"quoted", 0x20}}},
        {"<color=red>x</color>", {{"<color=red>x</color>", -1}}},
        {"<color=#12345>x", {{"<color=#12345>x", -1}}},
        {"a</color>b<b>c</b>", {{"a</color>b<b>c</b>", -1}}},
        {"<color=#300000>unclosed", {{"unclosed", 0x30}}},
        {"<color=#400000></color>", {}},
    };
    for (const Case& c : cases) {
        const auto spans = ParseRichText(c.markup);
        // Stops the test on a count mismatch, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(spans.size(), c.spans.size()) << c.markup;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].first) << c.markup;
            // Turns the float channel back into its byte, rounding so that a value just under does
            // not truncate: 0x59 is 89, stored as about 0.349, and comes back as 89.
            const int red = spans[i].colored ? int(spans[i].color.r * 255 + 0.5f) : -1;
            EXPECT_EQ(red, c.spans[i].second) << c.markup << " span " << i;
        }
    }
    EXPECT_NEAR(ParseRichText("<color=#FF000080>x</color>")[0].color.a, 128 / 255.0f, 1e-3);
}

TEST_F(TextDrawing, RichSpansDrawInTheirColoursAndPlainTextShowsTheTags) {
    const char* markup = "<color=#FF0000>RRRR</color><color=#0000FF>BBBB</color>";
    TextRun run = Run(markup, {10, 200, 250, 60});
    run.rich = true;
    DrawRun(run);
    // The three filters exclude one another, so blended edge pixels can fall outside all of them.
    // That is harmless, because only positions and the absence of white are checked.
    const Ink red = Find([](Rgba p) { return p.r > 150 && p.g < 60 && p.b < 60; });
    const Ink blue = Find([](Rgba p) { return p.b > 150 && p.r < 60 && p.g < 60; });
    const Ink white = Find([](Rgba p) { return p.r > 150 && p.g > 150 && p.b > 150; });
    ASSERT_TRUE(red.any() && blue.any());
    EXPECT_LT(red.maxX, blue.minX) << "red first, then blue";
    EXPECT_FALSE(white.any()) << "every glyph takes its span's colour";

    // Wrapping is turned off so both measurements describe a single line. As plain text the run
    // has 54 characters instead of 8, hence the wide margin of twice the width.
    run.wrap = false;
    const float richWidth = device->MeasureText(run).x;
    run.rich = false;
    EXPECT_GT(device->MeasureText(run).x, richWidth * 2) << "without rich text the tags show";
}

TEST_F(TextDrawing, AlignmentPlacesTheTextInItsBox) {
    const Rect box{20, 100, 230, 280};  // x 20..250, y 100..380
    struct Case {
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top},     {HAlign::Center, VAlign::Middle},
                          {HAlign::Right, VAlign::Bottom}, {HAlign::Left, VAlign::Bottom},
                          {HAlign::Right, VAlign::Top},    {HAlign::Center, VAlign::Top}};
    for (const Case& c : cases) {
        TextRun run = Run("Hxxh", box, 40);
        run.hAlign = c.h;
        run.vAlign = c.v;
        DrawRun(run);
        const Ink ink = InkOf();
        ASSERT_TRUE(ink.any());
        SCOPED_TRACE(testing::Message() << "h" << int(c.h) << " v" << int(c.v));
        EXPECT_GE(ink.minX, 20);
        EXPECT_LE(ink.maxX, 250);
        EXPECT_GE(ink.minY, 100);
        EXPECT_LE(ink.maxY, 380);
        // The six pixels allow for the blank margin a glyph carries beside its ink.
        if (c.h == HAlign::Left) {
            EXPECT_LE(ink.minX, 20 + 6);
        }
        if (c.h == HAlign::Right) {
            EXPECT_GE(ink.maxX, 250 - 6);
        }
        if (c.h == HAlign::Center) {
            // 135 is the middle of the box, 20 + 230 / 2.
            EXPECT_NEAR(ink.cx(), 135, 4);
        }
        // Glyph ink sits inside the line's ascent and descent.
        if (c.v == VAlign::Top) {
            EXPECT_GE(ink.maxY, 380 - 14);
        }
        if (c.v == VAlign::Bottom) {
            EXPECT_LE(ink.minY, 100 + 14);
        }
        if (c.v == VAlign::Middle) {
            // 240 is 100 + 280 / 2. The tolerance is wider than the horizontal one because the
            // line is centred, not its ink, and these letters leave the space below the baseline
            // empty.
            EXPECT_NEAR(ink.cy(), 240, 8);
        }
    }
}

TEST_F(TextDrawing, WrapsAtSpacesSplitsLongWordsAndKeepsLineBreaks) {
    struct Case {
        const char* what;
        const char* text;
        bool wrap;
        // Zero means the count depends on the font's letter widths and is worked out in the loop
        // from the unwrapped width.
        int lines;
    };
    const Case cases[] = {
        {"fits", "one two", true, 1},
        {"wraps at spaces", "one two three four five six", true, 3},
        {"no wrap", "one two three four five six", false, 1},
        {"line breaks", "one\ntwo\n\nfour", false, 4},
        {"a word wider than the box", "Supercalifragilisticexpialidocious", true, 0},
    };
    for (const Case& c : cases) {
        TextRun run = Run(c.text, {10, 10, 120, 400}, 24);
        run.wrap = c.wrap;
        const Vec2 size = device->MeasureText(run);
        TextRun one = Run("x", {10, 10, 120, 400}, 24);
        const float lineHeight = device->MeasureText(one).y;
        // Recovers the line count from the height, taking each line after the first to add 0.9 of
        // a line height. With a line height of 28, a height of 78.4 gives 50.4 / 25.2 = 2, so 3
        // lines; the 0.5 rounds to the nearest.
        const int lines = 1 + int((size.y - lineHeight) / (lineHeight * 0.9f) + 0.5f);
        int expected = c.lines;
        if (expected == 0) {
            // Split between letters: as many lines as the word needs, or one more.
            run.wrap = false;
            // An unwrapped width of 430 would give 3.58, so 4 lines. One more is accepted because
            // a break between letters can leave a gap at the end of each line.
            expected = int(std::ceil(device->MeasureText(run).x / 120));
            // Wrapping must be back on before the run is drawn below.
            run.wrap = true;
            EXPECT_GE(expected, 3);
            if (lines == expected + 1) expected = lines;
        }
        EXPECT_EQ(lines, expected) << c.what << " height " << size.y;
        if (c.wrap) {
            EXPECT_LE(size.x, 120) << c.what;
        }
        DrawRun(run);
        const Ink ink = InkOf();
        if (c.wrap) {
            EXPECT_LE(ink.maxX, 10 + 120) << c.what;
        }
    }
}

TEST_F(TextDrawing, VietnameseDiacriticsAreCoveredAndDrawnAboveAndBelow) {
    const char* text = "Tiếng Việt: ắ ằ ẳ ẵ ặ ố ồ ổ ỗ ộ ừ ữ ự ơ đ Đ";
    // SDL_ttf counts its initialisations, so this pair with TTF_Quit does not shut the library
    // down for other users of it. The font is opened directly because glyph coverage is asked of
    // the font file, not of the renderer.
    TTF_Init();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
    ASSERT_NE(font, nullptr);
    for (uint32_t cp : CodePoints(text))
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << std::hex << cp;
    TTF_CloseFont(font);
    TTF_Quit();

    DrawRun(Run("e", {100, 200, 100, 100}, 48));
    const Ink plain = InkOf();
    // Same box and size as the plain letter, so the extra extent upward and downward comes from
    // the two marks.
    DrawRun(Run("ệ", {100, 200, 100, 100}, 48));
    const Ink marked = InkOf();
    ASSERT_TRUE(plain.any() && marked.any());
    EXPECT_GT(marked.maxY, plain.maxY + 4) << "circumflex above";
    EXPECT_LT(marked.minY, plain.minY - 4) << "dot below";
}

TEST_F(TextDrawing, LaidOutTextIsReusedUntilItChanges) {
    TextRun run = Run("Score 100", {10, 10, 200, 50});
    for (int i = 0; i < 5; ++i) {
        run.color = {1, 1, 0, float(i + 1) / 5};  // a fade changes only the alpha
        DrawRun(run);
    }
    // Five draws with alpha from 0.2 to 1 share one layout, so alpha cannot be part of what
    // decides reuse.
    EXPECT_EQ(device->text().layouts(), 1);
    struct Change {
        const char* what;
        void (*apply)(TextRun&);
    };
    // The changes pile up on the same run, so each must differ from the state left by the one
    // before. The colour case keeps alpha at 1, the value the fade ended on, and so tests the
    // colour channels alone.
    const Change changes[] = {
        {"text", [](TextRun& r) { r.text = "Score 200"; }},
        {"colour",
         [](TextRun& r) {
             r.color = {0, 1, 1, 1};
         }},
        {"size", [](TextRun& r) { r.fontSize = 20; }},
        {"box width", [](TextRun& r) { r.box.width = 100; }},
        {"alignment", [](TextRun& r) { r.hAlign = HAlign::Right; }},
    };
    int expected = 1;
    for (const Change& c : changes) {
        c.apply(run);
        DrawRun(run);
        // The second draw must not add a layout: the changed run is laid out once and then reused.
        DrawRun(run);
        EXPECT_EQ(device->text().layouts(), ++expected) << c.what;
    }
    run.box.x += 50;  // moving the box reuses the layout
    run.box.y += 50;
    DrawRun(run);
    EXPECT_EQ(device->text().layouts(), expected);
}

TEST_F(TextDrawing, AMissingFontIsReportedAndItsBoxOutlined) {
    LogCapture log;
    TextRun run = Run("hello", {50, 50, 100, 40});
    run.font = "NoSuchFontAnywhere";
    DrawRun(run);
    // Drawn again to show that the error is logged once, not on every frame.
    DrawRun(run);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("NoSuchFontAnywhere"));
    // The box spans y 50 to 90 and starts at x 50, so this point lies on its left edge, away from
    // the corners.
    EXPECT_TRUE(Near(Pixel(50, 70), {255, 0, 255, 255})) << Pixel(50, 70);
}

TEST_F(TextDrawing, ADamagedFontIsNamedAsDamagedNotAsMissing) {
    const std::filesystem::path fonts = std::filesystem::path(ResourceFiles::Root()) / "Fonts";
    std::filesystem::create_directories(fonts);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // font is first asked for.
    std::ofstream(fonts / "Broken.ttf", std::ios::binary) << "not a font";
    LogCapture log;
    TextRun run = Run("hello", {50, 50, 100, 40});
    run.font = "Broken";
    DrawRun(run);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Font \"Broken\" cannot be read from")) << log.Lines()[0].message;
    EXPECT_FALSE(log.Contains("not found"));
}

// Sizes and lengths no screen shows are bounded, not laid out or rasterised as asked.
TEST_F(TextDrawing, OversizedFontsAndTextsAreBounded) {
    LogCapture log;
    // These sizes have no pixel check: the draws must come back, and the error count at the end
    // shows that they log no error.
    for (const float size : {1e30f, -1e30f, std::nanf("")})
        DrawRun(Run("big", {10, 10, 200, 100}, size));
    // With no spaces in it, the wrapped draw has to break between letters throughout.
    const std::string huge(1'000'000, 'w');
    TextRun wrapped = Run(huge, {10, 10, 100, 100}, 12);
    wrapped.wrap = true;
    DrawRun(wrapped);
    TextRun oneLine = Run(huge, {10, 10, 100, 100}, 12);
    oneLine.wrap = false;
    DrawRun(oneLine);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the long text is said once";
    EXPECT_TRUE(log.Contains("A text of 1000000 bytes is drawn only to its first 16384"));
}

TEST_F(TextDrawing, WorldTextFollowsItsObjectAndTheCamera) {
    // The expected centre, x 135 and y 140, puts the world origin at (135, 240): one unit down is
    // 100 pixels lower.
    GameObject* o = Object("label", {0, -1});
    auto* text = o->AddComponent<TextRenderer>();
    text->SetText("HH");
    text->SetFontSize(0.5f);  // 50 px at 100 px per unit
    text->SetColor({1, 1, 0, 1});
    Draw();
    const Ink ink = InkOf();
    ASSERT_TRUE(ink.any());
    EXPECT_NEAR(ink.cx(), 135, 3);
    EXPECT_NEAR(ink.cy(), 140, 6);
    const int capHeight = ink.maxY - ink.minY;
    EXPECT_GT(capHeight, 30);
    EXPECT_LT(capHeight, 45);
    EXPECT_TRUE(Find([](Rgba p) { return p.r > 200 && p.g > 200 && p.b < 60; }).any())
        << "drawn in its colour";

    o->transform().SetLocalScale({2, 2, 1});
    Draw();
    // Doubling the object's scale doubles the ink height, for example 36 to 72. The slack covers
    // rounding at the glyph edges.
    EXPECT_NEAR(InkOf().maxY - InkOf().minY, capHeight * 2, 4);
}
