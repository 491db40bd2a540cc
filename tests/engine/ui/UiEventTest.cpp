#include <set>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

class UiEvents : public UiFixture {
protected:
    // A 200x100 image button centred in a canvas: screen x 440..640, y 910..1010.
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 position = {0, 0},
                       Vec2 size = {200, 100}) {
        GameObject* o = &Box(parent, name, position, size)->gameObject();
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }
    Image* MakeImage(GameObject* parent, const std::string& name) {
        return Fill(parent, name)->gameObject().AddComponent<Image>();
    }
    // The colour the renderer would draw a graphic with.
    Color Drawn(const Graphic* g) {
        std::vector<UIDrawItem> items;
        world.System<UISystem>().CollectDrawItems(items);
        for (const auto& item : items) {
            if (item.graphic == g) return item.color;
        }
        ADD_FAILURE() << "not drawn";
        return {};
    }
};

constexpr Vec2 kCentre{540, 960};
constexpr Vec2 kOutside{540, 300};

}  // namespace

TEST_F(UiEvents, AClickIsAPressAndAReleaseOverTheSameInteractableButton) {
    struct Step {
        enum { Down, Move, Up, Disable } what;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int clicks;
    };
    const Case cases[] = {
        {"tap", {{Step::Down, kCentre}, {Step::Up, kCentre}}, 1},
        {"press and release between two frames", {}, 1},
        {"released outside",
         {{Step::Down, kCentre}, {Step::Move, kOutside}, {Step::Up, kOutside}},
         0},
        {"pressed outside",
         {{Step::Down, kOutside}, {Step::Move, kCentre}, {Step::Up, kCentre}},
         0},
        {"out and back in",
         {{Step::Down, kCentre},
          {Step::Move, kOutside},
          {Step::Move, kCentre},
          {Step::Up, kCentre}},
         1},
        {"disabled while held",
         {{Step::Down, kCentre}, {Step::Disable, {}}, {Step::Up, kCentre}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* events = MakeEventSystem();
        Button* button = MakeButton(canvas, "Play");
        int clicks = 0;
        button->onClick().AddListener([&] { ++clicks; });
        if (c.steps.empty()) {
            Input::PointerDown(kCentre);
            Input::PointerUp(kCentre);
            Frame();
        }
        for (const Step& s : c.steps) {
            switch (s.what) {
                case Step::Down:
                    Down(s.at);
                    break;
                case Step::Move:
                    MoveTo(s.at);
                    break;
                case Step::Up:
                    Up(s.at);
                    break;
                case Step::Disable:
                    button->SetInteractable(false);
                    break;
            }
        }
        EXPECT_EQ(clicks, c.clicks);
        world.DestroyImmediate(canvas);
        world.DestroyImmediate(events);
    }
}

TEST_F(UiEvents, PressedLookWhileHeldOverTheButtonAndDisabledLookWhenNotInteractable) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    Button* button = MakeButton(canvas, "Play");
    const Graphic* look = button->targetGraphic();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    EXPECT_EQ(Drawn(look), (Color{1, 1, 1, 1}));
    Down(kCentre);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_NEAR(Drawn(look).r, 0.784f, 1e-4);
    MoveTo(kOutside);
    EXPECT_EQ(Drawn(look), (Color{1, 1, 1, 1})) << "held elsewhere";
    MoveTo(kCentre);
    EXPECT_NEAR(Drawn(look).g, 0.784f, 1e-4);
    Up(kCentre);
    EXPECT_EQ(Drawn(look), (Color{1, 1, 1, 1}));

    button->SetInteractable(false);
    EXPECT_NEAR(Drawn(look).a, 0.502f, 1e-4);
    Tap(kCentre);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_NEAR(Drawn(look).a, 0.502f, 1e-4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ClickHandlersRunInOrderWithTheirBoundArguments) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    Button* button = MakeButton(canvas, "Buy");
    std::vector<std::string> calls;
    button->onClick().AddListener(
        [&](int price) { calls.push_back("gems " + std::to_string(price)); }, 50);
    button->onClick().AddListener([&](const std::string& booster) { calls.push_back(booster); },
                                  std::string("bomb"));
    int late = 0;
    int once = 0;
    once = button->onClick().AddListener([&] {
        calls.push_back("once");
        button->onClick().RemoveListener(once);
        button->onClick().AddListener([&] { ++late; });  // from the next click on
    });
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"gems 50", "bomb", "once"}));
    EXPECT_EQ(late, 0);
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"gems 50", "bomb", "once", "gems 50", "bomb"}));
    EXPECT_EQ(late, 1);
    button->onClick().RemoveAllListeners();
    Tap(kCentre);
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(UiEvents, ToggleSetsWithoutNotifyAndReportsChangesFromClicksAndCode) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    GameObject* o = &Box(canvas, "Sound", {0, 0}, {200, 100})->gameObject();
    o->AddComponent<Image>();
    auto* toggle = o->AddComponent<Toggle>();
    Image* check = MakeImage(o, "Checkmark");
    toggle->SetGraphic(check);
    std::vector<bool> changes;
    toggle->onValueChanged().AddListener([&](bool on) { changes.push_back(on); });

    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(Drawn(check).a, 1.0f);
    toggle->SetIsOn(true);  // unchanged: no event
    EXPECT_TRUE(changes.empty());
    Tap(kCentre);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(Drawn(check).a, 0.0f) << "the checkmark hides while off";
    toggle->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(UiEvents, TheTopmostCanvasTakesThePointerAndIsPointerOverUIFollowsWhatBlocks) {
    // The popup canvas is enabled first but sorts above the screen.
    GameObject* popup = MakeCanvas("Popup", 10);
    GameObject* screen = MakeCanvas("Home", 0);
    MakeEventSystem();
    Button* below = MakeButton(screen, "Start", {0, 0}, {1080, 1920});
    MakeImage(popup, "Dim");
    Button* ok = MakeButton(popup, "Ok");
    // A label over the button that does not take the pointer.
    Text* label = Fill(&ok->gameObject(), "Label")->gameObject().AddComponent<Text>();
    label->SetRaycastTarget(false);
    int belowClicks = 0, okClicks = 0;
    below->onClick().AddListener([&] { ++belowClicks; });
    ok->onClick().AddListener([&] { ++okClicks; });

    std::vector<UIDrawItem> items;
    world.System<UISystem>().CollectDrawItems(items);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].graphic, below->targetGraphic());
    EXPECT_EQ(items[3].graphic, label);
    EXPECT_EQ(items[3].canvasOrder, 10);

    Tap(kCentre);
    Tap(kOutside);  // on the dim background: taken by the popup, clicks nothing
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    Input::PointerMove(kOutside);
    EXPECT_TRUE(IsPointerOverUI());

    // A canvas group that lets the pointer through exposes what is below.
    auto* group = popup->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Tap(kCentre);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(belowClicks, 1);
    group->SetBlocksRaycasts(true);

    // Same sorting order: the canvas enabled later is on top.
    popup->GetComponent<Canvas>()->SetSortingOrder(0);
    Tap(kCentre);
    EXPECT_EQ(belowClicks, 2);
    popup->SetActive(false);
    popup->SetActive(true);
    Tap(kCentre);
    EXPECT_EQ(okClicks, 2);

    popup->SetActive(false);
    screen->SetActive(false);
    Input::PointerMove(kCentre);
    EXPECT_FALSE(IsPointerOverUI());
    screen->SetActive(true);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(UiEvents, TheRaycastFindsTheTopmostDrawnGraphicThatTakesThePoint) {
    // Overlaps of every kind the pointer's own walk must order as the drawing does: canvases by
    // sorting order then enable order, children over their parent's graphics, later siblings
    // over earlier ones, the later of two graphics on one object, masks, groups that let the
    // pointer through (and a group below one that blocks again), graphics that take no pointer,
    // disabled graphics and inactive objects.
    GameObject* back = MakeCanvas("back", 0);
    GameObject* front = MakeCanvas("front", 2);
    GameObject* same = MakeCanvas("same order, enabled later", 0);
    MakeImage(back, "backdrop");
    GameObject* panel = &Box(back, "panel", {0, 0}, {600, 600})->gameObject();
    panel->AddComponent<Image>();
    panel->AddComponent<Text>();
    MakeButton(panel, "a", {-150, 0});
    MakeButton(panel, "b", {-50, 0});  // overlaps a, drawn after it
    GameObject* masked = &Box(panel, "masked", {200, 200}, {100, 100})->gameObject();
    masked->AddComponent<RectMask>();
    MakeButton(masked, "overflowing", {100, 0});
    GameObject* passing = &Box(same, "passing", {0, -400}, {500, 300})->gameObject();
    passing->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    passing->AddComponent<Image>();
    GameObject* again = &Box(passing, "blocking again", {100, 0}, {200, 200})->gameObject();
    auto* regate = again->AddComponent<CanvasGroup>();
    regate->SetIgnoreParentGroups(true);
    MakeImage(again, "reached");
    MakeImage(&Box(front, "see-through", {0, 300}, {400, 400})->gameObject(), "glass")
        ->SetRaycastTarget(false);
    MakeImage(&Box(front, "off", {0, -300}, {300, 300})->gameObject(), "off")->SetEnabled(false);
    Box(front, "hidden", {300, 300}, {300, 300})->gameObject().SetActive(false);
    MakeImage(&Box(front, "top", {300, -700}, {200, 200})->gameObject(), "top");
    Frame();

    // What the drawing order says: the last drawn item that takes the pointer there.
    std::vector<UIDrawItem> items;
    world.System<UISystem>().CollectDrawItems(items);
    const auto drawnTop = [&items](Vec2 p) -> const Graphic* {
        const auto in = [p](const Rect& r) {
            return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
        };
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->blocksRaycasts && in(it->rect) && in(it->clip)) return it->graphic;
        }
        return nullptr;
    };
    std::set<const Graphic*> hits;
    for (float x = -20; x <= 1100; x += 20) {
        for (float y = -20; y <= 1940; y += 20) {
            const Graphic* hit = world.System<UISystem>().Raycast({x, y});
            EXPECT_EQ(hit, drawnTop({x, y})) << x << "," << y;
            hits.insert(hit);
        }
    }
    // Every layer of the fixture was on top somewhere, so each ordering above was tried.
    EXPECT_EQ(hits.size(), 8u) << "backdrop, panel's text, a, b, overflowing, reached, top, none";
}

