/*
 * Checks the components that fit the interface to a device: the bottom bar above a banner, safe
 * areas, canvas matching and rotation. A test sets the screen first and then builds its objects.
 * Where a component needs its neighbours or a field at startup, the object is created unrealized,
 * completed, and only then realized. Screen size and platform are shared state, so the tests that
 * change them set them again at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/common/UIBottom.h"
#include "game/screens/device/CameraSafeArea.h"
#include "game/screens/device/CheckBannerVisible.h"
#include "game/screens/device/FixCanvasIpad.h"
#include "game/screens/device/FixRotate.h"
#include "game/screens/device/LightMap.h"
#include "game/screens/device/SafeAreaFilter.h"

using namespace App;

namespace {

class DeviceWidgets : public ScreenTest::ScreenFixture {
protected:
    Engine::GameObject* MakeCanvas() {
        Engine::GameObject* canvas = world->CreateObject("Menu");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::CanvasScaler>();
        canvas->AddComponent<Engine::Canvas>();
        return canvas;
    }
    // Gives null when the prefab cannot be instantiated, so a caller has to check before using the
    // bar.
    UIBottom* MakeBottomBar() {
        Engine::GameObject* bar = Engine::Instantiate("Prefabs/UI/Parts/bottomBar", MakeCanvas());
        return bar ? bar->GetComponent<UIBottom>() : nullptr;
    }
};

}  // namespace

TEST_F(DeviceWidgets, TheBottomBarClearsALoadedBannerAndOtherwiseStaysWhereItWasLaidOut) {
    Engine::Screen::Set(1080, 1920, 480);
    Engine::Screen::SetSafeArea({0, 60, 1080, 1800});
    UIBottom* bottom = MakeBottomBar();
    ASSERT_NE(bottom, nullptr);
    const Engine::Vec2 laidOut = bottom->_defaultPosition;
    Frame();
    EXPECT_EQ(bottom->_rectTransform->anchoredPosition(), laidOut) << "no banner";

    // A banner that reports no height is taken as 50 points: 150 pixels at 480 dpi.
    ads->BannerLoaded();
    // Banner 150 plus a gap of 20, then the 60 pixels below the safe area: 170 / 1920 + 60 / 1920,
    // times 1920, is 230.
    const float expected = ((150.0f + 20) / 1920 + 60.0f / 1920) * 1920;
    EXPECT_NEAR(bottom->_rectTransform->anchoredPosition().y, expected, 1e-3);
    EXPECT_EQ(bottom->_rectTransform->anchoredPosition().x, laidOut.x);
    // A reported height is taken in pixels as it is, with no dpi scaling: 168 + 20 + 60 = 248.
    ads->size = {1080, 168};
    ads->BannerLoaded();
    EXPECT_NEAR(bottom->_rectTransform->anchoredPosition().y, 168 + 20 + 60, 1e-3)
        << "the y replaces the laid-out y";
    ads->loaded = false;
    // Clearing the flag on the fake tells nobody, so the bar is asked to look again.
    bottom->CheckBannerVisible();
    EXPECT_EQ(bottom->_rectTransform->anchoredPosition(), laidOut);

    world->Destroy(&bottom->gameObject());
    Frame();
    ads->BannerLoaded();  // nobody left to tell: its observer went with it
    Engine::Screen::Set(1080, 1920, 96);
}

TEST_F(DeviceWidgets, SafeAreaComponentsFitTheirRectangleAndTheCameraToIt) {
    Engine::Screen::SetSafeArea({40, 80, 1000, 1760});
    Engine::GameObject* canvas = MakeCanvas();
    Engine::GameObject* panel = world->CreateUnrealized("Safe", canvas, true);
    auto* rt = panel->AddComponent<Engine::RectTransform>();
    panel->AddComponent<SafeAreaFilter>();
    world->Realize(panel);
    // The anchors are the area's edges as fractions of the screen: the right edge is 40 + 1000 =
    // 1040 of 1080, the top 80 + 1760 = 1840 of 1920.
    EXPECT_NEAR(rt->anchorMin().x, 40.0f / 1080, 1e-6);
    EXPECT_NEAR(rt->anchorMin().y, 80.0f / 1920, 1e-6);
    EXPECT_NEAR(rt->anchorMax().x, 1040.0f / 1080, 1e-6);
    EXPECT_NEAR(rt->anchorMax().y, 1840.0f / 1920, 1e-6);

    world->CreateObject("Fit")->AddComponent<CameraSafeArea>();
    Frame();
    const Engine::Rect view = Engine::Camera::Main()->rect;
    EXPECT_NEAR(view.height, 1760.0f / 1920, 1e-6);
    // Only the height follows the safe area; the view keeps the full width despite the 40 pixel
    // insets.
    EXPECT_EQ(view.x, 0);
    EXPECT_EQ(view.width, 1);

    Engine::LogCapture capture;
    world->CreateObject("NoRect")->AddComponent<SafeAreaFilter>();
    EXPECT_TRUE(capture.Contains("SafeAreaFilter on NoRect needs a RectTransform"));
}

TEST_F(DeviceWidgets, LargePhonesAndTabletsMatchTheCanvasByTheEditorsValue) {
    struct Case {
        const char* name;
        Engine::Application::Platform platform;
        int width, height;
        float dpi;
        bool matched;
    };
    using P = Engine::Application::Platform;
    // Inches are the pixel diagonal over the dpi: 1536 by 2048 has a diagonal of 2560, and 2560 /
    // 264 is about 9.7. The small screen comes to 992 / 50, nearly 20 inches, so only its pixel
    // count rules it out; the desktop comes to nearly 27, so only its platform does.
    const Case cases[] = {
        {"tablet", P::IPhone, 1536, 2048, 264, true},        // 9.7 inches
        {"large phone", P::Android, 1080, 2400, 390, true},  // 6.75 inches
        {"phone", P::Android, 1080, 1920, 420, false},       // 5.2 inches
        {"small screen", P::Android, 600, 790, 50, false},   // big, but under 800 pixels
        {"desktop", P::Desktop, 1536, 2048, 96, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Application::Settings settings;
        settings.platform = c.platform;
        Engine::Application::Configure(settings);
        Engine::Screen::Set(c.width, c.height, c.dpi);
        Engine::GameObject* canvas = world->CreateUnrealized("Canvas", nullptr, true);
        auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
        // Set before Realize, so the value is there when the component starts.
        canvas->AddComponent<FixCanvasIpad>()->matchIpad = 0.7f;
        world->Realize(canvas);
        Frame();
        // Zero is the scaler's own value, left alone when the device does not qualify.
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.matched ? 0.7f : 0.0f);
    }
    Engine::Application::Configure({});
    Engine::Screen::Set(1080, 1920, 96);
}

TEST_F(DeviceWidgets, FixRotateHoldsItsWorldRotationAndLightMapTurnsADegreeAFrame) {
    Engine::GameObject* parent = world->CreateObject("Wheel");
    Engine::GameObject* label = world->CreateUnrealized("Label", parent, true);
    label->transform().SetLocalRotation(10);
    label->AddComponent<FixRotate>();
    world->Realize(label);
    parent->AddComponent<LightMap>();
    Frame(30);
    // Thirty frames at one degree each. A label that simply followed its parent would stand at 10
    // + 30 = 40.
    EXPECT_NEAR(parent->transform().rotation(), 30, 1e-3);
    EXPECT_NEAR(label->transform().rotation(), 10, 1e-3);

    Engine::LogCapture capture;
    world->CreateObject("Old")->AddComponent<CheckBannerVisible>();
    EXPECT_TRUE(capture.Contains("Do nothing now, must be deleted"));
}
