#pragma once

#include "engine/core/Math.h"

namespace Engine {

// The primary pointer (mouse button 0, which the first touch also drives) and the back key.
// The back end (window events or a headless input script) feeds events between frames;
// BeginFrame() is called once before each World::Frame so "down/up this frame" last one frame.
// Positions are screen pixels with the origin at the bottom-left, y up.
class Input {
public:
    static void BeginFrame();

    // Back-end side.
    static void PointerDown(Vec2 screenPosition);
    static void PointerMove(Vec2 screenPosition);
    static void PointerUp(Vec2 screenPosition);
    static void SetBackKey(bool held);
    static void Reset();

    // Game side.
    static bool GetMouseButtonDown(int button = 0);  // pressed this frame
    static bool GetMouseButton(int button = 0);      // held
    static bool GetMouseButtonUp(int button = 0);    // released this frame
    static Vec2 mousePosition();
    static bool GetBackKey();      // held (called every frame the key stays down)
    static bool GetBackKeyDown();  // pressed this frame
    static int touchCount();

    // Whether touches after the first are reported (the game turns them off at start-up). Only
    // the primary pointer is ever tracked, so this is a setting the back end honours.
    static void SetMultiTouchEnabled(bool enabled);
    static bool multiTouchEnabled();
};

}  // namespace Engine
