/*
 * Drives the focus of the UI with simulated keys, pad input and taps, and checks which control
 * ends up holding it. The fixture builds one screen of buttons whose listeners append their names
 * to a shared list, so a test can tell a button that was merely focused from one that was pressed.
 * Input is set first, and the frame run after it lets the UI react before a test reads the focus,
 * the focus frame or the movement left for the game. Single tests add a toggle, a popup canvas or
 * a text field to that screen.
 */
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;
using Key = Input::Key;

namespace {

// A screen of five 200x100 buttons, made out of reading order:
//     TopLeft   TopRight        (TopRight a little higher: still the same row)
//     MidLeft   MidRight
//          Bottom
class UiNavigation : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        events = MakeEventSystem()->GetComponent<EventSystem>();
        // Bottom is created first and TopLeft last, so a walk in creation order would begin at
        // Bottom and fail the Tab test.
        for (const auto& [name, at] :
             std::vector<std::pair<std::string, Vec2>>{{"Bottom", {0, -300}},
                                                       {"MidRight", {200, 0}},
                                                       {"TopRight", {200, 310}},
                                                       {"MidLeft", {-200, 0}},
                                                       {"TopLeft", {-200, 300}}}) {
            Button* b = MakeButton(canvas, name, at);
            // The listener keeps its own copy of the name, because the temporary vector that name
            // refers into is gone once the loop ends, while the clicks come later.
            b->onClick().AddListener([this, name = name] { clicked.push_back(name); });
        }
        Frame();
    }
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 at) {
        GameObject* o = &Box(parent, name, at, {200, 100})->gameObject();
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }
    // Searches under the base canvas alone; the popup's buttons hang under a canvas of their own
    // and are fetched through that.
    Button* ButtonNamed(const std::string& name) {
        return canvas->FindChild(name)->GetComponent<Button>();
    }
    // A key pressed for one frame, then let go.
    void Press(Key key) {
        // Down and up each get a frame, so two presses of the same key in a row have a frame
        // between them in which it is up. Other held keys are left alone, which is how Shift+Tab
        // is made.
        Input::KeyDown(key);
        Frame();
        Input::KeyUp(key);
        Frame();
    }
    // Works on pad 0, which the tests connect with PadConnected before they call this.
    void PadPress(Input::PadButton button) {
        Input::SetPadButton(0, button, true);
        Frame();
        Input::SetPadButton(0, button, false);
        Frame();
    }
    // Gives "none" when nothing is selected, so a test can compare that state like any other name.
    std::string Focused() const {
        Selectable* s = events->currentSelectedGameObject();
        return s ? s->gameObject().name() : "none";
    }
    // A popup over the screen: a dim backdrop over everything, and a Resume and a Home button.
    GameObject* OpenPopup() {
        GameObject* popup = MakeCanvas("Popup", 10);
        Fill(popup, "Dim")->gameObject().AddComponent<Image>();
        for (const auto& [name, at] :
             std::vector<std::pair<std::string, Vec2>>{{"Resume", {0, 100}}, {"Home", {0, -100}}}) {
            Button* b = MakeButton(popup, name, at);
            b->onClick().AddListener([this, name = name] { clicked.push_back(name); });
        }
        Frame();
        return popup;
    }

    GameObject* canvas = nullptr;
    EventSystem* events = nullptr;
    std::vector<std::string> clicked;
};

}  // namespace

TEST_F(UiNavigation, TabWalksTheButtonsInReadingOrderRoundAndRoundAndShiftTabGoesBack) {
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        Press(Key::Tab);
        seen.push_back(Focused());
    }
    // Six presses over five buttons show the wrap back to TopLeft. TopLeft also has to come before
    // TopRight although its centre is 10 lower (300 against 310).
    EXPECT_EQ(seen, (std::vector<std::string>{"TopLeft", "TopRight", "MidLeft", "MidRight",
                                              "Bottom", "TopLeft"}));
    // Shift stays down through both frames of the Tab press. The focus stands on TopLeft, the
    // first button, so one step back wraps to Bottom.
    Input::KeyDown(Key::LeftShift);
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Bottom");
    Input::KeyUp(Key::LeftShift);

    // A button that cannot be pressed cannot be focused either.
    ButtonNamed("TopRight")->SetInteractable(false);
    Press(Key::Tab);  // Bottom -> TopLeft
    // From TopLeft the next in order would be TopRight, which is now skipped.
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "MidLeft");
    EXPECT_TRUE(clicked.empty()) << "moving the focus presses nothing";
}

TEST_F(UiNavigation, ArrowsDpadAndStickMoveToTheNearestButtonThatWay) {
    Press(Key::Down);
    EXPECT_EQ(Focused(), "TopLeft") << "the first push focuses the first button";
    struct Step {
        Key key;
        const char* then;
    };
    // Each step starts where the one before left the focus, so the order of the rows matters; the
    // first starts from TopLeft.
    const Step steps[] = {
        {Key::Left, "TopLeft"},  // nothing further left: the focus stays
        {Key::Right, "TopRight"}, {Key::Down, "MidRight"},
        {Key::Left, "MidLeft"},   {Key::Down, "Bottom"},
    };
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(Focused(), s.then) << Input::KeyName(s.key);
    }
    Input::PadConnected(0);
    // The focus is on Bottom, and MidLeft and MidRight both lie 300 up and 200 to the side, so
    // this also pins which of two equally distant buttons is taken.
    PadPress(Input::PadButton::DpadUp);
    EXPECT_EQ(Focused(), "MidLeft") << "straight ahead wins over as near but aside";
    Input::SetPadAxis(0, Input::PadAxis::LeftX, 0.8f);
    Frame();
    Frame();
    EXPECT_EQ(Focused(), "MidRight") << "a held stick moves once";
}

