/*
 * Checks that handler calls authored in JSON templates reach component methods, and that scripted
 * input lines find and operate the right control. Tests write a template to temporary resources,
 * load and instantiate it, add an event system, then tap directly or through Script. Panel and
 * ShopPanel record each call as text in one vector, which the tests compare for content and order.
 * Component types must be registered before a template is loaded, since the JSON refers to them by
 * name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TempResources.h"
#include "engine/anim/AnimationClip.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessScript.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFinder.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

// A screen-like component whose handlers note what they were called with.
class Panel : public Component {
public:
    // Shared with ShopPanel's own handlers, so calls made through either class stay in the order
    // they ran.
    std::vector<std::string> calls;
    void OnClose() { calls.push_back("close"); }
    void OnBuy(int price) { calls.push_back("buy " + std::to_string(price)); }
    static void Handlers(HandlerTable<Panel>& h) {
        // The names here are what JSON refers to, and their order shows in the message for an
        // unknown method: "its handlers: OnClose, OnBuy".
        h.Method("OnClose", &Panel::OnClose).Method("OnBuy", &Panel::OnBuy);
    }
};
// Inherits the base's handlers and adds one taking a string.
class ShopPanel : public Panel {
public:
    void OnTab(const std::string& tab) { calls.push_back("tab " + tab); }
    static void Handlers(HandlerTable<ShopPanel>& h) {
        // Base brings in Panel's entries; without it "ShopPanel.OnBuy" would not resolve, as OnBuy
        // is declared only in Panel.
        h.Base<Panel>().Method("OnTab", &ShopPanel::OnTab);
    }
};

class UiHandlers : public UiFixture {
protected:
    // Runs before each test, so the same names are registered repeatedly in one process. The base
    // SetUp is hidden by this override and has to be called by hand.
    void SetUp() override {
        UiFixture::SetUp();
        RegisterEngineComponents();
        ComponentRegistry::Register<Panel>("Panel");
        ComponentRegistry::Register<ShopPanel>("ShopPanel");
    }
    // A canvas template whose root carries `panel`, with one button per call, stacked
    // from the top: button i is 400x200 at (x, 700 - 250 i) from the centre.
    std::shared_ptr<const Template> Screen(const std::string& path, const std::string& panel,
                                           const std::vector<std::string>& calls,
                                           int sortingOrder = 0, int x = 0) {
        std::string children;
        // Each entry of `calls` is pasted unquoted between the brackets of one button's onClick
        // array. One entry can therefore hold several calls joined by commas, and the number of
        // entries is the number of buttons, not of calls.
        for (std::size_t i = 0; i < calls.size(); ++i) {
            children += std::string(i ? "," : "") + R"({"name": "Btn)" + std::to_string(i) +
                        R"(", "components": [
                {"type": "RectTransform", "anchoredPosition": [)" +
                        std::to_string(x) + ", " + std::to_string(700 - 250 * int(i)) +
                        R"(], "sizeDelta": [400, 200]},
                {"type": "Image"}, {"type": "Button", "onClick": [)" +
                        calls[i] + "]}]}";
        }
        // The panel component sits on the root, beside the canvas, so the buttons reach it with
        // the target ".", which is resolved from the template's root and not from the button.
        _temp.Write(path + ".json", R"({"components": [{"type": "RectTransform"},
            {"type": "Canvas", "sortingOrder": )" +
                                        std::to_string(sortingOrder) + R"(}, {"type": ")" + panel +
                                        R"("}],
            "children": [)" + children + "]}");
        return Resources::LoadTemplate(path);
    }
    static std::string Call(const std::string& component, const std::string& method,
                            const std::string& arg = "") {
        // `arg` is raw JSON: 50 gives an int, while a string needs its own quotes, as in
        // "\"gem\"". An empty `arg` leaves the member out altogether, which is how the missing
        // argument case is made.
        return R"({"target": ".", "component": ")" + component + R"(", "method": ")" + method +
               "\"" + (arg.empty() ? "" : ", \"arg\": " + arg) + "}";
    }
    // Delivers one script line's events, then a frame for the event system to route them.
    void Script(const std::string& line) {
        std::vector<InputEvent> events;
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test carries on with the line
        // undelivered.
        ASSERT_TRUE(ParseInputScript(line, "in.jsonl", events, error)) << error;
        InputTimeline timeline(std::move(events));
        // A time far beyond the scripts' "t": 0, so everything on the line is delivered before the
        // single frame below.
        timeline.DeliverUntil(1e9);
        Frame();
    }

    // Belongs to the derived class, so it is destroyed before the base's `world`.
    TempResources _temp{"velmora-handlers"};
};

}  // namespace

TEST_F(UiHandlers, AButtonCallsTheHandlersAuthoredOnItWithTheirArguments) {
    // The first button names the base class although the root carries a ShopPanel: a base name
    // also finds a derived component. The second button holds two calls in one string, so there
    // are two buttons and three calls.
    auto screen = Screen("Prefabs/shop", "ShopPanel",
                         {Call("Panel", "OnClose"), Call("ShopPanel", "OnBuy", "50") + "," +
                                                        Call("ShopPanel", "OnTab", "\"gem\"")});
    ASSERT_NE(screen, nullptr);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(screen->problems().empty()) << screen->problems().front();
    GameObject* root = Instantiate(*screen);
    MakeEventSystem();
    auto* panel = root->GetComponent<ShopPanel>();
    auto* second = FindByPath(*root, "Btn1")->GetComponent<Button>();
    int codeListener = 0;
    second->onClick().AddListener([&] {
        ++codeListener;
        // Three are "close" from the first button plus both authored calls of this one.
        EXPECT_EQ(panel->calls.size(), 3u) << "authored calls run before code listeners";
    });
    // The screen's centre is (540, 960) and the buttons are centred 700 and 450 above it, by 700 -
    // 250 i.
    Tap({540, 960 + 700});
    Tap({540, 960 + 450});
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"close", "buy 50", "tab gem"}));
    EXPECT_EQ(codeListener, 1);
    // Only authored calls are counted here; the listener added from code is not among them.
    ASSERT_EQ(second->persistentCalls().size(), 2u);
    EXPECT_EQ(second->persistentCalls()[0].HandlerName(), "ShopPanel.OnBuy");
    EXPECT_EQ(second->persistentCalls()[0].boundComponent(), panel);
}

TEST_F(UiHandlers, BindingsThatCannotWorkAreContentProblemsNamingTheMember) {
    struct Case {
        const char* name;
        std::string call;
        const char* problem;
    };
    // Each case breaks one thing, because exactly one problem is expected from each template. In
    // the fifth the root has a plain Panel: a derived name is not satisfied by its base, the
    // reverse of what the first test relies on.
    const Case cases[] = {
        {"unknown component", Call("Nope", "OnClose"), "unknown component \"Nope\""},
        {"unknown method", Call("Panel", "OnOpen"),
         "Panel has no handler \"OnOpen\" (its handlers: OnClose, OnBuy)"},
        {"argument missing", Call("Panel", "OnBuy"),
         "Panel.OnBuy takes an int, the call gives nothing"},
        {"argument of the wrong kind", Call("Panel", "OnBuy", "\"ten\""),
         "Panel.OnBuy takes an int, the call gives a string"},
        {"target without the component", Call("ShopPanel", "OnTab", "\"gem\""),
         "\"onClick[0].target\": \".\": it has no ShopPanel"},
        {"no such target", R"({"target": "Gone", "component": "Panel", "method": "OnClose"})",
         "no object at child path \"Gone\""},
        {"unknown member",
         R"({"target": ".", "component": "Panel", "method": "OnClose", "when": 1})",
         "unknown member of a handler call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index goes into the path, so each case has a template file of its own.
        auto screen =
            Screen(std::string("Prefabs/bad_") + std::to_string(&c - cases), "Panel", {c.call});
        // A bad binding is reported in problems(); the template itself still loads.
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->problems().size(), 1u);
        EXPECT_NE(screen->problems()[0].find(c.problem), std::string::npos)
            << screen->problems()[0];
        EXPECT_NE(screen->problems()[0].find("onClick[0]"), std::string::npos)
            << screen->problems()[0];
    }
}

TEST_F(UiHandlers, AScriptedPressTapsTheFirstMatchingButtonOnTheTopScreen) {
    auto below =
        Screen("Prefabs/below", "Panel", {Call("Panel", "OnBuy", "10"), Call("Panel", "OnClose")});
    // At x 450 these buttons span 790..1190 on the screen and the bottom ones 340..740, so no tap
    // meant for one screen lands on the other.
    auto above = Screen("Prefabs/above", "ShopPanel",
                        {Call("ShopPanel", "OnBuy", "10"), Call("ShopPanel", "OnBuy", "50"),
                         Call("ShopPanel", "OnBuy", "50"), Call("Panel", "OnClose")},
                        1, 450);  // beside the bottom screen's buttons, not over them
    auto* bottom = Instantiate(*below)->GetComponent<Panel>();
    auto* top = Instantiate(*above)->GetComponent<ShopPanel>();
    MakeEventSystem();
    Frame();

    // Matching uses the authored name, so this passes over the top screen and gives the bottom one
    // "buy 10".
    Script(R"({"t": 0, "press": "Panel.OnBuy"})");  // the top screen's are ShopPanel's
    // The argument narrows the match: the first button, bound with 10, is skipped for the second.
    // The next line's index 1 picks the third, the other button bound with 50.
    Script(R"({"t": 0, "press": "ShopPanel.OnBuy", "arg": 50})");
    Script(R"({"t": 0, "press": "ShopPanel.OnBuy", "arg": 50, "index": 1})");
    // The top screen's last button is authored against the base class's name; it is found
    // by that name and by the class it reached, before the bottom screen's.
    Script(R"({"t": 0, "press": "Panel.OnClose"})");
    Script(R"({"t": 0, "press": "ShopPanel.OnClose"})");
    // Index 0 is the top screen's button, so index 1 continues the count into the bottom screen.
    Script(R"({"t": 0, "press": "Panel.OnClose", "index": 1})");
    EXPECT_EQ(top->calls, (std::vector<std::string>{"buy 50", "buy 50", "close", "close"}));
    EXPECT_EQ(bottom->calls, (std::vector<std::string>{"buy 10", "close"}));

    // By name and by the end of a path, when no button is bound to it.
    Script(R"({"t": 0, "press": "Btn1", "index": 1})");
    Script(R"({"t": 0, "press": "below/Btn0"})");
    EXPECT_EQ(bottom->calls, (std::vector<std::string>{"buy 10", "close", "close", "buy 10"}));
}

TEST_F(UiHandlers, APressGoesWhereTheEventSystemSendsItAndAMissIsOneError) {
    // Both templates put their one button at the same place, and the cover sorts above.
    auto below = Screen("Prefabs/below", "Panel", {Call("Panel", "OnClose")});
    auto cover = Screen("Prefabs/cover", "ShopPanel", {Call("ShopPanel", "OnTab", "\"coin\"")}, 1);
    auto* bottom = Instantiate(*below)->GetComponent<Panel>();
    GameObject* coverRoot = Instantiate(*cover);
    MakeEventSystem();
    Frame();
    // Captured from here on, so the count below concerns only the script lines that follow.
    LogCapture log;
    // The button is found by its binding, but the press is a pointer tap at its position, so the
    // cover's button receives it and records "tab coin".
    Script(R"({"t": 0, "press": "Panel.OnClose"})");
    EXPECT_TRUE(bottom->calls.empty()) << "a covered button is not pressed";
    EXPECT_EQ(coverRoot->GetComponent<ShopPanel>()->calls, (std::vector<std::string>{"tab coin"}));

    coverRoot->SetActive(false);
    // Each of these three lines fails for a different reason, and each must log exactly one error:
    // the bound button is inactive, the index is beyond the single match, and no field is focused.
    Script(R"({"t": 0, "press": "ShopPanel.OnTab"})");
    Script(R"({"t": 0, "press": "Panel.OnClose", "index": 3})");
    Script(R"({"t": 0, "type": "hello"})");
    ASSERT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("--input: press \"ShopPanel.OnTab\" at 0 s: no active button bound"));
    EXPECT_TRUE(log.Contains("index 3, but only 1 match"));
    EXPECT_TRUE(log.Contains("--input: type \"hello\": no input field is being edited"));
    Script(R"({"t": 0, "press": "Panel.OnClose"})");
    EXPECT_EQ(bottom->calls, (std::vector<std::string>{"close"})) << "the run goes on";
}

TEST_F(UiHandlers, TypedTextGoesToTheFieldBeingEditedAndANewLineEndsTheEdit) {
    // The label is no raycast target, so it does not take the tap from the field's image beneath
    // it.
    _temp.Write("Prefabs/form.json", R"({"components": [{"type": "RectTransform"},
        {"type": "Canvas"}], "children": [{"name": "Field", "components": [
          {"type": "RectTransform", "sizeDelta": [600, 120]}, {"type": "Image"},
          {"type": "InputField", "textComponent": "Field/Text"}],
         "children": [{"name": "Text", "components": [{"type": "RectTransform"},
          {"type": "Text", "raycastTarget": false}]}]}]})");
    GameObject* form = Instantiate("Prefabs/form");
    MakeEventSystem();
    auto* field = FindByPath(*form, "Field")->GetComponent<InputField>();
    std::vector<std::string> ended;
    field->onEndEdit().AddListener([&](const std::string& text) { ended.push_back(text); });
    Frame();
    // Matches by object name, and the tap gives the field focus; typing before this would be an
    // error.
    Script(R"({"t": 0, "press": "Field"})");
    Script(R"({"t": 0, "type": "Level 1"})");
    // In a raw string the \n stays a JSON escape, so the parser turns it into the new line. It
    // ends the edit and is not kept in the text: "Level 1" plus "2" gives "Level 12".
    Script(R"({"t": 0, "type": "2\n"})");
    EXPECT_EQ(field->text(), "Level 12");
    EXPECT_EQ(ended, (std::vector<std::string>{"Level 12"}));
}

TEST_F(UiHandlers, AToggleCallsItsHandlersWhenItsValueChangesAndAPressFindsIt) {
    _temp.Write("Prefabs/switch.json", R"({"components": [{"type": "RectTransform"},
        {"type": "Canvas"}, {"type": "Panel"}],
        "children": [{"name": "Sound", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
            {"type": "Toggle", "isOn": true,
             "onValueChanged": [{"target": ".", "component": "Panel", "method": "OnClose"}]}]}]})");
    auto screen = Resources::LoadTemplate("Prefabs/switch");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->problems().empty()) << screen->problems().front();
    GameObject* root = Instantiate(*screen);
    MakeEventSystem();
    auto* panel = root->GetComponent<Panel>();
    auto* toggle = FindByPath(*root, "Sound")->GetComponent<Toggle>();
    EXPECT_TRUE(panel->calls.empty()) << "the authored value is set without notifying";
    // A press searches onValueChanged bindings as well as onClick ones. The toggle goes from on to
    // off, which is the one change that calls the handler.
    Script(R"({"t": 0, "press": "Panel.OnClose"})");
    EXPECT_FALSE(toggle->isOn());
    // Back to on silently, so that the SetIsOn(true) below has nothing to change and "close" stays
    // the only call.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);  // no change, no call
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"close"}));
}
