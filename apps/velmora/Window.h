#pragma once

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {
class World;
}

// The desktop window: a resizable portrait window showing the game's 1080x1920 view letterboxed.
// Feeds the mouse to Engine::Input as the primary pointer and Escape as the back key.
class Window {
public:
    // Null, with `error` set, when there is no display or no window can be made.
    static std::unique_ptr<Window> Open(std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles what happened since the last call; false once the window was closed.
    bool PumpEvents(Engine::World& world);
    void Present();
    // Presenting waits for the display's refresh, so the loop needs no cap of its own.
    bool vsync() const { return _vsync; }

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _vsync = false;
};