TEST_F(UiEvents, CanvasGroupsMultiplyAlphaAndGateInteraction) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    GameObject* panel = &Fill(canvas, "Panel")->gameObject();
    auto* outer = panel->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    GameObject* inner = &Fill(panel, "Inner")->gameObject();
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Button* button = MakeButton(inner, "Claim");
    auto* image = static_cast<Image*>(button->targetGraphic());
    image->SetColor({1, 0, 0, 0.8f});
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });

    EXPECT_NEAR(Drawn(image).a, 0.2f, 1e-6);
    EXPECT_EQ(Drawn(image).r, 1.0f);
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_NEAR(Drawn(image).a, 0.4f, 1e-6);
    innerGroup->SetIgnoreParentGroups(false);
    image->SetAlpha(1);  // a fade drives the image's own alpha
    EXPECT_NEAR(Drawn(image).a, 0.25f, 1e-6);

    outer->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_NEAR(Drawn(image).r, 0.784f, 1e-4) << "the disabled look";
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    outer->SetInteractable(true);
    EXPECT_EQ(Drawn(image).r, 1.0f);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ScrollViewStartsOnItsStartingScreenAndPagesBySwipe) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    // A 600x600 view in the middle of the screen (x 240..840, y 660..1260) with three pages and
    // a button in the middle of each.
    GameObject* view = &Box(canvas, "Levels", {0, 0}, {600, 600})->gameObject();
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* snap = view->AddComponent<ScrollSnap>();
    snap->SetStartingScreen(1);
    GameObject* content = &Fill(view, "Content")->gameObject();
    std::vector<RectTransform*> pages;
    int clicks[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        pages.push_back(Fill(content, "Page" + std::to_string(i)));
        Button* b = MakeButton(&pages.back()->gameObject(), "Level");
        b->onClick().AddListener([&clicks, i] { ++clicks[i]; });
    }
    std::vector<int> changes;
    snap->onPageChanged().AddListener([&](int page) { changes.push_back(page); });
    auto settle = [&] {
        for (int i = 0; i < 60 && !snap->IsSettled(); ++i)
            Frame();
    };

    Frame();
    EXPECT_EQ(snap->PageCount(), 3);
    EXPECT_EQ(snap->CurrentPage(), 1);
    ExpectRectNear(pages[1]->ScreenRect(), {240, 660, 600, 600});
    Tap(kCentre);
    EXPECT_EQ(clicks[1], 1);

    // A swipe past the threshold, less than half a page, turns the page. It starts on the
    // button and ends over it again (the content moved along), yet clicks nothing.
    Drag({600, 960}, {400, 960});
    settle();
    EXPECT_EQ(snap->CurrentPage(), 2);
    EXPECT_TRUE(snap->IsSettled());
    ExpectRectNear(pages[2]->ScreenRect(), {240, 660, 600, 600});
    EXPECT_EQ(clicks[1] + clicks[2], 1);
    // The previous page's button is still partly on the screen, left of the view: clipped, so
    // it cannot be hit.
    ExpectRectNear(pages[1]->ScreenRect(), {-360, 660, 600, 600});
    EXPECT_EQ(world.System<UISystem>().Raycast({20, 960}), nullptr);

    // Too short a drag settles back; past the last page stays on it.
    Drag({500, 960}, {560, 960});
    settle();
    EXPECT_EQ(snap->CurrentPage(), 2);
    Drag({800, 960}, {100, 960});
    settle();
    EXPECT_EQ(snap->CurrentPage(), 2);
    // Swiping right goes back a page; past half a page, to the nearest page.
    Drag({300, 960}, {450, 960});
    settle();
    EXPECT_EQ(snap->CurrentPage(), 1);
    Drag({250, 960}, {800, 960}, 5);
    settle();
    EXPECT_EQ(snap->CurrentPage(), 0);
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));
    ExpectRectNear(pages[0]->ScreenRect(), {240, 660, 600, 600});
}

