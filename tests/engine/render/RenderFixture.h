#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/TempFolder.h"
#include "engine/content/ResourceFiles.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace RenderTesting {

struct Rgba {
    int r, g, b, a;
};

// Test sprites whose pixels are known: solid squares, two halves, two stripes.
inline std::filesystem::path MakeSpriteFolder() {
    // One folder for the whole program, removed when it ends.
    static const TempFolder folder("velmora-render");
    auto put = [&](const char* name, const std::string& body, int w, int h) {
        folder.Write(std::string("Sprites/") + name,
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                         "\" height=\"" + std::to_string(h) + "\">" + body + "</svg>");
    };
    put("red.svg", "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>", 10, 10);
    put("green.svg", "<rect width=\"10\" height=\"10\" fill=\"#00ff00\"/>", 10, 10);
    put("white.svg", "<rect width=\"10\" height=\"10\" fill=\"#ffffff\"/>", 10, 10);
    // Left half green, right half blue.
    put("halves.svg",
        "<rect width=\"10\" height=\"10\" fill=\"#00ff00\"/>"
        "<rect x=\"10\" width=\"10\" height=\"10\" fill=\"#0000ff\"/>",
        20, 10);
    // A red frame 40 units wide round a green middle, 120 units square: sliced, the frame
    // keeps its width.
    put("frame.svg",
        "<rect width=\"120\" height=\"120\" fill=\"#ff0000\"/>"
        "<rect x=\"40\" y=\"40\" width=\"40\" height=\"40\" fill=\"#00ff00\"/>",
        120, 120);
    // Top half white, bottom half black.
    put("stripes.svg",
        "<rect width=\"10\" height=\"5\" fill=\"#ffffff\"/>"
        "<rect y=\"5\" width=\"10\" height=\"5\" fill=\"#000000\"/>",
        10, 10);
    return folder.path();
}

// A software renderer on an offscreen surface, a world, and a camera showing 100 pixels per
// world unit: the view is width/100 x height/100 units, centred on the origin.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { Open(270, 480); }
    void TearDown() override {
        world.reset();
        Close();
        Engine::ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES);
    }

    void Open(int width, int height) {
        Close();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        device = std::make_unique<Engine::RenderDevice>(sdl);
        Engine::Screen::Set(width, height, 96);
        if (!world) {
            static const std::filesystem::path sprites = MakeSpriteFolder();
            Engine::ResourceFiles::SetRoot(sprites.string());
            world = std::make_unique<Engine::World>();
            camera = world->CreateObject("Main Camera")->AddComponent<Engine::Camera>();
        }
        camera->orthographicSize = float(height) / 200.0f;
    }
    void Close() {
        device.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        sdl = nullptr;
        surface = nullptr;
    }

    // Draws the world once onto the background.
    void Draw(Engine::Color background = {0, 0, 0, 1}) {
        device->BeginFrame(background);
        world->System<Engine::Renderer>().Render(*device);
        device->EndFrame();
        SDL_RenderFlush(sdl);
    }

    // Pixel at (x, y) in screen coordinates of the whole surface (y up).
    Rgba Pixel(int x, int y) const {
        const int row = surface->h - 1 - y;
        const Uint32 v = static_cast<const Uint32*>(surface->pixels)[row * surface->pitch / 4 + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(v, surface->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }

    Engine::GameObject* Object(const char* name, Engine::Vec2 position) {
        Engine::GameObject* o = world->CreateObject(name);
        o->transform().SetPosition(position);
        return o;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Engine::RenderDevice> device;
    std::unique_ptr<Engine::World> world;
    Engine::Camera* camera = nullptr;
};

inline bool Near(Rgba p, Rgba want, int tolerance = 8) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "rgb(" << p.r << "," << p.g << "," << p.b << ")";
}

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

}  // namespace RenderTesting
