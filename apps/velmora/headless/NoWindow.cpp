// What the headless program has in place of the window's back ends, which it never runs: a
// window run is handed to velmora-window before anything starts (main.cpp). Everything here
// answers "no window" or, where only an open window could call it, stops the program.
// SDL's headers are read for the types of the members (never linked): a destructor needs them.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "WindowMode.h"
#include "engine/audio/MixerAudio.h"
#include "engine/platform/Gamepads.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteCache.h"

namespace {
[[noreturn]] void NoWindow(const char* what) {
    std::fprintf(stderr, "velmora: %s needs the window program (velmora-window)\n", what);
    std::abort();
}
}  // namespace

std::unique_ptr<Engine::Window> OpenGameWindow(const Options&, const std::string&,
                                               std::string& error) {
    error = "this program runs headless only; the window is velmora-window's";
    return nullptr;
}

namespace Engine {

std::unique_ptr<AudioBackend> MixerAudio::OpenDevice() {
    return nullptr;
}

// No Window, RenderDevice or SpriteCache is ever made without SDL.
Window::~Window() {}
bool Window::NextFrame(World&) {
    NoWindow("a window frame");
}
void Window::Present(World&) {
    NoWindow("presenting a frame");
}
void Window::RequestScreenshot(std::string) {
    NoWindow("a screenshot");
}
void RenderDevice::SetClip(Rect) {
    NoWindow("drawing");
}
void RenderDevice::ClearClip() {
    NoWindow("drawing");
}
void RenderDevice::FillRect(Rect, Color, BlendMode) {
    NoWindow("drawing");
}
void RenderDevice::DrawRoundedOutline(Rect, float, float, Color) {
    NoWindow("drawing");
}
void RenderDevice::DrawSprite(SpriteAsset&, const SpriteDraw&) {
    NoWindow("drawing");
}
void RenderDevice::DrawSliced(SpriteAsset&, Rect, Vec2, Vec2, float, Color) {
    NoWindow("drawing");
}
void RenderDevice::DrawTiled(std::string_view, Rect, Vec2, Vec2, Color) {
    NoWindow("drawing");
}
void RenderDevice::DrawText(const TextRun&) {
    NoWindow("drawing");
}
RenderDevice::~RenderDevice() {
    NoWindow("a render device");
}
SpriteCache::~SpriteCache() {
    NoWindow("a sprite cache");
}
TextCache::~TextCache() {
    NoWindow("a text cache");
}
Gamepads::~Gamepads() {
    NoWindow("gamepads");
}
SpriteAsset* SpriteCache::Asset(std::string_view) {
    NoWindow("a sprite");
}

}  // namespace Engine
