/*
 * Drives enemies frame by frame to check their deaths, skill timers and special moves. A skill
 * sits on the same object as its EnemiesBase and shares that enemy's state: _skilling holds the
 * timer, and _moving tells other moves that one of them has the enemy. The game state is the
 * second gate, since timers and paths advance while it is Playing and stand still while Paused.
 * Tests set a skill's fields before the first frame wakes it, then either let the timer fire or
 * call Skill directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/BattleTestSupport.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/SkillBase.h"
#include "game/battle/enemies/moves/EnemiesDropdown.h"
#include "game/battle/enemies/moves/EnemiesGoZicZac.h"
#include "game/battle/enemies/skills/EnemiesShield.h"
#include "game/battle/items/ManagerRandomItems.h"
#include "game/battle/items/MoveItem.h"

using namespace App;
using Engine::GameObject;
using Engine::Vec3;

namespace {

// A skill that counts how often it fires.
struct CountingSkill : SkillBase {
    int fired = 0;
    void Skill() override { ++fired; }
};

struct EnemyFixture : GameTest::BattleFixture {
    void SetUp() override {
        BattleFixture::SetUp();
        // Without this the timers and moves under test would not be running.
        data->_gameState = GameState::Playing;
    }
    // A free enemy (no entry route holds it) at `at`, under `parent`.
    EnemiesBase* Enemy(Vec3 at, GameObject* parent = nullptr) {
        GameObject* o = world->CreateObject("Enemy", parent);
        o->SetTag("Enemy");
        o->transform().SetPosition(at);
        auto* enemy = o->AddComponent<EnemiesBase>();
        enemy->_moving = false;
        return enemy;
    }
};

}  // namespace

// Dying gives score and an item roll only while the game is Playing.
TEST_F(EnemyFixture, ScoreAndDropsComeOnlyFromADeathInPlay) {
    ManagerRandomItems* items = ManagerRandomItems::Instance();
    ASSERT_NE(items, nullptr) << "one of the persistent managers";
    items->_prebCoins = Engine::TemplateRef("Prefabs/Items/Coin");
    // A certain coin takes chance out of the test, so a missing drop can come only from the game
    // state.
    items->SetPercent(Items::Coin, 100);
    struct Case {
        GameState state;
        int score;
        bool drops;
    };
    for (const Case c : {Case{GameState::Playing, 10, true}, Case{GameState::Won, 0, false},
                         Case{GameState::Ending, 0, false}}) {
        SCOPED_TRACE(std::string(GameStateName(c.state)));
        data->_gameState = c.state;
        data->_earnScore = 0;
        EnemiesBase* enemy = Enemy({1, 2, 0});
        Frame();
        // One more than the default health of 10; a hit of 10 would leave the enemy alive and the
        // case would prove nothing.
        enemy->GotHit(11);
        Frame();
        EXPECT_EQ(data->_earnScore, c.score);
        GameObject* coin = world->FindWithTag("Item");
        EXPECT_EQ(coin != nullptr, c.drops);
        if (coin) {
            EXPECT_NEAR(coin->transform().position().x, 1, 1e-4f) << "where the enemy died";
            // Switches the coin off so that the tag search in the next case, which expects no
            // drop, does not find this one.
            ObjectPoolExtention::Recycle(coin);
        }
    }
}

TEST_F(EnemyFixture, AnActiveNowSkillWithFullChanceFiresAtOnceThenEveryCooldown) {
    EnemiesBase* enemy = Enemy({0, 3, 0});
    auto* skill = enemy->gameObject().AddComponent<CountingSkill>();
    skill->_activeNow = true;
    skill->_percent = 100;
    skill->_cooldown = 1;
    Frame(2);  // woken, then its first active frame
    EXPECT_EQ(skill->fired, 1);
    // Slightly over the cooldown, enough for one more firing but not two.
    Seconds(1.05);
    EXPECT_EQ(skill->fired, 2);
    // Three seconds would be three more firings if the timer ran; the count stays at 2 here and
    // again during the pause.
    enemy->_skilling = true;  // held: the timer stands still
    Seconds(3);
    EXPECT_EQ(skill->fired, 2);
    enemy->_skilling = false;
    data->_gameState = GameState::Paused;
    Seconds(3);
    EXPECT_EQ(skill->fired, 2);
    data->_gameState = GameState::Playing;
    // One firing, not several: the time spent held and paused was not saved up.
    Seconds(1.05);
    EXPECT_EQ(skill->fired, 3);
}

TEST_F(EnemyFixture, AnimationNamesPickOneOfAlternativesOrSetAllOfASet) {
    EnemiesBase* enemy = Enemy({0, 3, 0});
    auto* animator = enemy->gameObject().AddComponent<Engine::Animator>();
    animator->SetController(Engine::AnimatorController::FromText(
        R"({"parameters": [{"name": "A", "type": "trigger"}, {"name": "B", "type": "trigger"},
            {"name": "X", "type": "bool"}, {"name": "Y", "type": "bool"}],
            "states": [{"name": "Idle"}]})",
        "test"));
    auto* skill = enemy->gameObject().AddComponent<CountingSkill>();
    Frame();
    int onlyA = 0, onlyB = 0;
    Engine::Random::Seed(7);
    // Both triggers are cleared first, since one left set by the previous round would make both
    // read true. With 40 even draws about 20 go each way, so more than 5 is a loose bound that
    // still catches a choice stuck on one side.
    for (int i = 0; i < 40; ++i) {
        animator->ResetTrigger("A");
        animator->ResetTrigger("B");
        skill->SetAnimTrigger("A|B");
        const bool a = animator->GetBool("A"), b = animator->GetBool("B");
        ASSERT_NE(a, b) << "exactly one of the two";
        (a ? onlyA : onlyB)++;
    }
    EXPECT_GT(onlyA, 5);
    EXPECT_GT(onlyB, 5);
    // "&" sets the whole set, where "|" above picks one name from it.
    skill->SetAnimBool("X&Y", true);
    EXPECT_TRUE(animator->GetBool("X"));
    EXPECT_TRUE(animator->GetBool("Y"));
}

TEST_F(EnemyFixture, AScriptedDiveStopsOnTheBottomEdgeAndComesBack) {
    // The view's bottom edge is at y = -9.6; the dive's steps would end 2 below it.
    EnemiesBase* enemy = Enemy({1, -4, 0});
    auto* dive = enemy->gameObject().AddComponent<EnemiesDropdown>();
    dive->_speed = 10;
    dive->_cooldown = 100;  // no second dive of its own
    // Steps are offsets from where the previous one ended: (1, -4) goes to (1, -7) and would then
    // go to (3, -11.6).
    dive->_ways = {{0, -3}, {2, -4.6f}};
    Frame();
    dive->Skill();
    ASSERT_TRUE(enemy->_moving);
    Vec3 lowest = enemy->transform().position();
    // Follows the dive for at most 120 frames, so a dive that never turns back fails the checks
    // below instead of hanging. The lowest point is kept because the enemy may already be climbing
    // when the loop ends.
    for (int i = 0; i < 120 && dive->_moveDown; ++i) {
        Frame();
        if (enemy->transform().position().y < lowest.y) lowest = enemy->transform().position();
    }
    EXPECT_NEAR(lowest.y, -9.6f, 1e-3f);
    // The last step keeps its direction: 2.6 of its 4.6 down, so as much of its 2 sideways.
    EXPECT_NEAR(lowest.x, 1 + 2 * 2.6f / 4.6f, 1e-3f);
    ASSERT_TRUE(dive->_moveBack);
    Seconds(2);
    EXPECT_FALSE(dive->_moveBack);
    EXPECT_FALSE(enemy->_moving) << "free to roll again";
    EXPECT_LT(Engine::Vec3::Distance(enemy->transform().position(), {1, -4, 0}), 0.1f);
}

TEST_F(EnemyFixture, ADiverReturnsToItsSlotWhereverTheGroupHasMoved) {
    GameObject* group = world->CreateObject("Row1");
    EnemiesBase* enemy = Enemy({-2, 4, 0}, group);
    auto* dive = enemy->gameObject().AddComponent<EnemiesDropdown>();
    dive->_speed = 8;
    dive->_cooldown = 100;
    dive->_ways = {{0, -4}};
    Frame();
    dive->Skill();
    // Outside the group, the enemy's dive is not dragged along when the formation moves.
    EXPECT_NE(enemy->gameObject().parent(), group) << "it leaves its group";
    // The marker keeps the enemy's place inside the group and moves with it, which gives the
    // return flight its target.
    GameObject* marker = dive->_illusion.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->name(), "illusion");
    EXPECT_EQ(marker->parent(), group);
    // The slot moves by the same amount: (-2, 4) becomes (-0.5, 3.5), and that is where the enemy
    // must land.
    group->transform().SetPosition({1.5f, -0.5f, 0});  // the formation moves meanwhile
    Seconds(3);
    EXPECT_FALSE(enemy->_moving);
    EXPECT_EQ(enemy->gameObject().parent(), group) << "back in its group";
    EXPECT_LT(Engine::Vec3::Distance(enemy->transform().position(), {-0.5f, 3.5f, 0}), 0.1f);
}

TEST_F(EnemyFixture, AShieldSoaksUpItsPointsThenTheBodyCanBeHitAgain) {
    EnemiesBase* enemy = Enemy({0, 4, 0});
    enemy->_health = 100;
    auto* body = enemy->gameObject().AddComponent<Engine::CircleCollider>();
    auto* shielding = enemy->gameObject().AddComponent<EnemiesShield>();
    shielding->_shieldHP = 30;
    shielding->_cooldown = 100;
    // The shield object is made as the skill wakes in this frame, and it stays switched off until
    // Skill is called.
    Frame();
    Shield* shield = shielding->_shield.Get();
    ASSERT_NE(shield, nullptr) << "made from Prefabs/Enemies/BigBoy/shield";
    EXPECT_FALSE(shield->gameObject().activeSelf());
    shielding->Skill();
    EXPECT_TRUE(shield->gameObject().activeSelf());
    EXPECT_FALSE(body->Enabled()) << "shots pass the body";
    shield->GotHit(29);
    EXPECT_TRUE(shield->gameObject().activeSelf());
    // 29 of the 30 points are gone, so this hit equals what is left and ends the shield. An
    // enemy's own health differs: a hit equal to it leaves the enemy alive at zero.
    shield->GotHit(1);
    EXPECT_FALSE(shield->gameObject().activeSelf());
    EXPECT_TRUE(body->Enabled());
    EXPECT_FLOAT_EQ(enemy->_health, 100) << "the shield took it all";
}

// The zigzag stands still while the game is paused or another move holds the enemy, and that
// move (a dive, tweened on the same enemy) still runs to its end meanwhile.
TEST_F(EnemyFixture, AZigzagWaitsForTheGameAndForTheEnemysOtherMoves) {
    EnemiesBase* enemy = Enemy({0, 4, 0});
    auto* zigzag = enemy->gameObject().AddComponent<EnemiesGoZicZac>();
    zigzag->_speed = 3;
    zigzag->_differrent = {-0.5f, 0.5f};
    auto* dive = enemy->gameObject().AddComponent<EnemiesDropdown>();
    // Keeps the dive from firing by itself, so the enemy is held just when the test calls Skill.
    dive->_cooldown = 100;
    dive->_speed = 6;
    dive->_ways = {{0, -3}};
    Frame(2);
    ASSERT_TRUE(zigzag->_isStart);
    ASSERT_GT(zigzag->GetTimeMove(), 0);
    Seconds(0.3);
    const Vec3 moved = enemy->transform().position();
    EXPECT_GT(Engine::Vec3::Distance(moved, {0, 4, 0}), 0.3f) << "on its way";

    data->_gameState = GameState::Paused;
    Seconds(1);
    // Exact equality, because a paused zigzag must not move the enemy even by a rounding step.
    EXPECT_EQ(enemy->transform().position(), moved) << "frozen while paused";
    data->_gameState = GameState::Playing;

    // The dive has no sideways part, so a change in x during it could come only from the zigzag
    // still running.
    dive->Skill();
    float drift = 0;  // sideways, while the straight-down dive holds the enemy
    for (int i = 0; i < 4 * 60 && enemy->_moving; ++i) {
        Frame();
        drift = std::fmax(drift, std::fabs(enemy->transform().position().x - moved.x));
    }
    EXPECT_FALSE(enemy->_moving) << "the dive ended and the enemy came back";
    EXPECT_LT(drift, 1e-3f) << "the zigzag waited";
    // The dive gives the enemy back where it took it, so the zigzag can go on from there without a
    // jump.
    EXPECT_LT(Engine::Vec3::Distance(enemy->transform().position(), moved), 0.1f);
    Seconds(0.3);
    EXPECT_GT(Engine::Vec3::Distance(enemy->transform().position(), moved), 0.3f)
        << "and goes on with its path";
}
