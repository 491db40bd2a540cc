/*
 * Draws real frames with SDL's software renderer and compares single pixels, read back from the
 * surface, with known colours. The fixture supplies the surface, device, world, camera and
 * plain-coloured sprites; a test places objects, calls Draw and samples points worked out by hand,
 * mostly from 100 pixels per world unit. Later tests put UI canvases on the same screen and feed
 * pointer and key input. Others ask the sprite cache directly for textures and count its
 * rasterisations. Drawing must be flushed before pixels are read: Draw does so itself, and tests
 * that call the device directly do it by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace Engine;
using namespace RenderTesting;

namespace {

// Paths are relative to the resources root and have no extension. The default size of 1 x 1 unit
// is 100 pixels square in the standard view.
SpriteRenderer* AddSprite(GameObject* o, const char* path, Vec2 size = {1, 1}) {
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetSprite(path);
    s->SetSize(size);
    return s;
}

}  // namespace

// The view is 270 x 480 pixels, 100 per world unit, centred on the origin: world (0, 0) is
// pixel (135, 240).
TEST_F(RenderTest, SpritesLandWhereTheCameraPutsThem) {
    AddSprite(Object("a", {0, 0}), "Sprites/red");
    AddSprite(Object("b", {-0.85f, 1.9f}), "Sprites/green", {0.5f, 0.5f});
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kRed)) << Pixel(135, 240);
    // The square reaches 50 px from its centre: 45 is in, 55 is out.
    EXPECT_TRUE(Near(Pixel(135 + 45, 240 - 45), kRed)) << "inside the 100 px square";
    EXPECT_TRUE(Near(Pixel(135 + 55, 240), kBlack)) << "outside it";
    EXPECT_TRUE(Near(Pixel(50, 430), kGreen)) << Pixel(50, 430);

    camera->transform().SetPosition({1, 0, -10});
    Draw();
    EXPECT_TRUE(Near(Pixel(35, 240), kRed)) << "the camera moved right, the scene left";
    EXPECT_TRUE(Near(Pixel(135, 240), kBlack));
}

TEST_F(RenderTest, ACameraDrawingIntoPartOfTheScreenKeepsItsHeightAndConvertsThroughIt) {
    AddSprite(Object("a", {0, 0}), "Sprites/red");
    // The lower 3/4 of the screen: 360 px for the camera's 4.8 units, 75 px per unit.
    camera->rect = {0, 0, 1, 0.75f};
    Draw();
    // The smaller view is 360 px high from the bottom, so its centre lies at y = 180, and the
    // sprite now reaches 37.5 px to each side: 35 is in, 41 is out.
    EXPECT_TRUE(Near(Pixel(135, 180), kRed)) << Pixel(135, 180);
    EXPECT_TRUE(Near(Pixel(135 + 35, 180), kRed)) << "75 px wide now";
    EXPECT_TRUE(Near(Pixel(135 + 41, 180), kBlack)) << Pixel(135 + 41, 180);
    // World (1, 2) lies 75 px right of and 150 px above the view's centre. The way back has to use
    // the same camera rectangle to return the starting point.
    const Vec2 screen = View::WorldToScreen({1, 2, 0});
    EXPECT_NEAR(screen.x, 135 + 75, 1e-3);
    EXPECT_NEAR(screen.y, 180 + 150, 1e-3);
    const Vec3 back = View::ScreenToWorld(screen);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 2, 1e-4);
    // The height stays 4.8 units, so the width follows the view's shape: 4.8 * 270 / 360 = 3.6.
    EXPECT_NEAR(camera->visibleWidth(), 4.8f * 270 / 360, 1e-4);
    camera->rect = {0, 0, 1, 1};
}

TEST_F(RenderTest, LayerThenOrderThenEnablingDecideWhatIsOnTop) {
    SpriteRenderer* red = AddSprite(Object("red", {0, 0}), "Sprites/red");
    SpriteRenderer* green = AddSprite(Object("green", {0, 0}), "Sprites/green");
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kGreen)) << "equal keys: enabled later draws later";

    red->SetSortingOrder(1);
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kRed));

    // Order counts only within a layer, so -50 does not push green below red once its layer is
    // later.
    green->SetSortingOrder(-50);
    green->SetSortingLayer("Foreground");
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kGreen)) << "a later layer beats any order";

    green->gameObject().SetActive(false);
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kRed)) << "inactive objects are not drawn";
    green->gameObject().SetActive(true);
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kGreen)) << "and come back in their place";

    LogCapture log;
    red->SetSortingLayer("NoSuchLayer");
    EXPECT_EQ(red->sortingLayer(), 0);
    EXPECT_TRUE(log.Contains("NoSuchLayer"));
}

TEST_F(RenderTest, DrawablesComingAndGoingByTheHundredKeepTheOrderOfTheRest) {
    // Pooled sprites switch on and off between draws (a headless run never draws at all).
    SpriteRenderer* red = AddSprite(Object("red", {0, 0}), "Sprites/red");
    std::vector<GameObject*> churn;
    // Placed at (2, 2), outside the view's half width of 1.35 units, so these cannot cover the
    // sampled pixel.
    for (int i = 0; i < 300; ++i)
        churn.push_back(&AddSprite(Object("churn", {2, 2}), "Sprites/red")->gameObject());
    SpriteRenderer* green = AddSprite(Object("green", {0, 0}), "Sprites/green");
    for (GameObject* o : churn)
        o->SetActive(false);
    red->gameObject().SetActive(false);
    red->gameObject().SetActive(true);  // now enabled after green
    // 302 sprites exist, but only red and green are enabled; the count is right before anything
    // has been drawn.
    EXPECT_EQ(world->System<Renderer>().drawableCount(), 2u);
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kRed)) << "equal keys: the later enabled is on top";
    green->gameObject().SetActive(false);
    green->gameObject().SetActive(true);
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kGreen));
    red->gameObject().SetActive(false);
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kGreen)) << "removing one takes that one, not another";
    EXPECT_EQ(world->System<Renderer>().drawableCount(), 1u);
}

TEST_F(RenderTest, ColourAlphaFlipsAndRotation) {
    SpriteRenderer* tint = AddSprite(Object("tint", {-0.7f, 1.5f}), "Sprites/white");
    tint->SetColor({0, 0, 1, 1});
    SpriteRenderer* half = AddSprite(Object("half", {0.7f, 1.5f}), "Sprites/white");
    // White at half alpha over the black background comes out near 128.
    half->SetColor({1, 1, 1, 0.5f});
    // Halves sprites 1 x 0.5 units: green on the left, blue on the right, as authored.
    struct Case {
        const char* what;
        Vec2 at;
        bool flipX;
        Vec3 scale;
        float rotation;
        Rgba left;
    };
    // flipX or a negative x scale mirrors the picture, and both together restore it. Rotation is
    // anticlockwise, so at 90 degrees the left half points down.
    const Case cases[] = {
        {"as authored", {-0.7f, 0}, false, {1, 1, 1}, 0, kGreen},
        {"flipX", {0.7f, 0}, true, {1, 1, 1}, 0, kBlue},
        {"negative scale flips", {-0.7f, -1}, false, {-1, 1, 1}, 0, kBlue},
        {"both cancel out", {0.7f, -1}, true, {-1, 1, 1}, 0, kGreen},
        {"half a turn", {-0.7f, -2}, false, {1, 1, 1}, 180, kBlue},
        {"a quarter turn puts the left at the bottom", {0.7f, -2}, false, {1, 1, 1}, 90, kGreen},
    };
    for (const Case& c : cases) {
        GameObject* o = Object(c.what, c.at);
        o->transform().SetLocalScale(c.scale);
        o->transform().SetRotation(c.rotation);
        AddSprite(o, "Sprites/halves", {1, 0.5f})->SetFlipX(c.flipX);
    }
    Draw();
    EXPECT_TRUE(Near(Pixel(65, 390), kBlue)) << Pixel(65, 390);
    const Rgba grey = Pixel(205, 390);
    EXPECT_TRUE(Near(grey, {128, 128, 128, 255}, 3)) << grey;
    for (const Case& c : cases) {
        const int x = int(135 + c.at.x * 100), y = int(240 + c.at.y * 100);
        // For the quarter turn the sprite's left half lies below its centre.
        const bool upright = c.rotation != 90;
        // Each half is 50 px wide, so 25 px from the centre is the middle of a half. The two
        // samples must differ, which rules out one colour having been stretched over the whole
        // sprite.
        const Rgba left = upright ? Pixel(x - 25, y) : Pixel(x, y - 25);
        const Rgba right = upright ? Pixel(x + 25, y) : Pixel(x, y + 25);
        const Rgba other = Near(c.left, kGreen) ? kBlue : kGreen;
        EXPECT_TRUE(Near(left, c.left)) << c.what << ": " << left;
        EXPECT_TRUE(Near(right, other)) << c.what << ": " << right;
    }
}

TEST_F(RenderTest, TranslucentFillsBlendTheSameSmallOrLarge) {
    struct Case {
        const char* what;
        Rect rect;
        Color color;
        Rgba expected;  // over red
    };
    // Over red (255, 0, 0), half blue leaves 128 red and adds 128 blue; a quarter green leaves 255
    // * 0.75 = 191 red and adds 64 green.
    const Case cases[] = {
        {"small", {10, 10, 40, 40}, {0, 0, 1, 0.5f}, {128, 0, 128, 255}},
        {"large", {0, 100, 270, 300}, {0, 0, 1, 0.5f}, {128, 0, 128, 255}},
        {"large, faint", {0, 100, 270, 300}, {0, 1, 0, 0.25f}, {191, 64, 0, 255}},
        {"opaque", {0, 100, 270, 300}, {0, 1, 0, 1}, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        device->BeginFrame({1, 0, 0, 1});
        device->FillRect(c.rect, c.color);
        // SDL batches draw calls; the flush puts them on the surface before Pixel reads it.
        SDL_RenderFlush(sdl);
        const int x = int(c.rect.x + c.rect.width / 2), y = int(c.rect.y + c.rect.height / 2);
        EXPECT_TRUE(Near(Pixel(x, y), c.expected, 3)) << c.what << ": " << Pixel(x, y);
        // Two pixels above the top edge the background shows, two pixels below it the fill: the
        // rectangle's edge is checked as well as its colour.
        EXPECT_TRUE(Near(Pixel(x, int(c.rect.y + c.rect.height) + 2), kRed)) << c.what;
        EXPECT_TRUE(Near(Pixel(x, int(c.rect.y + c.rect.height) - 2), c.expected, 3)) << c.what;
    }
}

TEST_F(RenderTest, AnyOutputSizeAndALetterboxedViewShowTheSameWorld) {
    AddSprite(Object("a", {1, 2}), "Sprites/red", {0.4f, 0.4f});
    struct Case {
        int outW, outH;
        int viewX, viewY, viewW, viewH;
    };
    // A larger output (high DPI), and a wide window with the portrait view in the middle.
    const Case cases[] = {{540, 960, 0, 0, 540, 960}, {800, 480, 265, 0, 270, 480}};
    for (const Case& c : cases) {
        // Opening again replaces surface and device but keeps the world and camera. It also sets
        // the camera's size from the new height (960 / 200 = 4.8) and the screen to the whole
        // output, so the three settings below have to come after it.
        Open(c.outW, c.outH);
        camera->orthographicSize = 2.4f;  // the same 4.8 units high in every view
        device->SetView(c.viewX, c.viewY, c.viewW, c.viewH);
        Screen::Set(c.viewW, c.viewH, 96);
        Draw({0.2f, 0.2f, 0.2f, 1});
        // World (1, 2) is at 10/27 right of the centre and 5/24 above it in any view.
        const float ppu = float(c.viewH) / 4.8f;
        // The two cases sample (270 + 200, 480 + 400) = (470, 880) at 200 px per unit and (265 +
        // 135 + 100, 240 + 200) = (500, 440) at 100.
        const int x = c.viewX + int(c.viewW * 0.5f + 1 * ppu);
        // viewY counts from the top while Pixel counts from the bottom, so the margin under the
        // view is what remains of the height.
        const int y = (c.outH - c.viewY - c.viewH) + int(c.viewH * 0.5f + 2 * ppu);
        EXPECT_TRUE(Near(Pixel(x, y), kRed)) << c.outW << "x" << c.outH << ": " << Pixel(x, y);
        // The sprite reaches 0.2 units from its centre, so 0.3 shows the background: 0.2 * 255 =
        // 51.
        EXPECT_TRUE(Near(Pixel(x + int(0.3f * ppu), y), {51, 51, 51, 255}))
            << c.outW << "x" << c.outH << ": " << Pixel(x + int(0.3f * ppu), y);
        if (c.viewX > 0) {
            EXPECT_TRUE(Near(Pixel(c.viewX / 2, c.outH / 2), kBlack)) << "letterbox bar";
            EXPECT_TRUE(Near(Pixel(c.viewX + 2, c.outH / 2), {51, 51, 51, 255})) << "view";
        }
    }
}

TEST_F(RenderTest, SpritesAreRasterisedAtTheirDrawnSizeAndSteppedWhileTheSizeChanges) {
    SpriteCache& cache = device->sprites();
    SpriteAsset* asset = cache.Asset("Sprites/halves");  // 20 x 10
    EXPECT_FALSE(asset->missing);
    EXPECT_EQ(asset->naturalSize, (Vec2{20, 10}));

    // The last argument is the frame number, by which the cache tells a size that is still
    // changing from one that has settled, and knows when a texture was last used.
    const Texture a = cache.TextureFor(*asset, {100, 50}, 1);
    EXPECT_EQ(a.width, 100) << "to the pixel";
    EXPECT_EQ(a.height, 50);
    EXPECT_EQ(cache.TextureFor(*asset, {100.4f, 49.6f}, 2).texture, a.texture);
    EXPECT_EQ(cache.rasterisations(), 1);
    const Texture b = cache.TextureFor(*asset, {103, 80}, 3);
    EXPECT_NE(b.texture, a.texture);
    EXPECT_GE(b.width, 103) << "a stretched draw gets enough pixels both ways";
    EXPECT_GE(b.height, 80);
    EXPECT_EQ(cache.rasterisations(), 2);

    // A scale tween: a new size every frame for a second.
    long frame = 10;
    // 60 widths, one per frame. A texture may be up to half again as wide as the draw, which lets
    // one raster serve several widths.
    for (int w = 120; w < 180; ++w, ++frame) {
        const Texture t = cache.TextureFor(*asset, {float(w), w / 2.0f}, frame);
        EXPECT_GE(t.width + 1, w);
        EXPECT_LE(t.width, w * 1.5f + 1);
    }
    EXPECT_LE(cache.rasterisations(), 2 + 4 + 8) << "steps, not one per frame";
    // Settled: once it has stayed put, it is drawn from a texture of its own size again.
    frame += 40;
    // The width was last 179 on frame 69; by frame 110 it counts as settled and gets a texture of
    // exactly that width.
    EXPECT_EQ(cache.TextureFor(*asset, {179, 89.5f}, frame).width, 179);

    // The texture was last used on frame 110. At an age of exactly 600 frames it is kept, at 601
    // it goes, and the byte count returns to zero with it.
    cache.Trim(frame + 600, 600);
    EXPECT_EQ(asset->sizes.size(), 1u) << "only the one used last survives";
    cache.Trim(frame + 601, 600);
    EXPECT_TRUE(asset->sizes.empty());
    EXPECT_EQ(cache.textureBytes(), 0u);
}

TEST_F(RenderTest, ASpriteStretchedOutOfItsAspectIsRasterisedOnceHoweverLongItIsDrawn) {
    // A backdrop filling a screen of another shape than its own, frame after frame.
    SpriteCache& cache = device->sprites();
    SpriteAsset* asset = cache.Asset("Sprites/halves");  // 20 x 10
    // The picture is 2:1 and the draw is not. The rule that re-rasterises a settled size must see
    // that this texture already fits, or it would make a new one as the frames go by.
    const Texture first = cache.TextureFor(*asset, {103, 80}, 1);
    for (long frame = 2; frame < 200; ++frame)
        EXPECT_EQ(cache.TextureFor(*asset, {103, 80}, frame).texture, first.texture);
    EXPECT_EQ(cache.rasterisations(), 1);
    EXPECT_EQ(asset->sizes.size(), 1u);
}

TEST_F(RenderTest, DeferredSpritesAreNotedOnceThenRasterisedTogetherAndFoundAfterwards) {
    SpriteCache& cache = device->sprites();
    SpriteAsset* halves = cache.Asset("Sprites/halves");  // 20 x 10
    SpriteAsset* red = cache.Asset("Sprites/red");        // 10 x 10
    cache.SetDeferring(true);
    // Both passes ask for the same three sizes: 6 requests, 3 notes. While deferring, a request
    // rasterises nothing.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(cache.TextureFor(*halves, {100, 50}, 1).width, 8) << "the placeholder";
        cache.TextureFor(*halves, {40, 20}, 1);
        cache.TextureFor(*red, {30, 30}, 1);
    }
    cache.SetDeferring(false);
    EXPECT_EQ(cache.rasterisations(), 0);
    EXPECT_EQ(cache.deferredCount(), 3u) << "each size once";
    EXPECT_EQ(cache.RasteriseDeferred(3, 2), 3);
    EXPECT_EQ(cache.deferredCount(), 0u);
    // With deferring off, the same sizes are found ready; asking for another size here would
    // rasterise and spoil the count below.
    EXPECT_EQ(cache.TextureFor(*halves, {100, 50}, 2).width, 100);
    EXPECT_EQ(cache.TextureFor(*halves, {40, 20}, 2).height, 20);
    const Texture square = cache.TextureFor(*red, {30, 30}, 2);
    EXPECT_EQ(square.width, 30);
    EXPECT_EQ(cache.rasterisations(), 3) << "found, not rasterised again";
    // What the threads made draws like any other texture.
    EXPECT_EQ(square.pixels ? static_cast<Uint32*>(square.pixels->pixels)[0] : 0u, 0xFFFF0000u);
}

TEST_F(RenderTest, QuantisedSizesAreSmallStepsUpward) {
    int previous = SpriteCache::QuantisedSide(1);
    EXPECT_EQ(previous, 8);
    // Sides grow by 3% a step. For 100 the result must lie between 100 and 111, and it must not
    // fall below the previous one, so a growing sprite does not step to a smaller texture. Very
    // small sides are held at 8 and huge ones at 4096.
    for (float side = 1; side < 3000; side *= 1.03f) {
        const int q = SpriteCache::QuantisedSide(side);
        EXPECT_GE(q, int(side)) << side;
        EXPECT_LE(q, std::max(8.0f, side * 1.1f) + 1) << side;
        EXPECT_GE(q, previous);
        previous = q;
    }
    EXPECT_EQ(SpriteCache::QuantisedSide(1e9f), 4096);
}

TEST_F(RenderTest, AMissingSpriteIsReportedOnceAndDrawnAsAChecker) {
    LogCapture log;
    AddSprite(Object("a", {0, 0}), "Sprites/nothing_here");
    // Two objects and two draws use the missing name four times, yet one error is allowed.
    AddSprite(Object("b", {0, 0}), "Sprites/nothing_here");
    Draw();
    Draw();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Sprites/nothing_here"));
    bool magenta = false, black = false;
    // The square spans x = 85 to 185. Both colours must turn up along the row, because a single
    // sample shows only one cell of the checker.
    for (int x = 90; x < 180; x += 5) {
        magenta |= Near(Pixel(x, 240), {255, 0, 255, 255});
        black |= Near(Pixel(x, 240), kBlack);
    }
    EXPECT_TRUE(magenta && black);
}

// Sprite files a hostile or broken build may hold: each is one error naming it and the checker,
// never a crash or an unbounded raster.
TEST_F(RenderTest, BadSpriteFilesAreOneErrorAndTheCheckerAndNoRasterIsUnbounded) {
    const std::filesystem::path dir = std::filesystem::path(ResourceFiles::Root()) / "Sprites";
    auto put = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    std::string hugePng = "\x89PNG\r\n\x1a\n";
    // The explicit length is needed: the bytes contain zeros, at which a plain C string would end.
    // The header announces 100000 x 100000 but no pixels follow, so the refusal has to come from
    // the header alone.
    hugePng.append("\0\0\0\x0dIHDR", 8);
    hugePng.append("\0\x01\x86\xa0\0\x01\x86\xa0", 8);
    hugePng += std::string(20, '\0');
    put("empty.svg", "");
    put("huge.png", hugePng);
    put("text.png", "not an image at all");
    // Without width, height or viewBox there is no natural size; the shape is far larger than the
    // side allowed for a raster, and still it has to draw at the object's size.
    put("unsized.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"100000\" height=\"50000\" "
        "fill=\"#ff0000\"/></svg>");
    struct Case {
        const char* path;
        std::string error;  // empty: it draws
    };
    const Case cases[] = {
        {"Sprites/empty", "Sprite \"Sprites/empty\" is an empty file"},
        {"Sprites/huge", "is 100000x100000 pixels, more than the 4096 a side allowed"},
        {"Sprites/text", "Sprite \"Sprites/text\" is not a PNG"},
        {"Sprites/unsized", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so the count of one error covers this file only.
        LogCapture log;
        GameObject* o = Object(c.path, {0, 0});
        AddSprite(o, c.path, {2, 1});
        Draw();
        Draw();
        if (c.error.empty()) {
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
            EXPECT_TRUE(Near(Pixel(135, 240), kRed)) << "its shape, at its drawn size";
        } else {
            ASSERT_EQ(log.Count(LogLevel::Error), 1) << "said once";
            EXPECT_TRUE(log.Contains(c.error)) << log.Lines()[0].message;
            EXPECT_TRUE(Near(Pixel(135, 240), {255, 0, 255, 255}) || Near(Pixel(135, 240), kBlack));
        }
        // 64 MiB. A 100000 x 100000 image at four bytes a pixel would need about 40 GB.
        EXPECT_LT(device->sprites().textureBytes(), std::size_t(64) << 20);
        // The object is destroyed and a frame run before the next case, which draws at the same
        // place.
        world->Destroy(o);
        world->Frame(0.02f);
    }
}

TEST_F(RenderTest, TiledTextureRepeatsAndScrollsWithItsOffset) {
    GameObject* o = Object("backdrop", {0, 0});
    auto* mesh = o->AddComponent<MeshRenderer>();
    mesh->SetSize({2.7f, 4.8f});                       // the whole view
    mesh->material().mainTexture = "Sprites/stripes";  // white over black
    auto bands = [&] {
        // Colour at the middle of each eighth of the height, bottom first: 'w' or 'k'.
        std::string s;
        for (int i = 0; i < 8; ++i) {
            // Rows 30, 90 and so on to 450 are the middles of eight bands of 60 px. Red, the
            // background, would show as '?'.
            const Rgba p = Pixel(135, 30 + 60 * i);
            s += Near(p, kWhite) ? 'w' : Near(p, kBlack) ? 'k' : '?';
        }
        return s;
    };
    Draw({1, 0, 0, 1});
    EXPECT_EQ(bands(), "kkkkwwww");
    mesh->material().mainTextureOffset.y = 0.5f;
    Draw({1, 0, 0, 1});
    EXPECT_EQ(bands(), "wwwwkkkk") << "half a tile down";
    mesh->material().mainTextureOffset.y = 0.25f + 1000.0f;
    Draw({1, 0, 0, 1});
    EXPECT_EQ(bands(), "kkwwwwkk") << "a quarter down, whole tiles do not matter";
    mesh->material().mainTextureOffset.y = 0;
    mesh->material().mainTextureScale = {1, 2};
    Draw({1, 0, 0, 1});
    EXPECT_EQ(bands(), "kkwwkkww");
    // Neighbouring tiles meet without a gap, even when a tile is a hair under a whole pixel.
    mesh->SetSize({std::nextafter(2.7f, 0.0f), 4.8f});
    mesh->material().mainTextureScale = {2, 1};
    Draw({1, 0, 0, 1});
    for (int x : {0, 134, 135, 269})
        EXPECT_FALSE(Near(Pixel(x, 300), kRed)) << "gap at column " << x;
    // Across, too, when the tile is in another aspect than the picture: halves are green on
    // the left, blue on the right, so two tiles across make four bands.
    mesh->SetSize({2.7f, 4.8f});
    mesh->material().mainTexture = "Sprites/halves";
    mesh->material().mainTextureScale = {2, 1};
    Draw({1, 0, 0, 1});
    std::string across;
    for (int i = 0; i < 8; ++i) {
        const Rgba p = Pixel(17 + 34 * i, 240);
        across += Near(p, kGreen) ? 'g' : Near(p, kBlue) ? 'b' : '?';
    }
    EXPECT_EQ(across, "ggbbggbb");
    mesh->material().mainTexture = "Sprites/stripes";
    mesh->material().mainTextureScale = {1, 1};
    // The tiles stay inside the quad.
    mesh->SetSize({1, 1});
    Draw({1, 0, 0, 1});
    EXPECT_TRUE(Near(Pixel(135, 100), kRed));
    EXPECT_TRUE(Near(Pixel(135, 200), kBlack));
}

TEST_F(RenderTest, ParticlesDrawAtTheirPositionsInTheirColourAndBlend) {
    AddSprite(Object("under", {-0.5f, 1}), "Sprites/red");
    auto sparks = [&](Vec2 at, BlendMode blend) {
        // Created inactive so the settings are in place when activation fires the time-0 burst.
        // The particles are therefore there to draw without a world frame.
        GameObject* o = world->CreateObject("sparks", nullptr, false);
        o->transform().SetPosition(at);
        auto* ps = o->AddComponent<ParticleSystem>();
        ParticleSettings& s = ps->settings();
        s.sprite = "Sprites/white";
        s.rateOverTime = 0;
        s.bursts = {{0, 3}};
        s.startSpeed = 0;
        s.startSize = 0.3f;
        s.startColor = {0, 1, 0, 1};
        s.blend = blend;
        // Draws after the red sprite, which additive blending needs under it to turn yellow.
        ps->SetSortingOrder(1);
        o->SetActive(true);
        return ps;
    };
    sparks({0.5f, -1}, BlendMode::Alpha);
    sparks({-0.5f, 1}, BlendMode::Additive);
    Draw();
    EXPECT_TRUE(Near(Pixel(185, 140), kGreen)) << Pixel(185, 140);
    EXPECT_TRUE(Near(Pixel(185 + 20, 140), kBlack)) << "0.3 units across";
    EXPECT_TRUE(Near(Pixel(85, 340), {255, 255, 0, 255})) << "green added to red";
    EXPECT_TRUE(Near(Pixel(85 + 30, 340), kRed));
}

// Every sprite the game ships must rasterise to something visible: the rasteriser silently
// draws nothing for what it does not support.
TEST_F(RenderTest, EveryCommittedSpriteDrawsSomething) {
    namespace fs = std::filesystem;
    ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES);
    const fs::path root = fs::path(VELMORA_SOURCE_RESOURCES) / "Sprites";
    int checked = 0;
    LogCapture log;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".svg") continue;
        std::string path = fs::relative(entry.path(), VELMORA_SOURCE_RESOURCES).string();
        path.resize(path.size() - 4);
        device->BeginFrame({0, 0, 0, 1});
        SpriteDraw d;
        d.center = {135, 240};
        d.size = {200, 200};
        device->DrawSprite(path, d);
        SDL_RenderFlush(sdl);
        int lit = 0;
        // Samples 50 x 50 points over the 200 px square. More than 100 of the 2500 must differ
        // from black, and a tolerance of 2 lets even dark shapes count.
        for (int y = 140; y < 340; y += 4) {
            for (int x = 35; x < 235; x += 4)
                lit += Near(Pixel(x, y), kBlack, 2) ? 0 : 1;
        }
        EXPECT_GT(lit, 100) << path << " draws (almost) nothing";
        ++checked;
    }
    // Guards against a wrong or empty folder, with which the loop would pass without drawing
    // anything.
    EXPECT_GE(checked, 5);
    // The checker for a sprite that cannot be loaded would count as lit, so errors are ruled out
    // separately.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(SvgSize, FromWidthAndHeightOrTheViewBox) {
    struct Case {
        const char* doc;
        Vec2 size;
    };
    // width and height win over the viewBox, with or without a px suffix; percentages give no size
    // of their own, so the viewBox decides. stroke-width must not be taken for width. With
    // neither, the size is zero.
    const Case cases[] = {
        {"<svg width=\"64\" height=\"32\">", {64, 32}},
        {"<svg width='64px' height='32px' viewBox='0 0 8 4'>", {64, 32}},
        {"<?xml version=\"1.0\"?>\n<svg\n viewBox=\"0 0 20 10\">", {20, 10}},
        {"<svg viewBox=\"0,0,20,10\" stroke-width=\"3\">", {20, 10}},
        {"<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 5 7\">", {5, 7}},
        {"<svg>", {0, 0}},
        {"not svg at all", {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SvgNaturalSize(c.doc), c.size) << c.doc;
}

namespace {
// UI built by hand on the fixture's 270x480 screen: canvas units are four screen pixels
// (1080x1920 reference, matched on width).
GameObject* UiCanvas(World& world, const char* name, int order) {
    GameObject* o = world.CreateObject(name);
    o->AddComponent<RectTransform>();
    o->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0);
    o->AddComponent<Canvas>()->SetSortingOrder(order);
    return o;
}
// A centred box at `position` canvas units from the parent's centre.
GameObject* UiBox(World& world, GameObject* parent, const char* name, Vec2 position, Vec2 size) {
    GameObject* o = world.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    // With both anchors on the same point the size delta is the box's whole size, not an addition
    // to the parent's.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return o;
}
Image* UiImage(World& world, GameObject* parent, const char* name, Vec2 position, Vec2 size,
               Color color, const char* sprite = "") {
    auto* image = UiBox(world, parent, name, position, size)->AddComponent<Image>();
    image->SetColor(color);
    image->SetSprite(sprite);
    return image;
}
}  // namespace

TEST_F(RenderTest, UiDrawsOverTheWorldInCanvasOrderInsideItsMasks) {
    AddSprite(Object("world", {0, 0}), "Sprites/red");  // 100 px square in the middle
    // Enabled first but sorted above the other canvas.
    GameObject* top = UiCanvas(*world, "Top", 5);
    // Centre at (135 - 75, 240 + 150) = (60, 390), the same as the icon's; 80 units are 20 px, the
    // icon's 160 are 40.
    UiImage(*world, top, "Cover", {-300, 600}, {80, 80}, {1, 1, 1, 1});
    GameObject* canvas = UiCanvas(*world, "Main", 0);
    UiImage(*world, canvas, "Panel", {0, 0}, {200, 200}, {0, 0, 1, 1});  // a plain rectangle
    UiImage(*world, canvas, "Icon", {-300, 600}, {160, 160}, {1, 1, 1, 1}, "Sprites/green");
    GameObject* mask = UiBox(*world, canvas, "Mask", {300, -600}, {200, 200});
    mask->AddComponent<RectMask>();
    // 400 units are 100 px, x = 160 to 260 unclipped. Samples at 170 and 250 are inside the bar
    // but outside the mask, so black there shows the clipping.
    UiImage(*world, mask, "Wide", {0, 0}, {400, 100}, {1, 1, 0, 1});
    auto* label = UiBox(*world, canvas, "Label", {0, -400}, {800, 160})->AddComponent<Text>();
    label->SetText("Xin chào, phi công!");
    label->SetFontSize(64);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor({1, 1, 1, 1});
    world->Frame(1.0f / 60);
    Draw();

    EXPECT_TRUE(Near(Pixel(135, 240), kBlue))
        << Pixel(135, 240);                                       // the panel over the world sprite
    EXPECT_TRUE(Near(Pixel(100, 240), kRed)) << Pixel(100, 240);  // the world around it
    // Icon at (60, 390), 40 px; the top canvas's 20 px cover over its middle.
    EXPECT_TRUE(Near(Pixel(60, 390), kWhite)) << Pixel(60, 390);
    EXPECT_TRUE(Near(Pixel(75, 390), kGreen)) << Pixel(75, 390);
    // The mask (185..235 x 65..115) cuts the 100 px wide bar centred on x = 210.
    EXPECT_TRUE(Near(Pixel(200, 90), (Rgba{255, 255, 0, 255}))) << Pixel(200, 90);
    EXPECT_TRUE(Near(Pixel(170, 90), kBlack)) << Pixel(170, 90);
    EXPECT_TRUE(Near(Pixel(250, 90), kBlack)) << Pixel(250, 90);
    // The text: bright pixels inside its rectangle (35..235 x 120..160), none in the strips
    // just outside it.
    int inside = 0, outside = 0;
    for (int y = 110; y < 170; ++y) {
        for (int x = 20; x < 250; ++x) {
            const Rgba p = Pixel(x, y);
            if (p.r + p.g + p.b < 300) continue;
            const bool in = x >= 35 && x < 235 && y >= 120 && y < 160;
            (in ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    // Hiding the canvas takes all of it off the screen.
    canvas->SetActive(false);
    top->SetActive(false);
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kRed)) << Pixel(135, 240);
    EXPECT_TRUE(Near(Pixel(60, 390), kBlack)) << Pixel(60, 390);
}

TEST_F(RenderTest, ASlicedImageKeepsItsBorderAtItsOwnSizeAndStretchesTheMiddle) {
    GameObject* canvas = UiCanvas(*world, "Main", 0);
    // 800 x 240 canvas units = 200 x 60 px at (35..235, 210..270); the 40-unit frame is 10 px.
    Image* sliced =
        UiImage(*world, canvas, "Sliced", {0, 0}, {800, 240}, {1, 1, 1, 1}, "Sprites/frame");
    sliced->SetType(Image::Type::Sliced);
    sliced->SetBorder({40, 40, 40, 40});
    Draw();
    EXPECT_TRUE(Near(Pixel(35 + 5, 240), kRed)) << Pixel(35 + 5, 240);
    EXPECT_TRUE(Near(Pixel(35 + 15, 240), kGreen)) << "stretched, the frame would be 66 px";
    EXPECT_TRUE(Near(Pixel(135, 270 - 5), kRed)) << Pixel(135, 265);
    EXPECT_TRUE(Near(Pixel(135, 270 - 15), kGreen)) << Pixel(135, 255);
    EXPECT_TRUE(Near(Pixel(235 - 5, 210 + 5), kRed)) << "a corner";

    // Too low for its border (15 px for 2 x 10): the top and bottom shrink to meet in the
    // middle, and nothing spills out of the rectangle.
    sliced->gameObject().GetComponent<RectTransform>()->SetSizeDelta({600, 60});
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kRed)) << Pixel(135, 240);
    EXPECT_TRUE(Near(Pixel(135, 240 + 9), kBlack)) << Pixel(135, 249);
    EXPECT_TRUE(Near(Pixel(135, 240 - 9), kBlack)) << Pixel(135, 231);
}

TEST_F(RenderTest, ASpriteSwapButtonShowsItsPressedSpriteWhileHeld) {
    GameObject* canvas = UiCanvas(*world, "Main", 0);
    Image* image = UiImage(*world, canvas, "Play", {0, 0}, {400, 400}, {1, 1, 1, 1}, "Sprites/red");
    auto* button = image->gameObject().AddComponent<Button>();
    button->SetTransition(Selectable::Transition::SpriteSwap);
    button->SetSpriteState({"Sprites/green", "Sprites/white"});
    world->CreateObject("EventSystem")->AddComponent<EventSystem>();
    auto frame = [&] {
        // The order matters: input posted since the last frame is taken up first, then the world
        // reacts to it, then the result is drawn.
        Input::BeginFrame();
        world->Frame(1.0f / 60);
        Draw();
    };
    frame();
    EXPECT_TRUE(Near(Pixel(135, 240), kRed)) << Pixel(135, 240);
    Input::PointerDown({135, 240});
    frame();
    EXPECT_TRUE(Near(Pixel(135, 240), kGreen)) << "pressed: " << Pixel(135, 240);
    EXPECT_EQ(image->sprite(), "Sprites/red") << "the image's own sprite stays";
    Input::PointerUp({135, 240});
    frame();
    EXPECT_TRUE(Near(Pixel(135, 240), kRed)) << Pixel(135, 240);
    button->SetInteractable(false);
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), kWhite)) << "disabled: " << Pixel(135, 240);
    // Input is shared by the whole program, so it is cleared for the tests that follow.
    Input::Reset();
}

TEST_F(RenderTest, TheFocusedButtonShowsABrightRoundedFrameUntilThePointerPresses) {
    Open(540, 960);  // canvas units are half a pixel
    GameObject* canvas = UiCanvas(*world, "Main", 0);
    world->CreateObject("EventSystem")->AddComponent<EventSystem>();
    // 200 x 100 px in the middle: x 170..370, y 430..530.
    Image* face = UiImage(*world, canvas, "Play", {0, 0}, {400, 200}, {0, 0, 1, 1});
    face->gameObject().AddComponent<Button>();
    const auto frame = [this] {
        Input::BeginFrame();
        world->Frame(1.0f / 60);
        Draw();
    };
    frame();
    EXPECT_TRUE(Near(Pixel(377, 480), kBlack)) << "no frame before the keys are used";

    Input::KeyDown(Input::Key::Tab);
    frame();
    Input::KeyUp(Input::Key::Tab);
    frame();
    // Expected on three sides, each 7 px outside the button: 370 + 7, 170 - 7 and 530 + 7.
    const Rgba line{140, 245, 255, 255};
    // The line runs 5 to 9.5 px outside the button, with a faint glow beyond.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{377, 480}, {163, 480}, {270, 537}})
        EXPECT_TRUE(Near(Pixel(x, y), line)) << x << "," << y << ": " << Pixel(x, y);
    EXPECT_TRUE(Near(Pixel(372, 480), kBlack)) << "a gap between button and frame";
    EXPECT_TRUE(Near(Pixel(395, 480), kBlack)) << "no wider than its glow";
    // 9 px out in both directions: a square corner of the 9.5 px frame would cover this point.
    EXPECT_TRUE(Near(Pixel(379, 539), kBlack)) << "the corners are round: " << Pixel(379, 539);
    EXPECT_TRUE(Near(Pixel(270, 480), kBlue)) << "the button itself as it was";

    // Pressed well away from the button: it is the use of the pointer that hides the frame, not a
    // click on the button.
    Input::PointerDown({50, 50});
    frame();
    EXPECT_TRUE(Near(Pixel(377, 480), kBlack)) << "the pointer's turn: no frame";
    Input::PointerUp({50, 50});
    Input::Reset();
}
