/*
 * Feeds raw key, pad and pointer changes into Input's static state by hand, with no window or
 * event loop, and reads the answers back. Each scenario follows the same path: deliver the
 * changes, call BeginFrame, then query, because edges such as "pressed this frame" are counted
 * from one BeginFrame to the next. Pad changes count only after PadConnected for that pad. The
 * state outlives a single test, so the fixture clears it on both sides, and table-driven tests
 * clear it again for each row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

using namespace Engine;
using Key = Input::Key;
using PadButton = Input::PadButton;
using PadAxis = Input::PadAxis;

namespace {

// Resets before and after, so a key left held by one test can't reach the next one, nor another
// suite in the same process.
struct InputTest : ::testing::Test {
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// Compares within 1e-4 because the diagonal and dead-zone results come out of float arithmetic.
// The text names the table row that failed.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

}  // namespace

TEST_F(InputTest, KeysLatchTheirEdgesForOneFrameAndATapBetweenFramesStillCounts) {
    Input::KeyDown(Key::Left);
    Input::KeyDown(Key::Left);  // the platform's key repeat
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetKey(Key::Left));
    // No event arrives before this second frame: BeginFrame alone ends the press edge, while the
    // held state stays.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Left)) << "a held key is pressed once";
    EXPECT_TRUE(Input::GetKey(Key::Left));
    Input::KeyUp(Key::Left);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    EXPECT_FALSE(Input::GetKey(Key::Left));

    // Down and up before the frame: that frame sees a held, pressed and released key.
    Input::KeyDown(Key::Space);
    Input::KeyUp(Key::Space);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetSubmitDown());
    EXPECT_FALSE(Input::GetMovementHeld()) << "Space is no movement key";
    // The key was already up, so the tap is held for exactly one frame and then gone without a
    // further event.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(InputTest, MovementIsAUnitDirectionFromKeysAndDpadAndTheStickPastItsDeadZone) {
    // About 0.7071, each component of a diagonal of length 1: d * d + d * d = 1.
    const float d = std::sqrt(0.5f);
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::vector<PadButton> buttons;
        Vec2 stick;  // as the pad reports it: y downwards
        Vec2 movement;
        bool held;
    };
    // The stick rows fit a radial dead zone of 0.25 with the remainder stretched to 0..1: (0.625 -
    // 0.25) / 0.75 = 0.5, while (0.2, -0.1) is only 0.22 long and counts as rest. The corner (1,
    // 1) is 1.41 long and is cut to length 1, with y turned over to point up.
    const Case cases[] = {
        {"nothing", {}, {}, {}, {0, 0}, false},
        {"left arrow", {Key::Left}, {}, {}, {-1, 0}, true},
        {"D", {Key::D}, {}, {}, {1, 0}, true},
        {"W and right arrow: a diagonal as fast as a straight move",
         {Key::W, Key::Right},
         {},
         {},
         {d, d},
         true},
        {"left and right cancel, still held", {Key::Left, Key::Right}, {}, {}, {0, 0}, true},
        {"d-pad down", {}, {PadButton::DpadDown}, {}, {0, -1}, true},
        {"stick resting inside the dead zone", {}, {}, {0.2f, -0.1f}, {0, 0}, false},
        {"stick half way past the dead zone", {}, {}, {0.625f, 0}, {0.5f, 0}, true},
        {"stick pushed up all the way", {}, {}, {0, -1}, {0, 1}, true},
        {"stick in a corner: no faster than straight", {}, {}, {1, 1}, {d, -d}, true},
        {"keys win over the stick", {Key::Up}, {}, {1, 0}, {0, 1}, true},
    };
    for (const Case& c : cases) {
        Input::Reset();
        // Connected before any pad change is sent, since changes from an unconnected pad are
        // dropped.
        Input::PadConnected(0);
        for (Key k : c.keys)
            Input::KeyDown(k);
        for (PadButton b : c.buttons)
            Input::SetPadButton(0, b, true);
        Input::SetPadAxis(0, PadAxis::LeftX, c.stick.x);
        Input::SetPadAxis(0, PadAxis::LeftY, c.stick.y);
        Input::BeginFrame();
        ExpectNear(Input::movement(), c.movement, c.what);
        EXPECT_EQ(Input::GetMovementHeld(), c.held) << c.what;
    }
    Input::Reset();
    Input::KeyDown(Key::RightShift);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPreciseMovement());
}

TEST_F(InputTest, EscapeAPadsBOrStartAndTheDevicesBackKeyAreAllTheBackKey) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing. The flag
        // lets one entry both press and release its source.
        void (*press)(bool down);
    };
    const Case cases[] = {
        {"Escape",
         [](bool down) { down ? Input::KeyDown(Key::Escape) : Input::KeyUp(Key::Escape); }},
        {"B", [](bool down) { Input::SetPadButton(0, PadButton::B, down); }},
        {"Start", [](bool down) { Input::SetPadButton(0, PadButton::Start, down); }},
        {"device back", [](bool down) { Input::SetBackKey(down); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::Reset();
        Input::PadConnected(0);
        c.press(true);
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetBackKeyDown());
        EXPECT_TRUE(Input::GetBackKey());
        // Nothing is sent between the frames, so this one must drop the edge and keep the key
        // held.
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetBackKeyDown()) << "a press, once";
        EXPECT_TRUE(Input::GetBackKey()) << "held while it stays down";
        c.press(false);
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetBackKey());
    }
}

TEST_F(InputTest, APadThatGoesLetsGoOfWhatItHeldAndAnUnpluggedPadIsNotHeard) {
    // Sent before PadConnected(1), so it must leave no trace.
    Input::SetPadButton(1, PadButton::A, true);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPadButton(PadButton::A)) << "pad 1 is not connected";

    Input::PadConnected(1);
    Input::SetPadButton(1, PadButton::DpadLeft, true);
    // Pushes the stick as well as the d-pad, so movement ends after the unplugging only if both
    // buttons and axes are cleared.
    Input::SetPadAxis(1, PadAxis::LeftY, 1);
    Input::BeginFrame();
    EXPECT_EQ(Input::padCount(), 1);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::DpadLeft));
    Input::PadDisconnected(1);
    Input::BeginFrame();
    EXPECT_FALSE(Input::IsPadConnected(1));
    EXPECT_FALSE(Input::GetPadButton(PadButton::DpadLeft));
    EXPECT_FALSE(Input::GetMovementHeld()) << "the stick does not stay pushed";

    // Plugged in again: it starts from rest.
    Input::PadConnected(1);
    // No axis value has been sent since the reconnection; a LeftY of 1 remembered from before
    // would show up here as movement.
    Input::BeginFrame();
    EXPECT_EQ(Input::movement(), Vec2(0, 0));
}

TEST_F(InputTest, FocusMovesOncePerPushOfAnArrowDpadOrStickAndReleaseAllLetsEverythingGo) {
    Input::PadConnected(0);
    // One push per call: sets the axis, runs a frame and returns the direction that frame
    // reported.
    const auto stick = [](float x) {
        Input::SetPadAxis(0, PadAxis::LeftX, x);
        Input::BeginFrame();
        return Input::GetNavigateDown();
    };
    // Firing and re-arming use different levels. With a single mark at 0.5, the dip to 0.45 would
    // re-arm the stick and the next 0.6 would move the focus a second time.
    EXPECT_EQ(stick(0.6f), Input::Direction::Right);
    EXPECT_EQ(stick(0.9f), Input::Direction::None) << "still the same push";
    EXPECT_EQ(stick(0.45f), Input::Direction::None) << "wobbling under the mark is no new push";
    EXPECT_EQ(stick(0.6f), Input::Direction::None);
    EXPECT_EQ(stick(0.1f), Input::Direction::None);
    EXPECT_EQ(stick(-0.7f), Input::Direction::Left) << "back to rest, then a new push";
    // Back to the centre, so the key checks below see no push from the stick.
    stick(0);

    Input::KeyDown(Key::Up);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetNavigateDown(), Input::Direction::Up);
    // Up is still held and gives no second step, and W, though it steers movement, doesn't move
    // the focus.
    Input::KeyDown(Key::W);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetNavigateDown(), Input::Direction::None) << "letters are for text";

    Input::SetPadButton(0, PadButton::A, true);
    Input::PointerDown({10, 20});
    Input::BeginFrame();
    Input::HidePointerWhileHeld();
    EXPECT_TRUE(Input::pointerHidden());
    // Drops keys, pad buttons and the pointer together but keeps the pad connected. The pointer's
    // release is an ordinary edge, seen in the next frame.
    Input::ReleaseAll();
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::Up));
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20)) << "lifted where it was";
    EXPECT_FALSE(Input::pointerHidden()) << "the cursor comes back with the release";
    EXPECT_TRUE(Input::IsPadConnected(0));
}

TEST_F(InputTest, NamesRoundTrip) {
    // Relies on the enum values running from 0 to kKeyCount - 1 without gaps. Two keys sharing a
    // name would fail here, as one of them would parse back as the other.
    for (int i = 0; i < Input::kKeyCount; ++i) {
        const auto k = static_cast<Key>(i);
        EXPECT_EQ(Input::ParseKey(Input::KeyName(k)), k);
    }
    for (int i = 0; i < Input::kPadButtonCount; ++i) {
        const auto b = static_cast<PadButton>(i);
        EXPECT_EQ(Input::ParsePadButton(Input::PadButtonName(b)), b);
    }
    EXPECT_EQ(Input::ParsePadAxis("LeftY"), PadAxis::LeftY);
    // An unknown name yields an empty result instead of falling back to some default key.
    EXPECT_FALSE(Input::ParseKey("left"));
    EXPECT_FALSE(Input::ParsePadButton("Select"));
}
