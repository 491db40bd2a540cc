/*
 * Checks two pieces of wiring: an animator state that drives a skeleton's animation, and a ship
 * button that fills in its own icon and rank. Each test builds its objects in code on the
 * fixture's world, runs frames so that the components act, then reads the result off the skeleton,
 * images and text.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/content/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/BattleTestSupport.h"
#include "game/battle/effects/SpineController.h"
#include "game/screens/BtnPlayer.h"

using namespace App;

namespace {
using ShipWidgets = GameTest::BattleFixture;
}

TEST_F(ShipWidgets, AStateCarryingASpineControllerPlaysItsNamedAnimation) {
    // Idle carries no behaviour, so the "idle" expected first comes from the rig's own "animation"
    // entry, while "run" has to come from the behaviour on the Run state.
    auto controller = Engine::AnimatorController::FromText(R"({
        "parameters": [{"name": "Go", "type": "trigger"}],
        "states": [{"name": "Idle"},
                   {"name": "Run", "behaviours": [
                       {"type": "SpineController", "_animationName": "run", "_loop": false}]}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"param": "Go"}]}]})",
                                                           "test controller");
    auto rig = Engine::SkeletonData::FromText(R"({"animations": {
        "idle": {"length": 1, "curves": []}, "run": {"length": 1, "curves": []}},
        "animation": "idle"})",
                                              "test rig");
    Engine::GameObject* o = world->CreateObject("Boss");
    auto* skeleton = o->AddComponent<Engine::SkeletonPlayer>();
    skeleton->SetData(rig);
    auto* animator = o->AddComponent<Engine::Animator>();
    animator->SetController(controller);
    Frame(2);
    EXPECT_EQ(skeleton->CurrentAnimationName(), "idle");
    animator->SetTrigger("Go");
    Frame(2);
    EXPECT_EQ(skeleton->CurrentAnimationName(), "run");
    EXPECT_FALSE(skeleton->loop());
}

TEST_F(ShipWidgets, AShipButtonShowsItsShipsIconAndRank) {
    // The button and its children stay unrealized until the ship type and all four references are
    // in place. Realizing earlier would let start-up code run against unset fields.
    Engine::GameObject* button = world->CreateUnrealized("BtnTinker", nullptr, true);
    auto* icon = world->CreateUnrealized("Icon", button, true)->AddComponent<Engine::Image>();
    auto* locked = world->CreateUnrealized("Lock", button, true)->AddComponent<Engine::Image>();
    auto* rank = world->CreateUnrealized("Rank", button, true)->AddComponent<Engine::Text>();
    auto* btn = button->AddComponent<BtnPlayer>();
    btn->shipType = ShipType::Tinker;
    btn->icon = icon;
    btn->iconLock = locked;
    btn->rank = rank;
    world->Realize(button);
    Frame();
    EXPECT_EQ(icon->sprite(), "Sprites/UI/Booster/Icon_Tinker");
    EXPECT_EQ(locked->sprite(), "Sprites/UI/Booster/Icon_Tinker");
    EXPECT_EQ(rank->text(), "C");
    // A sprite name is just a path and would match even with no file behind it, so the files are
    // looked up too, including those of the two ships that get no button here.
    for (const char* ship : {"Tinker", "Thunder", "Hammer"}) {
        EXPECT_TRUE(
            Engine::Resources::FindFile(std::string("Sprites/UI/Booster/Icon_") + ship, {".svg"}))
            << ship << "'s icon is shipped";
    }
    EXPECT_EQ(btn->shipData._baseDamge, data->GetShipData(ShipType::Tinker)._baseDamge);
}