TEST_F(UiNavigation, EnterSpaceOrAPressTheFocusedButtonAndTheFirstKeyOnlyFocuses) {
    Press(Key::Enter);
    EXPECT_EQ(Focused(), "TopLeft");
    EXPECT_TRUE(clicked.empty()) << "a key with nothing focused only shows the focus";
    Press(Key::Enter);
    Press(Key::Right);
    Press(Key::Space);
    Input::PadConnected(0);
    PadPress(Input::PadButton::A);
    // The first Enter is missing here because it only focused TopLeft. The second pressed it,
    // Right moved on, and Space and the pad's A each pressed TopRight.
    EXPECT_EQ(clicked, (std::vector<std::string>{"TopLeft", "TopRight", "TopRight"}));

    // A toggle's press flips it, as its click does.
    GameObject* o = &Box(canvas, "Sound", {0, -600}, {200, 100})->gameObject();
    o->AddComponent<Image>();
    auto* toggle = o->AddComponent<Toggle>();
    Frame();
    // With the focus set from code, the single Enter below already presses instead of spending
    // itself on showing the focus.
    events->SetSelectedGameObject(toggle);
    Press(Key::Enter);
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiNavigation, APopupTakesTheFocusAndTheArrowsAndButtonsLeftToThePointerSteerNothing) {
    // Buttons left to the pointer, as the battle HUD's: the arrows steer.
    for (const char* name : {"TopLeft", "TopRight", "MidLeft", "MidRight", "Bottom"})
        ButtonNamed(name)->SetNavigation(Selectable::Navigation::None);
    Frame();
    // The key is held rather than given to Press, because the movement has to be read while it is
    // down.
    Input::KeyDown(Key::Left);
    Frame();
    EXPECT_FALSE(world.System<UISystem>().TakesDirections());
    EXPECT_EQ(Input::movement(), Vec2(-1, 0));
    EXPECT_TRUE(Input::GetMovementHeld());
    EXPECT_EQ(Focused(), "none");
    Input::KeyUp(Key::Left);
    Frame();

    // Something the pointer chose before the popup opened is under it now.
    Tap({340, 960});
    // The tap hits MidLeft's centre: 540 - 200 = 340 across, at half the height of 1920.
    // Navigation::None keeps keys off the button, but the pointer can still select it.
    EXPECT_EQ(Focused(), "MidLeft");
    EXPECT_EQ(events->focusFrameTarget(), nullptr) << "a pointer's choice shows no frame";
    GameObject* popup = OpenPopup();
    Input::KeyDown(Key::Left);
    Frame();
    EXPECT_TRUE(world.System<UISystem>().TakesDirections());
    EXPECT_EQ(Input::movement(), Vec2(0, 0)) << "the popup's focus takes the arrows";
    EXPECT_FALSE(Input::GetMovementHeld()) << "so hold-to-play does not resume under it";
    EXPECT_EQ(Focused(), "Resume") << "the first push lands on the popup, not below it";
    EXPECT_EQ(events->focusFrameTarget(), popup->FindChild("Resume")->GetComponent<Button>());
    Input::KeyUp(Key::Left);
    Frame();
    Press(Key::Down);
    // The first Down goes from Resume to Home. The second finds nothing further in the popup, and
    // although Bottom lies lower on the screen the focus stays put.
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Home") << "the covered screen is out of reach";

    // Resume's top edge is at 960 + 100 + 50 = 1110, so a tap at 1500 meets only the backdrop.
    Tap({540, 1500});  // the pointer presses (on the backdrop): the frame goes
    EXPECT_EQ(events->focusFrameTarget(), nullptr);
    popup->SetActive(false);
    Frame();
    Input::KeyDown(Key::Up);
    Frame();
    EXPECT_EQ(Input::movement(), Vec2(0, 1)) << "closed: the arrows steer again";
}

TEST_F(UiNavigation, WhileAFieldIsEditedOnlyTabMovesTheFocus) {
    GameObject* o = &Box(canvas, "Name", {0, 600}, {600, 100})->gameObject();
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    Frame();
    Press(Key::Tab);
    // The field's centre is at 600, above the top row's 310, so Tab reaches it before the buttons.
    // Gaining the focus also starts the edit.
    EXPECT_EQ(Focused(), "Name") << "the field is first in reading order";
    EXPECT_TRUE(field->isFocused());
    Press(Key::Down);
    Press(Key::Space);  // typed as text, not a press
    EXPECT_EQ(Focused(), "Name");
    EXPECT_TRUE(clicked.empty());
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "TopLeft");
    EXPECT_FALSE(field->isFocused()) << "leaving it ends the edit";
}
