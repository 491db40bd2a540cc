/*
 * Loads UI templates from JSON written to a temporary resources folder, then checks what the
 * authored fields become. The fixture registers the component types and writes the sprites first,
 * because loading resolves names against both. A test then writes its files, loads the template,
 * instantiates it, runs a frame and reads the components. One test covers a valid popup down to
 * the draw items a renderer receives, the other covers unknown names, which end up in the
 * template's list of problems while the template itself still loads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TempResources.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

// UI and animation components authored in a template, in a temporary resources root.
class UiContent : public UiFixture {
protected:
    // The base fixture is set up first, then the component types are registered, since the
    // templates name them by strings such as "Canvas".
    void SetUp() override {
        UiFixture::SetUp();
        RegisterEngineComponents();
        // Sprite names are checked against the files, so the ones the content names exist.
        for (const char* sprite :
             {"Sprites/UI/check", "Sprites/UI/toggle_bg", "Sprites/green", "Sprites/plain"}) {
            // The smallest content that will do: these tests check names and not pixels.
            Write(std::string(sprite) + ".svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
        }
    }
    void TearDown() override { UiFixture::TearDown(); }
    void Write(const std::string& relative, const std::string& content) {
        _temp.Write(relative, content);
    }

    // Constructed with the fixture, before SetUp runs, so the writes there can use it already.
    TempResources _temp{"velmora-ui"};
};

// References between objects, such as "Sound/Check" or "Name/Text", are paths from the popup's
// root, not from the object that holds the field. The negative spacing in Row and the half alpha
// on the root are there to give results that a default would not.
constexpr const char* kPopup = R"({
  "name": "Popup",
  "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "sortingOrder": 5},
    {"type": "CanvasScaler", "matchWidthOrHeight": 1},
    {"type": "CanvasGroup", "alpha": 0.5}
  ],
  "children": [
    {"name": "Dim", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#00000080"}]},
    {"name": "Title", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
       "anchoredPosition": [0, -100], "sizeDelta": [800, 120]},
      {"type": "Text", "text": "<color=#59A7F3>Level 3</color>", "fontSize": 64,
       "alignment": "MiddleCenter", "richText": true, "wrap": false, "raycastTarget": false}]},
    {"name": "Sound", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 100]},
      {"type": "Image", "sprite": "Sprites/UI/toggle_bg"},
      {"type": "Toggle", "isOn": true, "graphic": "Sound/Check",
       "colors": {"pressed": [0.5, 0.5, 0.5, 1]}}],
     "children": [{"name": "Check", "components": [
       {"type": "RectTransform"}, {"type": "Image", "sprite": "Sprites/UI/check"}]}]},
    {"name": "Name", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [600, 100]},
      {"type": "Image"},
      {"type": "InputField", "text": "Ana", "characterLimit": 12, "textComponent": "Name/Text"}],
     "children": [{"name": "Text", "components": [
       {"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]}]},
    {"name": "Row", "components": [
      {"type": "RectTransform", "sizeDelta": [1080, 300]},
      {"type": "HorizontalLayoutGroup", "spacing": -1100, "padding": {"left": 10},
       "childAlignment": "UpperLeft"}],
     "children": [
       {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [1080, 300]}]},
       {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [1080, 300]}]}]},
    {"name": "Levels", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 600]},
      {"type": "ScrollSnap", "StartingScreen": 1, "content": "Levels/Content"}],
     "children": [{"name": "Content", "components": [{"type": "RectTransform"}], "children": [
       {"name": "P0", "components": [{"type": "RectTransform"}]},
       {"name": "P1", "components": [{"type": "RectTransform"}]}]}]},
    {"name": "Badge", "components": [
      {"type": "RectTransform"},
      {"type": "Image"},
      {"type": "Animator", "controller": "Animations/Pulse", "speed": 2},
      {"type": "SkeletonPlayer", "data": "Animations/Rig", "skin": "green", "timeScale": 0.5}]},
    {"name": "Events", "components": [{"type": "EventSystem", "pixelDragThreshold": 20}]}
  ]
})";

}  // namespace

TEST_F(UiContent, WidgetsAndAnimationsAreAuthoredByTheirFieldNames) {
    Write("Prefabs/UI/popup.json", kPopup);
    Write("Animations/Pulse.json", R"({
      "clips": {"Pulse": {"loop": true, "length": 1, "curves": [
        {"property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]}]}},
      "states": [{"name": "Pulse", "clip": "Pulse"}]})");
    // Two skins with different sprites, so the sprite on the badge tells which one was applied.
    Write("Animations/Rig.json", R"({
      "skins": {"default": {"": {"sprite": "Sprites/plain"}}, "green": {"": {"sprite": "Sprites/green"}}},
      "animations": {"idle": {"loop": true, "length": 1}}, "animation": "idle"})");
    // Fixes the screen before the popup is created, because the expected rectangles are computed
    // from 1536 x 2048.
    Screen::Set(1536, 2048, 96);
    LogCapture log;
    auto popupTemplate = Resources::LoadTemplate("Prefabs/UI/popup");
    ASSERT_NE(popupTemplate, nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list. The log check below relies on the same.
    EXPECT_TRUE(popupTemplate->problems().empty()) << popupTemplate->problems().front();
    GameObject* popup = Instantiate(*popupTemplate);
    // Layout, scaling and animation results are read after a frame has run.
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Lines().front().message;

    EXPECT_EQ(popup->GetComponent<Canvas>()->sortingOrder(), 5);
    // The scaler matches height alone: 2048 / 1920 is about 1.067. Matching the width would give a
    // different factor for this screen shape.
    EXPECT_NEAR(popup->GetComponent<Canvas>()->scaleFactor(), 2048.0f / 1920.0f, 1e-5);
    // The title hangs 100 canvas units below the top edge, 800x120.
    const float s = 2048.0f / 1920.0f;
    // The rectangle is x, y, width, height with y counted upwards from the bottom. The top edge
    // lies 100 units under the screen's top and the box is 120 high, so its bottom is 220 units
    // down: 2048 - 234.7 = 1813.3. Half the width, 400 units, lies left of the centre at 768.
    ExpectRectNear(FindByPath(*popup, "Title")->GetComponent<RectTransform>()->ScreenRect(),
                   {768 - 400 * s, 2048 - 220 * s, 800 * s, 120 * s}, 0.05f);
    auto* title = FindByPath(*popup, "Title")->GetComponent<Text>();
    EXPECT_TRUE(title->richText());
    EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(title->raycastTarget());

    auto* toggle = FindByPath(*popup, "Sound")->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(toggle->graphic(), FindByPath(*popup, "Sound/Check")->GetComponent<Image>());
    // The template gives only the pressed colour, as four numbers, while Dim gives its colour as a
    // hex string; both forms are accepted.
    EXPECT_EQ(toggle->colors().pressed, (Color{0.5f, 0.5f, 0.5f, 1}));
    auto* field = FindByPath(*popup, "Name")->GetComponent<InputField>();
    // The text was authored on the field and not on the child, so finding it here shows that the
    // field passes it on to its text component.
    EXPECT_EQ(field->textComponent()->text(), "Ana");
    EXPECT_EQ(field->characterLimit(), 12);
    // Row is 1080 wide around the centre, so its left edge is at 768 - 540 * s. A starts after the
    // padding of 10 and is 1080 wide; the spacing of -1100 then pulls B back to 10 + 1080 - 1100 =
    // -10 units, written here as 10 - 20.
    EXPECT_NEAR(FindByPath(*popup, "Row/B")->GetComponent<RectTransform>()->ScreenRect().x,
                768 - 540 * s + (10 - 20) * s, 0.05f);
    // Pages count from 0, so StartingScreen 1 opens P1.
    EXPECT_EQ(FindByPath(*popup, "Levels")->GetComponent<ScrollSnap>()->CurrentPage(), 1);
    EXPECT_EQ(EventSystem::current()->pixelDragThreshold(), 20);

    auto* animator = FindByPath(*popup, "Badge")->GetComponent<Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "Pulse");
    EXPECT_EQ(animator->speed(), 2);
    auto* rig = FindByPath(*popup, "Badge")->GetComponent<SkeletonPlayer>();
    EXPECT_EQ(rig->skinName(), "green");
    EXPECT_EQ(rig->CurrentAnimationName(), "idle");
    // The Image was authored without a sprite; the SkeletonPlayer on the same object fills it in
    // from the chosen skin. Sprites/plain would mean the skin field was ignored.
    EXPECT_EQ(FindByPath(*popup, "Badge")->GetComponent<Image>()->sprite(), "Sprites/green");

    // What a renderer gets: the dim image at half its alpha under the canvas group.
    std::vector<UIDrawItem> items;
    world.System<UISystem>().CollectDrawItems(items);
    ASSERT_FALSE(items.empty());
    // The root has no graphic of its own, so its first child Dim is drawn first, behind the rest.
    EXPECT_EQ(items.front().graphic, FindByPath(*popup, "Dim")->GetComponent<Image>());
    // The alpha byte 80 is 128 of 255, about 0.502, and the group's 0.5 halves it to about 0.251.
    EXPECT_NEAR(items.front().color.a, (128.0f / 255.0f) * 0.5f, 1e-5);
    EXPECT_EQ(items.front().canvasOrder, 5);
}

TEST_F(UiContent, BadNamesInAuthoredFieldsAreReportedWithThePath) {
    // Holds two faults of different kinds: an alignment that is no TextAnchor name and a
    // controller whose file does not exist.
    Write("Prefabs/UI/bad.json", R"({
      "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [
        {"name": "Label", "components": [{"type": "Text", "alignment": "Middle"}]},
        {"name": "Badge", "components": [{"type": "Animator", "controller": "Animations/Missing"}]}
      ]})");
    LogCapture log;
    auto bad = Resources::LoadTemplate("Prefabs/UI/bad");
    ASSERT_NE(bad, nullptr);
    // Both problems are collected in one load, in the order of the children, so the first does not
    // hide the second. The size is asserted because the lines below index into the list.
    ASSERT_EQ(bad->problems().size(), 2u);
    EXPECT_NE(bad->problems()[0].find("unknown TextAnchor \"Middle\""), std::string::npos)
        << bad->problems()[0];
    // A missing controller is a problem of the field that names it, found when loaded.
    EXPECT_NE(bad->problems()[1].find("(Animator) field \"controller\": text resource "
                                      "\"Animations/Missing\" not found"),
              std::string::npos)
        << bad->problems()[1];
    // A template with problems can still be instantiated; the faulty badge keeps its Animator,
    // which reports an empty state name.
    GameObject* o = Instantiate(*bad);
    Frame();  // an animator without states plays nothing and the frame goes on
    EXPECT_EQ(FindByPath(*o, "Badge")->GetComponent<Animator>()->CurrentStateName(), "");
}
