/*
 * Builds small UI hierarchies in `world` and feeds the process-wide Input state, then steps the
 * world so that the event system can react. SetUp makes neither a canvas nor an event system: a
 * test creates both before the pointer can click anything. Screen, Input and TextInput outlive the
 * fixture object, so they are put back around each test, while `world` is new for each one.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UISystem.h"

// A world with a screen of a chosen size, helpers to build UI and to drive the pointer one frame
// at a time (positions in screen pixels, origin bottom-left).
class UiFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this has to call it, or its tests start with input left by
    // others.
    void SetUp() override {
        Engine::Screen::Set(1080, 1920, 96);
        Engine::Input::Reset();
        Engine::TextInput::Reset();
    }
    void TearDown() override {
        Engine::Screen::Set(1080, 1920, 96);
        // A test may have narrowed the safe area; SetUp does not restore it, so this must.
        Engine::Screen::SetSafeArea({0, 0, 1080, 1920});
        Engine::Input::Reset();
        Engine::TextInput::Reset();
    }

    Engine::GameObject* MakeCanvas(const std::string& name, int order = 0, float match = 0) {
        Engine::GameObject* o = world.CreateObject(name);
        o->AddComponent<Engine::RectTransform>();
        o->AddComponent<Engine::CanvasScaler>()->SetMatchWidthOrHeight(match);
        o->AddComponent<Engine::Canvas>()->SetSortingOrder(order);
        return o;
    }
    Engine::RectTransform* Element(Engine::GameObject* parent, const std::string& name,
                                   Engine::Vec2 anchorMin, Engine::Vec2 anchorMax,
                                   Engine::Vec2 pivot, Engine::Vec2 position, Engine::Vec2 size) {
        Engine::GameObject* o = world.CreateObject(name, parent);
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }
    // A centred element of the given size.
    Engine::RectTransform* Box(Engine::GameObject* parent, const std::string& name,
                               Engine::Vec2 position, Engine::Vec2 size) {
        // Both anchors sit at the parent's centre, so on a 1080x1920 parent position {0, 300} with
        // size {400, 400} covers x 340..740, y 1060..1460.
        return Element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }
    // Stretched over the parent.
    Engine::RectTransform* Fill(Engine::GameObject* parent, const std::string& name) {
        // With the anchors at opposite corners the size is a difference from the parent's, so zero
        // means exactly as large.
        return Element(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    }
    Engine::GameObject* MakeEventSystem() {
        Engine::GameObject* o = world.CreateObject("EventSystem");
        o->AddComponent<Engine::EventSystem>();
        return o;
    }

    void Frame() {
        // Input advances before the world, so an event queued just before this call is seen in
        // this same frame.
        Engine::Input::BeginFrame();
        world.Frame(1.0f / 60.0f);
    }
    void Down(Engine::Vec2 p) {
        Engine::Input::PointerDown(p);
        Frame();
    }
    void MoveTo(Engine::Vec2 p) {
        Engine::Input::PointerMove(p);
        Frame();
    }
    void Up(Engine::Vec2 p) {
        Engine::Input::PointerUp(p);
        Frame();
    }
    void Tap(Engine::Vec2 p) {
        Down(p);
        Up(p);
    }
    // Down at `from`, then moves to `to` in `steps` frames, then up.
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int steps = 4) {
        Down(from);
        // Starts at 1 because Down already used `from`, and ends exactly on `to`: 600 to 400 in 4
        // steps visits 550, 500, 450, 400.
        for (int i = 1; i <= steps; ++i)
            MoveTo(Engine::Vec2::Lerp(from, to, float(i) / float(steps)));
        Up(to);
    }

    Engine::World world;
};

// Near-equality of rectangles, for rects computed through scale factors.
inline void ExpectRectNear(const Engine::Rect& actual, const Engine::Rect& expected,
                           float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}