TEST_F(UiEvents, InputFieldEditsWhileSelectedAndEndsTheEditOnceWithItsText) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    GameObject* o = &Box(canvas, "Name", {0, 0}, {600, 100})->gameObject();
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    Text* shown = Fill(o, "Text")->gameObject().AddComponent<Text>();
    shown->SetRaycastTarget(false);
    Text* placeholder = Fill(o, "Placeholder")->gameObject().AddComponent<Text>();
    placeholder->SetRaycastTarget(false);
    field->SetTextComponent(shown);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(10);
    std::vector<std::string> ended;
    field->onEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });

    TextInput::TextEntered("lost");  // typed while nothing is being edited: dropped
    Frame();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->Enabled());

    Tap(kCentre);
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(TextInput::IsWanted());
    TextInput::TextEntered("Xin chào");
    Frame();
    EXPECT_EQ(shown->text(), "Xin chào");
    EXPECT_FALSE(placeholder->Enabled());
    TextInput::KeyPressed(TextInput::Key::Backspace);
    TextInput::KeyPressed(TextInput::Key::Backspace);  // "o", then the two bytes of "à"
    TextInput::TextEntered("ữ bạn");                   // the limit keeps 10 characters
    Frame();
    EXPECT_EQ(field->text(), "Xin chữ bạ");
    EXPECT_TRUE(ended.empty());
    TextInput::KeyPressed(TextInput::Key::Enter);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(TextInput::IsWanted());
    EXPECT_EQ(ended, (std::vector<std::string>{"Xin chữ bạ"}));

    // Selecting something else ends an edit too.
    Tap(kCentre);
    TextInput::KeyPressed(TextInput::Key::Backspace);
    Frame();
    Tap(kOutside);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Xin chữ bạ", "Xin chữ b"}));
}
