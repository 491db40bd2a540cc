#pragma once

#include <string>
#include <vector>

namespace Engine {
class Component;
}

namespace App {

// The screens and popups on screen: each one reports when it opens (is enabled) and closes (is
// disabled or destroyed). Every change is a trace line of kind "screen" (name = the screen's
// class, "state": "open" or "close"); --dump-state lists the open ones as "screens".
class OpenScreens {
public:
    static void Opened(const Engine::Component& screen);
    static void Closed(const Engine::Component& screen);
    // Class names of the open screens, top first: by the sorting order of their canvas, then
    // the later opened first.
    static std::vector<std::string> Names();
    // The screen's class as content names it ("UIPause").
    static std::string NameOf(const Engine::Component& screen);
};

}  // namespace App
