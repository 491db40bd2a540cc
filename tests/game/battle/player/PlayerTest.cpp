/*
 * Flies the Player template in BattleFixture's world and drives it from outside: through pointer,
 * key and pad input, harmful colliders, item methods and dispatched events. PlayerFixture's SetUp
 * carries the ship through its fly-in, so its tests begin in the Playing state with the ship at
 * (0, -6). Results are read from the transform, ManagerData and the recorded events. PlayerWithAds
 * puts an interstitial policy under the test's control into the service locator before that
 * set-up, while ShipSelection creates its ships inside the tests so that it can watch the guns
 * start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "framework/Services/ServiceLocator.h"
#include "game/BattleTestSupport.h"
#include "game/ads/NullMultiAdsManager.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/level/Autopilot.h"
#include "game/battle/level/IDamage.h"
#include "game/battle/player/Player.h"
#include "game/battle/weapons/BulletBehavior.h"

using namespace App;
using Engine::Input;
using Engine::Vec2;

namespace {

// Something that destroys the ship on contact (an enemy, an enemy bullet).
struct Harm : Engine::Component, IDamage {
    int GetDamage() override { return 1; }
};

struct PlayerFixture : GameTest::BattleFixture {
    Player* player = nullptr;
    Engine::GameObject* ship = nullptr;

    void SetUp() override {
        BattleFixture::SetUp();
        // Chosen before the template is instantiated, because the ship shows the body selected at
        // its start.
        data->_shipSelected = ShipType::Hammer;
        ship = Engine::Instantiate("Prefabs/GamePlayAutoImport/Player");
        ASSERT_NE(ship, nullptr);
        player = ship->GetComponent<Player>();
        Frame();  // it starts and begins its fly-in
        // Just past the 1.3 s fly-in. A failed assertion in SetUp keeps the test body from
        // running, so tests may take a steerable ship for granted.
        Seconds(1.4);
        ASSERT_EQ(data->_gameState, GameState::Playing);
    }
    Vec2 Where() const { return ship->transform().position().xy(); }
    // Takes world units and converts them to pixels. The frame lets the press be seen before a
    // later move, or the two would run together.
    void Down(float x, float y) {
        Input::PointerDown(Pixels(x, y));
        Frame();
    }
    // The move is delivered on the first frame; further frames give the physics body time to reach
    // the new target.
    void Drag(float x, float y, int frames = 1) {
        Input::PointerMove(Pixels(x, y));
        Frame(frames);
    }
    // Placed before the collider is added, so the first contact happens at the wanted spot. The
    // object is named Enemy, which is how the revive tests find these objects again to clear them
    // away.
    Engine::GameObject* HarmAt(Vec2 at, int layer = 10) {
        Engine::GameObject* o = world->CreateObject("Enemy");
        o->transform().SetPosition(at);
        o->AddComponent<Harm>();
        o->AddComponent<Engine::CircleCollider>()->SetLayer(layer);
        return o;
    }
};

}  // namespace

TEST_F(PlayerFixture, FliesInFromBelowAndBecomesSteerableAfterOnePointThreeSeconds) {
    EXPECT_NEAR(Where().x, 0, 1e-4);
    EXPECT_NEAR(Where().y, -6, 1e-4);
    EXPECT_NEAR(ship->transform().localScale().x, 1, 1e-4);
    // Only the selected ship's body is shown.
    EXPECT_TRUE(ship->FindChild("Hammer")->activeSelf());
    EXPECT_FALSE(ship->FindChild("Tinker")->activeSelf());
    EXPECT_FALSE(ship->FindChild("Thunder")->activeSelf());

    // A fresh fly-in, timed from its start.
    data->_gameState = GameState::Introduce;
    player->FlyIntro();
    Frame();
    // The fly-in starts far below the play area, whose floor for the ship is -7.6.
    EXPECT_LT(Where().y, -30);
    Seconds(1.2);
    EXPECT_EQ(data->_gameState, GameState::Introduce);
    // Together the two waits bracket the 1.3 s mark: the ship is not yet steerable after about 1.2
    // s and is after about 1.35 s.
    Seconds(0.15);
    EXPECT_EQ(data->_gameState, GameState::Playing);
}

TEST_F(PlayerFixture, DragMovesTheShipByTheFingersTravelWithoutJumpsAndStopsAtTheEdges) {
    Down(-3, 5);  // far from the ship: no jump
    Frame(3);
    EXPECT_NEAR(Where().x, 0, 1e-4);
    EXPECT_NEAR(Where().y, -6, 1e-4);

    // The finger travels from (-3, 5) to (-2, 5.5), that is by (1, 0.5), which takes the ship from
    // (0, -6) to (1, -5.5).
    Drag(-2, 5.5, 3);
    EXPECT_NEAR(Where().x, 1, 1e-3);
    EXPECT_NEAR(Where().y, -5.5, 1e-3);

    Input::PointerUp(Pixels(-2, 5.5));
    Frame();
    Down(4, -8);  // lifted and touched elsewhere: still no jump
    Frame(3);
    EXPECT_NEAR(Where().x, 1, 1e-3);

    // 1 + 10 would be 11, so the position is held at the right edge, 4.75.
    Drag(14, -8, 3);  // ten units right: stops on the edge
    EXPECT_NEAR(Where().x, 4.75f, 1e-3);
    // The surplus beyond the edge is not remembered: 4.75 - 1 is 3.75 straight away. Downwards,
    // -5.5 - 12 would be -17.5 and stops at -7.6.
    Drag(13, -20, 3);  // back by one and far down: one unit back at once, the floor below
    EXPECT_NEAR(Where().x, 3.75f, 1e-3);
    EXPECT_NEAR(Where().y, -7.6f, 1e-3);
    Drag(13, 40, 3);
    EXPECT_NEAR(Where().y, 9.9f, 1e-3);
}

TEST_F(PlayerFixture, ManySmallMovesAddUpToTheFingersWholeTravel) {
    Down(0, 0);
    // Two pixels a frame: each step alone is below what a physics step bothers to apply, and
    // some frames have no physics step at all.
    for (int i = 1; i <= 60; ++i)
        Drag(0.02f * i, 0);
    Frame(3);
    // The target has to hold the full sum, 60 steps of 0.02, with nothing lost on the way; the
    // body itself may lag a little behind it.
    EXPECT_NEAR(player->_moveToPosition.x, 1.2f, 1e-4);
    // The body is left alone within about 0.03 of its target.
    EXPECT_NEAR(Where().x, 1.2f, 0.035f);
}

TEST_F(PlayerFixture, KeysSteerAtASteadySpeedSlowerWithShiftAndStopAtTheSameEdges) {
    using Key = Input::Key;
    struct Case {
        const char* what;
        std::vector<Key> keys;
        Vec2 moved;  // in a quarter of a second
    };
    // A quarter of a second at 12 units a second is 3 units. On a diagonal each axis gets 3 times
    // the root of a half, about 2.12, so the length of the path is still 3.
    const float d = 3 * std::sqrt(0.5f);
    const Case cases[] = {
        {"right arrow: 12 units a second", {Key::Right}, {3, 0}},
        {"A", {Key::A}, {-3, 0}},
        {"W and D: a diagonal as fast", {Key::W, Key::D}, {d, d}},
        {"Shift: a third of the speed", {Key::Up, Key::LeftShift}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 from{-1, -1};
        // Each case starts from the same spot, far enough from the edges that a move of 3 units is
        // not cut short. Setting the target and running a few frames brings the body there.
        player->_moveToPosition = from;
        Frame(3);
        for (Key k : c.keys)
            Input::KeyDown(k);
        Seconds(0.25);
        for (Key k : c.keys)
            Input::KeyUp(k);
        Frame(3);
        EXPECT_NEAR(Where().x - from.x, c.moved.x, 0.03f);
        EXPECT_NEAR(Where().y - from.y, c.moved.y, 0.03f);
    }
    // Held long enough, the rectangle's corner and no further; then straight back at once.
    Input::KeyDown(Key::Left);
    Input::KeyDown(Key::Down);
    // Far longer than the way to the corner takes, so the keys go on pushing against both edges.
    Seconds(3);
    EXPECT_NEAR(Where().x, -4.75f, 1e-3);
    EXPECT_NEAR(Where().y, -7.6f, 1e-3);
    Input::KeyUp(Key::Left);
    Input::KeyUp(Key::Down);
    Input::KeyDown(Key::Right);
    Seconds(0.25);
    Input::KeyUp(Key::Right);
    Frame(3);
    // -4.75 + 3 is -1.75. Had the push against the edge been stored up, the ship would have stayed
    // in the corner.
    EXPECT_NEAR(Where().x, -1.75f, 0.03f);

    // Only a steerable ship moves: not while it flies in.
    data->_gameState = GameState::Introduce;
    const Vec2 at = Where();
    Seconds(0.25);
    EXPECT_NEAR(Where().x, at.x, 1e-4);
}

TEST_F(PlayerFixture, APadsStickSteersByHowFarItIsPushedAndTheCursorHidesWhileTheMouseSteers) {
    Input::PadConnected(0);
    player->_moveToPosition = {0, -6};
    Frame(3);
    Input::SetPadAxis(0, Input::PadAxis::LeftX, 0.1f);  // a rest that is not quite centred
    Input::SetPadAxis(0, Input::PadAxis::LeftY, 0.15f);
    Seconds(0.5);
    EXPECT_NEAR(Where().x, 0, 1e-4) << "inside the dead zone, nothing";
    EXPECT_NEAR(Where().y, -6, 1e-4);
    // Speed is scaled over the range beyond the dead zone. If 0.625 is half way, the zone ends at
    // 0.25, since 0.25 + 0.75 / 2 = 0.625; the resting values of 0.1 and 0.15 lie inside it.
    Input::SetPadAxis(0, Input::PadAxis::LeftX, 0.625f);  // half way past the dead zone
    Input::SetPadAxis(0, Input::PadAxis::LeftY, 0);
    Seconds(0.5);
    Input::SetPadAxis(0, Input::PadAxis::LeftX, 0);
    Frame(3);
    // Half of 12 units a second for half a second makes 3 units.
    EXPECT_NEAR(Where().x, 3, 0.03f) << "half speed";
    Input::SetPadAxis(0, Input::PadAxis::LeftY, -1);  // pushed up
    Frame();
    Input::PadDisconnected(0);
    Frame(3);
    // Read only after the pad is gone and the body has settled, so that a later change could come
    // only from steering that went on.
    const float y = Where().y;
    EXPECT_GT(y, -6) << "it had pushed the ship up";
    Seconds(0.25);
    EXPECT_NEAR(Where().y, y, 1e-4) << "an unplugged pad stops steering";

    Down(0, 0);
    EXPECT_FALSE(Input::pointerHidden()) << "a press alone does not hide it";
    Drag(0.5f, 0);
    EXPECT_TRUE(Input::pointerHidden());
    Input::PointerUp(Pixels(0.5f, 0));
    Frame();
    EXPECT_FALSE(Input::pointerHidden());
}

TEST_F(PlayerFixture, TheShieldStopsContactsUntilItHidesAndANewContactThenKills) {
    player->ActiveShield();
    Engine::GameObject* shield = ship->FindChild("Shield");
    ASSERT_TRUE(shield->activeSelf());
    // On a layer that meets the ship but not the shield, so that the shield leaves it be.
    Engine::GameObject* enemy = HarmAt(Where() + Vec2{0.1f, 0}, 13);
    Frame(3);
    EXPECT_TRUE(ship->activeSelf()) << "no death while the shield is up";
    Seconds(5);
    EXPECT_FALSE(shield->activeSelf()) << "the shield lasts 5 s";
    EXPECT_TRUE(ship->activeSelf()) << "the same contact going on does not kill";

    // Contact has to end and begin again. The enemy is moved away and given frames to separate,
    // then brought back, because it is the start of a contact that kills.
    enemy->transform().SetPosition({-4, 8});
    Frame(3);
    enemy->transform().SetPosition(Where());
    Frame(3);
    EXPECT_FALSE(ship->activeSelf());
    EXPECT_EQ(data->_gameState, GameState::Ending);
    EXPECT_EQ(Count(MyEventID::ShowPopupRevive), 0);
    // Just over the one-second delay. The ship's object is inactive by now, so its timer must not
    // depend on the object being active.
    Seconds(1.05);
    EXPECT_EQ(Count(MyEventID::ShowPopupRevive), 1) << "a second after death, although inactive";
}

TEST_F(PlayerFixture, ThreeRevivesAreOfferedAndTheFourthDeathGoesToDefeat) {
    for (int death = 1; death <= 4; ++death) {
        HarmAt(Where());
        Frame(3);
        ASSERT_EQ(data->_gameState, GameState::Ending) << "death " << death;
        Seconds(1.1);
        // The fourth death brings no offer to accept, so the loop ends here and the totals are
        // checked below.
        if (death == 4) break;
        ASSERT_EQ(Count(MyEventID::ShowPopupRevive), death);
        // What the revive screen does when the player takes the offer.
        ++data->_reviveCount;
        data->_reviveIsShowed = false;
        events->DispatcherListener(MyEventID::Revive);
        EXPECT_TRUE(ship->activeSelf());
        EXPECT_TRUE(ship->FindChild("Shield")->activeSelf()) << "revived with the shield";
        Seconds(6);  // fly-in, then the shield's 5 s run out
        ASSERT_EQ(data->_gameState, GameState::Playing);
        // Without this the old enemies would stay where the ship flies, and the next death would
        // no longer come from the one that HarmAt places.
        for (auto* root : world->Roots()) {
            if (root->name() == "Enemy") world->Destroy(root);
        }
        Frame();
    }
    EXPECT_EQ(Count(MyEventID::ShowPopupRevive), 3);
    EXPECT_EQ(Count(MyEventID::ShowPopupDefeat), 1);
}

// The autopilot asked to take one revive offer pays for the first and lets the second lapse.
TEST_F(PlayerFixture, TheAutopilotTakesTheRevivesItIsAllowedAndNoMore) {
    auto* autopilot = world->CreateObject("Autopilot")->AddComponent<Autopilot>();
    autopilot->_revives = 1;
    Frame();
    HarmAt(Where());
    // The offer comes a second after death and the autopilot answers _reviveDelay later; the rest
    // is slack.
    Seconds(1.1 + autopilot->_reviveDelay + 0.1);
    EXPECT_EQ(Count(MyEventID::ShowPopupRevive), 1);
    EXPECT_EQ(data->_reviveCount, 1);
    EXPECT_FALSE(data->_reviveIsShowed);
    EXPECT_TRUE(ship->activeSelf()) << "revived";
    Seconds(6);
    for (auto* root : world->Roots()) {
        if (root->name() == "Enemy") world->Destroy(root);
    }
    Frame();
    ASSERT_EQ(data->_gameState, GameState::Playing);
    HarmAt(Where());
    // Waits longer past the delay than the first time, so that a second acceptance would have had
    // time to happen.
    Seconds(1.1 + autopilot->_reviveDelay + 0.5);
    EXPECT_EQ(Count(MyEventID::ShowPopupRevive), 2) << "offered again";
    EXPECT_EQ(data->_reviveCount, 1) << "but not taken";
    EXPECT_EQ(data->_gameState, GameState::Ending);
    EXPECT_FALSE(ship->activeSelf());
}

namespace {

// A policy whose end-of-level interstitials the test ends.
struct HeldInterstitials : NullMultiAdsManager {
    std::vector<Track::Category> asked;
    std::vector<Engine::CompletionSource<void>> shows;
    Engine::Task<void> ShowInterstitialEndGame(Track::Category category) override {
        asked.push_back(category);
        return shows.emplace_back().Task();
    }
};

struct PlayerWithAds : PlayerFixture {
    std::shared_ptr<HeldInterstitials> ads = std::make_shared<HeldInterstitials>();
    void SetUp() override {
        Halvorin::ServiceLocator::Instance().Provide(ads);  // the ship injects it when it starts
        PlayerFixture::SetUp();
    }
};

}  // namespace

// Ties the test's policy to NullMultiAdsManager for the service locator. An explicit
// specialisation has to be written in a namespace that encloses the template, so it cannot sit in
// the unnamed namespace above.
template <>
struct Halvorin::Implements<HeldInterstitials> : Interfaces<NullMultiAdsManager> {};

TEST_F(PlayerWithAds, ADeathWithNoReviveLeftWaitsForTheInterstitialHoweverItEnds) {
    // With three revives already used, a death skips the offer and goes on towards defeat.
    data->_reviveCount = 3;
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the show fails" : "the show closes");
        // The loop runs twice in the same world, so each pass compares with the count it started
        // from.
        const int defeats = Count(MyEventID::ShowPopupDefeat);
        HarmAt(Where());
        Frame(3);
        Seconds(1.1);
        ASSERT_EQ(ads->asked.size(), ads->shows.size());
        ASSERT_EQ(ads->asked.back(), Track::Category::dialog_level_fail);
        Seconds(2);
        EXPECT_EQ(Count(MyEventID::ShowPopupDefeat), defeats) << "not before it ends";
        // Opened just before the show ends, so that only errors caused by the ending are counted.
        Engine::LogCapture log;
        if (fails) {
            // A failed show is logged as one error, and the defeat screen must follow all the
            // same, or the player would be stuck after the death.
            ads->shows.back().SetException(
                std::make_exception_ptr(std::runtime_error("no network")));
        } else {
            ads->shows.back().SetResult();
        }
        // The code waiting on the task gets a frame to run in before the result is checked.
        Frame();
        EXPECT_EQ(Count(MyEventID::ShowPopupDefeat), defeats + 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), fails ? 1 : 0);
        // Back for the next death, as a revive would bring it.
        data->_reviveIsShowed = false;
        events->DispatcherListener(MyEventID::Revive);
        Seconds(6);
    }
    EXPECT_EQ(ads->asked.size(), 2u);
    EXPECT_EQ(Count(MyEventID::ShowPopupRevive), 0);
}

TEST_F(PlayerFixture, GunItemsRaiseTheLevelToTenAndSwitchShips) {
    const int before = Count(MyEventID::UpdateLevelBullet);
    // The level goes from 1 to 2, since the ship keeps its type when it picks up its own kind.
    player->ChangeStypeGun(ShipType::Hammer);  // the ship flown: a gun level instead
    EXPECT_EQ(data->_bulletCurrentLevel, 2);
    data->_bulletCurrentLevel = 10;
    player->UplevelGun();
    EXPECT_EQ(data->_bulletCurrentLevel, 10);
    // One event from ChangeStypeGun and one from UplevelGun, although the second changed nothing.
    EXPECT_EQ(Count(MyEventID::UpdateLevelBullet), before + 2) << "raised even at the cap";

    player->ChangeStypeGun(ShipType::Tinker);
    EXPECT_EQ(data->_shipSelected, ShipType::Tinker);
    // Changing to another ship neither raises the gun level nor resets it.
    EXPECT_EQ(data->_bulletCurrentLevel, 10);
    EXPECT_TRUE(ship->FindChild("Tinker")->activeSelf());
    EXPECT_FALSE(ship->FindChild("Hammer")->activeSelf());
}

TEST_F(PlayerFixture, SuperFireLastsEightSecondsOfPlayAndRestartsWhenTakenAgain) {
    Engine::GameObject* effect = ship->FindChild("SuperEffect");
    player->TakePowerBullet();
    EXPECT_TRUE(data->_isSuper);
    EXPECT_TRUE(effect->activeSelf());
    Seconds(5);
    EXPECT_NEAR(player->_timePower, 3, 0.05);
    player->TakePowerBullet();
    // Taking it again sets the timer back to 8 s; it does not add 8 to the 3 that were left.
    EXPECT_FLOAT_EQ(player->_timePower, 8);
    data->_gameState = GameState::Paused;  // the timer stands still outside Playing
    // Longer than the whole effect, so a timer that ran on while paused would have ended it.
    Seconds(10);
    EXPECT_TRUE(data->_isSuper);
    data->_gameState = GameState::Playing;
    // 7.9 s and then 0.2 s bracket the 8 s that were left when the pause began.
    Seconds(7.9);
    EXPECT_TRUE(data->_isSuper);
    Seconds(0.2);
    EXPECT_FALSE(data->_isSuper);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(PlayerFixture, AWinFliesTheShipOutAndAsksForTheVictoryScreenAfterThreePointTwoSeconds) {
    const double won = world->time().time;
    events->DispatcherListener(MyEventID::Won);
    // Set after the event, the order in which LevelManager does it, so the ship's listener runs
    // while the state is still Playing.
    data->_gameState = GameState::Won;
    EXPECT_FALSE(ship->FindChild("Trail")->activeSelf());
    Seconds(3.1);
    EXPECT_EQ(Count(MyEventID::ShowPopupWon), 0);
    Seconds(0.15);
    ASSERT_EQ(Count(MyEventID::ShowPopupWon), 1);
    EXPECT_NEAR(raised.back().t - won, 3.2, 2 * GameTest::kFrame);
    // From -6 the ship dips by 2 and then climbs 25, ending at y = 17, well above the 9.9 at which
    // steering stops.
    EXPECT_NEAR(Where().y, -6 - 2 + 25, 1e-3);
}

namespace {

// The shipped ship over a fresh run, each gun with a fire sound of its own so that the looping
// one tells which gun started.
struct ShipSelection : GameTest::BattleFixture {
    struct Body {
        ShipType ship;
        const char* name;
        const char* clip;
    };
    // The order matters: SetUp hands out the clips by index, so Tinker must stay first, Thunder
    // second and Hammer third.
    static constexpr Body kBodies[] = {{ShipType::Tinker, "Tinker", "Audio/tap"},
                                       {ShipType::Thunder, "Thunder", "Audio/coin"},
                                       {ShipType::Hammer, "Hammer", "Audio/explosion"}};
    ManagerAudio* audio = nullptr;

    void SetUp() override {
        BattleFixture::SetUp();
        audio = ManagerAudio::Instance();
        ASSERT_NE(audio, nullptr);
        audio->_tinkerShoot = Engine::AudioClip::Load(kBodies[0].clip);
        audio->_thunderShoot = Engine::AudioClip::Load(kBodies[1].clip);
        audio->_hammerShoot = Engine::AudioClip::Load(kBodies[2].clip);
    }
    // Gives the path of the clip on the shared battle audio source, or an empty string when there
    // is none, which the tests read as no gun having started.
    std::string Looping() const {
        const Engine::AudioClip* clip = audio->_audio->clip();
        return clip ? clip->path() : "";
    }
    // The bodies whose gun shows its muzzle, and the bullets in flight by template name.
    std::set<std::string> Firing(Engine::GameObject* ship) const {
        std::set<std::string> firing;
        for (const Body& body : kBodies) {
            // The muzzle is found as the first child of the body's Gun, so the template has to
            // keep it in that place.
            if (ship->FindChild(body.name)->FindChild("Gun")->Child(0)->activeSelf())
                firing.insert(body.name);
        }
        return firing;
    }
    // Also switches off the bullets it finds, so a later call reports only those fired since.
    std::set<std::string> Bullets() const {
        std::set<std::string> names;
        for (Engine::GameObject* root : world->Roots()) {
            if (root->activeSelf() && root->GetComponent<BulletBehavior>()) {
                names.insert(root->name());
                root->SetActive(false);
            }
        }
        return names;
    }
};

}  // namespace

TEST_F(ShipSelection, OnlyTheSelectedShipsGunStartsShootingAndLoopsItsClip) {
    for (const Body& selected : kBodies) {
        SCOPED_TRACE(selected.name);
        // The previous pass left the state at Playing; the new ship's fly-in has to begin from
        // Introduce.
        data->_gameState = GameState::Introduce;
        data->_shipSelected = selected.ship;
        Engine::GameObject* ship = Engine::Instantiate("Prefabs/GamePlayAutoImport/Player");
        Seconds(1.4);
        EXPECT_EQ(Looping(), "") << "no gun starts before 1.5 s";
        // 2 s in all, past the 1.5 s at which the guns start.
        Seconds(0.6);
        ASSERT_EQ(data->_gameState, GameState::Playing);
        EXPECT_EQ(Looping(), selected.clip);
        EXPECT_EQ(Firing(ship), std::set<std::string>{selected.name});
        EXPECT_EQ(Bullets(), std::set<std::string>{std::string("Bullet") + selected.name});
        world->Destroy(ship);
        // Takes the clip off the source, otherwise the next pass would find the old ship's sound
        // where it expects none.
        audio->PlayAudio(nullptr, true);
        Frame();
    }
}

TEST_F(ShipSelection, AShipChangedBeforeItsGunStartsHandsTheStartToTheNewBody) {
    data->_shipSelected = ShipType::Thunder;
    Engine::GameObject* ship = Engine::Instantiate("Prefabs/GamePlayAutoImport/Player");
    Seconds(0.5);
    ship->GetComponent<Player>()->ChangeShip(ShipType::Tinker);
    // 1.7 s after the ship appeared. The Thunder gun was due at 1.5 s and must stay silent, while
    // the Tinker gun counts its own 1.5 s from the change at 0.5 s and is due at 2.0 s.
    Seconds(1.2);  // past the Thunder gun's start, before the Tinker gun's
    EXPECT_EQ(Looping(), "");
    EXPECT_TRUE(Firing(ship).empty());
    // Now at 2.1 s, just past the new gun's start.
    Seconds(0.4);
    EXPECT_EQ(Looping(), "Audio/tap");
    EXPECT_EQ(Firing(ship), std::set<std::string>{"Tinker"});
    EXPECT_EQ(Bullets(), std::set<std::string>{"BulletTinker"});
}
