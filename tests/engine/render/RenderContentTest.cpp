/*
 * Checks that drawing components written in template JSON come out with the authored values. JSON
 * text in a temporary resources root goes through Resources::LoadTemplate, which gathers problems
 * instead of failing outright, to Instantiate, which builds the objects, and in one test on to
 * DumpFields, which writes the fields out again. The last test drives the same kind of components
 * from an Animator clip. Component types have to be registered before a template is loaded.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/TempResources.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ObjectTree.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

using namespace Engine;

namespace {

// Drawing components authored in templates, in a temporary resources root.
class RenderContent : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        // Sprite names are checked against the files, so the ones the content names exist.
        for (const char* sprite : {"Sprites/Battle/backdrop", "Sprites/Battle/enemy",
                                   "Sprites/Battle/ship", "Sprites/Effects/particle"}) {
            Write(std::string(sprite) + ".svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
        }
    }
    void Write(const std::string& relative, const std::string& content) {
        _temp.Write(relative, content);
    }

    World world;
    TempResources _temp{"velmora-render-content"};
};

}  // namespace

TEST_F(RenderContent, EachDrawingComponentIsAuthoredByItsFieldNames) {
    // The forms a field accepts appear side by side: colours as hex with or without alpha or as
    // arrays of three or four numbers, and particle ranges as one number or a [min, max] pair.
    // Sprite names carry no extension, although the files on disk end in .svg.
    Write("Prefabs/Show.json", R"({
      "name": "Show",
      "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Battle/ship", "size": [2, 3],
         "color": "#FF000080", "flipX": true, "flipY": true, "sortingLayer": "Foreground",
         "sortingOrder": 4}],
      "children": [
        {"name": "Backdrop", "components": [
          {"type": "MeshRenderer", "texture": "Sprites/Battle/backdrop", "size": [10.8, 19.2],
           "tiling": [1, 2], "offset": [0, 0.25], "color": [0.5, 0.5, 0.5],
           "sortingLayer": "Background", "sortingOrder": -3}]},
        {"name": "Label", "components": [
          {"type": "TextRenderer", "text": "Xin chào", "fontSize": 0.4, "color": "#00FF00",
           "boxSize": [4, 1], "hAlign": "Left", "vAlign": "Bottom", "richText": true,
           "font": "DejaVuSans-Bold"}]},
        {"name": "Sparks", "components": [
          {"type": "ParticleSystem", "duration": 2, "looping": false, "playOnAwake": false,
           "startDelay": 0.5, "startLifetime": [0.5, 1], "startSpeed": 3, "startSize": [0.1, 0.2],
           "startRotation": [0, 90], "rotationSpeed": 45, "startColor": "#FFFF00",
           "gravity": 2, "maxParticles": 50, "rateOverTime": 0,
           "bursts": [{"time": 0, "count": 10}, {"time": 1, "count": 5}],
           "shape": "Circle", "angle": 10, "radius": 0.5, "simulationSpace": "World",
           "sizeOverLifetime": [{"t": 0, "value": 1}, {"t": 1, "value": 0}],
           "colorOverLifetime": [{"t": 0, "color": "#FFFFFF"}, {"t": 1, "color": [1, 1, 1, 0]}],
           "sprite": "Sprites/Effects/particle", "blend": "Additive", "sortingLayer": "Effects"}]}
      ]})");
    auto show = Resources::LoadTemplate("Prefabs/Show");
    ASSERT_NE(show, nullptr);
    // A template comes back non-null even when it has problems, so the list is checked too. The
    // message after << is evaluated only on failure, when front() has an element to return.
    ASSERT_TRUE(show->problems().empty()) << show->problems().front();
    GameObject* root = Instantiate(*show);
    ASSERT_NE(root, nullptr);

    auto* sprite = root->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite(), "Sprites/Battle/ship");
    EXPECT_EQ(sprite->size(), (Vec2{2, 3}));
    // Alpha 0x80 is 128 of 255, about 0.502, not exactly one half.
    EXPECT_NEAR(sprite->color().a, 128.0f / 255.0f, 1e-5);
    EXPECT_TRUE(sprite->flipX());
    EXPECT_TRUE(sprite->flipY());
    EXPECT_EQ(sprite->sortingLayerName(), "Foreground");
    EXPECT_EQ(sprite->sortingLayer(), SortingLayers::Value("Foreground"));
    EXPECT_EQ(sprite->sortingOrder(), 4);

    auto* mesh = FindByPath(*root, "Backdrop")->GetComponent<MeshRenderer>();
    EXPECT_EQ(mesh->material().mainTexture, "Sprites/Battle/backdrop");
    EXPECT_EQ(mesh->material().mainTextureScale, (Vec2{1, 2}));
    EXPECT_EQ(mesh->material().mainTextureOffset, (Vec2{0, 0.25f}));
    // Three numbers were authored; the missing alpha becomes 1.
    EXPECT_EQ(mesh->material().color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(mesh->size(), (Vec2{10.8f, 19.2f}));
    // Layer and order are separate keys: the layer name resolves to a negative number, while the
    // authored -3 stays in the order.
    EXPECT_LT(mesh->sortingLayer(), 0);
    EXPECT_EQ(mesh->sortingOrder(), -3);

    auto* label = FindByPath(*root, "Label")->GetComponent<TextRenderer>();
    EXPECT_EQ(label->text(), "Xin chào");
    EXPECT_FLOAT_EQ(label->fontSize(), 0.4f);
    EXPECT_EQ(label->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(label->boxSize(), (Vec2{4, 1}));
    EXPECT_EQ(label->hAlign(), HAlign::Left);
    EXPECT_EQ(label->vAlign(), VAlign::Bottom);
    EXPECT_TRUE(label->rich());
    EXPECT_EQ(label->font(), "DejaVuSans-Bold");

    auto* sparks = FindByPath(*root, "Sparks")->GetComponent<ParticleSystem>();
    const ParticleSettings& s = sparks->settings();
    EXPECT_FLOAT_EQ(s.duration, 2);
    EXPECT_FALSE(s.looping);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_FLOAT_EQ(s.startDelay, 0.5f);
    EXPECT_FLOAT_EQ(s.startLifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(s.startLifetime.max, 1);
    EXPECT_FLOAT_EQ(s.startSpeed.min, 3);  // a number is a range of one
    EXPECT_FLOAT_EQ(s.startSpeed.max, 3);
    EXPECT_FLOAT_EQ(s.startRotation.max, 90);
    EXPECT_FLOAT_EQ(s.rotationSpeed.min, 45);
    EXPECT_EQ(s.startColor, (Color{1, 1, 0, 1}));
    EXPECT_FLOAT_EQ(s.gravity, 2);
    EXPECT_EQ(s.maxParticles, 50);
    EXPECT_FLOAT_EQ(s.rateOverTime, 0);
    ASSERT_EQ(s.bursts.size(), 2u);
    EXPECT_FLOAT_EQ(s.bursts[1].time, 1);
    EXPECT_EQ(s.bursts[1].count, 5);
    EXPECT_EQ(s.shape, EmitShape::Circle);
    EXPECT_FLOAT_EQ(s.radius, 0.5f);
    EXPECT_EQ(s.space, SimulationSpace::World);
    // Halfway between the keys 1 at t = 0 and 0 at t = 1. The gradient's alpha runs the same way,
    // while red is 1 at both ends and stays 1.
    EXPECT_FLOAT_EQ(s.sizeOverLifetime.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(s.colorOverLifetime.Evaluate(0.5f).a, 0.5f);
    EXPECT_EQ(s.colorOverLifetime.Evaluate(0.5f).r, 1);
    EXPECT_EQ(s.blend, BlendMode::Additive);
    EXPECT_FALSE(sparks->isPlaying());  // playOnAwake off

    // The dump writes the same names back.
    const nlohmann::json dumped = DumpFields(*sparks);
    // A true range is written as a pair, and a range whose ends are equal collapses to one number,
    // as startSpeed shows. The values compared are exact in float; 0.1f widened to double would
    // not equal 0.1.
    EXPECT_EQ(dumped["startLifetime"], nlohmann::json({0.5, 1}));
    EXPECT_EQ(dumped["startSpeed"], 3);
    EXPECT_EQ(dumped["colorOverLifetime"][1]["color"], nlohmann::json({1, 1, 1, 0}));
}

TEST_F(RenderContent, BadValuesAreContentProblemsNamingFileAndFieldAndKeepDefaults) {
    struct Case {
        const char* component;  // one component's JSON
        const char* field;      // what the problem line must name
        const char* why;
    };
    // One bad field per case, so one problem is expected. Some values have the wrong type, some
    // parse but are refused, such as tiling 0 or font size -1, and some name an unknown layer or
    // enum value. Inside lists the field path carries an index: with t = 1 followed by t = 0, the
    // second key breaks the rising order and is named sizeOverLifetime[1].t. Five keys exceed the
    // limit of 4.
    const Case cases[] = {
        {R"({"type": "SpriteRenderer", "sortingLayer": "Backgrund"})", "sortingLayer",
         "unknown sorting layer \"Backgrund\""},
        {R"({"type": "SpriteRenderer", "size": "big"})", "size", "string"},
        {R"({"type": "SpriteRenderer", "color": "#GG0000"})", "color", ""},
        {R"({"type": "MeshRenderer", "tiling": [0, 1]})", "tiling", "refused"},
        {R"({"type": "TextRenderer", "hAlign": "Middle"})", "hAlign", "unknown HAlign"},
        {R"({"type": "TextRenderer", "fontSize": -1})", "fontSize", "refused"},
        {R"({"type": "ParticleSystem", "startLifetime": [1, 0.5]})", "startLifetime",
         "max below min"},
        {R"({"type": "ParticleSystem", "startSize": "large"})", "startSize",
         "expected number or [min, max]"},
        {R"({"type": "ParticleSystem", "colorOverLifetime": [{"t": 0, "colour": "#FFFFFF"}]})",
         "colorOverLifetime[0]", "\"color\""},
        {R"({"type": "ParticleSystem", "colorOverLifetime": [{"t": 0, "color": "white"}]})",
         "colorOverLifetime[0].color", ""},
        {R"({"type": "ParticleSystem", "sizeOverLifetime": [{"t": 1, "value": 1}, {"t": 0, "value": 0}]})",
         "sizeOverLifetime[1].t", "rising"},
        {R"({"type": "ParticleSystem", "sizeOverLifetime": [{"t":0,"value":1},{"t":0.2,"value":1},{"t":0.4,"value":1},{"t":0.6,"value":1},{"t":1,"value":0}]})",
         "sizeOverLifetime", "at most 4 keys"},
        {R"({"type": "ParticleSystem", "bursts": [{"time": 0, "count": 2.5}]})", "bursts[0].count",
         "integer"},
        {R"({"type": "ParticleSystem", "shape": "Square"})", "shape", "unknown EmitShape"},
        {R"({"type": "ParticleSystem", "maxParticles": -5})", "maxParticles", "refused"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own file, Bad0, Bad1 and so on, so the file name in the problem line
        // identifies it.
        const std::string name = "Prefabs/Bad" + std::to_string(n++);
        Write(name + ".json",
              std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
        auto bad = Resources::LoadTemplate(name);
        ASSERT_NE(bad, nullptr) << c.component;
        // Exactly one: a bad value must neither pass silently nor set off follow-up problems.
        ASSERT_EQ(bad->problems().size(), 1u) << c.component;
        const std::string& line = bad->problems()[0];
        EXPECT_NE(line.find(name + ".json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.field), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
        // The object still comes up with the component at its defaults.
        GameObject* o = Instantiate(*bad);
        ASSERT_NE(o, nullptr) << c.component;
        // These blocks run only for the component a case contains. The checks are the same for
        // each case, so they also cover fields the case did not touch.
        if (auto* p = o->GetComponent<ParticleSystem>()) {
            EXPECT_EQ(p->settings().maxParticles, ParticleSettings{}.maxParticles) << line;
            EXPECT_EQ(p->settings().startLifetime.max, ParticleSettings{}.startLifetime.max);
            // A list is taken whole or not at all: with the keys t = 1, t = 0 the first is valid,
            // yet the count stays 0.
            EXPECT_EQ(p->settings().sizeOverLifetime.count, 0) << line;
            EXPECT_EQ(p->settings().colorOverLifetime.count, 0) << line;
        }
        if (auto* s = o->GetComponent<SpriteRenderer>()) {
            EXPECT_EQ(s->sortingLayerName(), "Default");
            EXPECT_EQ(s->size(), (Vec2{1, 1}));
            EXPECT_EQ(s->color(), Color{});
        }
        if (auto* m = o->GetComponent<MeshRenderer>()) {
            EXPECT_EQ(m->material().mainTextureScale, (Vec2{1, 1}));
        }
    }
}

// A clip colours a world sprite and swaps its picture, and fades a world text.
TEST_F(RenderContent, AnimatorClipsColourAndSwapSpritesOnWorldRenderers) {
    GameObject* ship = world.CreateObject("Ship");
    auto* sprite = ship->AddComponent<SpriteRenderer>();
    sprite->SetSprite("Sprites/Battle/ship");
    // The label is a child of the ship because the clip's path "Label" is looked up from the
    // animator's object; curves without a path act on the ship itself.
    auto* label = world.CreateObject("Label", ship)->AddComponent<TextRenderer>();
    label->SetText("Hit!");
    auto* animator = ship->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromText(R"({
      "clips": {"Hit": {"length": 0.5, "curves": [
        {"property": "color", "keys": [{"t": 0, "v": [1, 0, 0, 1]}, {"t": 0.5, "v": [1, 1, 1, 1]}]},
        {"property": "sprite", "keys": [{"t": 0, "v": "Sprites/Battle/enemy"}, {"t": 0.25, "v": "Sprites/Battle/ship"}]},
        {"path": "Label", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 0.5, "v": 0}]}]}},
      "states": [{"name": "Hit", "clip": "Hit"}]})",
                                                         "test/Hit"));
    // The frame that enters the state does not advance the clip, so the clip runs one step behind
    // the world. Steps of 0.125 s are exact in binary and add up without rounding.
    world.Frame(0.125f);  // enters the state: the clip at 0 s
    world.Frame(0.125f);  // 0.125 s
    // 0.125 s is a quarter of the 0.5 s clip: green has risen from 0 to 0.25 and the label's alpha
    // has fallen from 1 to 0.75. Sprites do not interpolate, so the enemy holds until the next key
    // at 0.25 s.
    EXPECT_EQ(sprite->sprite(), "Sprites/Battle/enemy");
    EXPECT_NEAR(sprite->color().g, 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(sprite->color().r, 1);
    EXPECT_NEAR(label->color().a, 0.75f, 1e-4);
    world.Frame(0.125f);
    world.Frame(0.125f);  // 0.375 s
    // 0.375 s is past the 0.25 s key, so the ship is back; three quarters through, green is 0.75
    // and alpha 0.25.
    EXPECT_EQ(sprite->sprite(), "Sprites/Battle/ship");
    EXPECT_NEAR(sprite->color().g, 0.75f, 1e-4);
    EXPECT_NEAR(label->color().a, 0.25f, 1e-4);
}
