/*
 * Drives an Animator in fixed 0.125 s frames and checks which state it is in, what its clip wrote
 * to the objects and what it logged. The fixture cases share an Enemy with a Body child and a
 * controller parsed from JSON; parameters set between frames take effect when the next frame
 * evaluates the transitions. The other cases set up their own objects or only load controllers,
 * covering root motion and faulty data. Frame counts matter: the frame that enters a state shows
 * its clip at time 0, and later frames advance it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

constexpr float kStep = 0.125f;  // exact in binary, so clip times land on keys

// Stands in for a sprite renderer: what colour and sprite keys write to.
struct Look : Component, ColorTarget {
    Color color;
    std::string sprite = "setup";
    Color AnimatedColor() const override { return color; }
    void SetAnimatedColor(Color c) override { color = c; }
    const std::string& AnimatedSprite() const override { return sprite; }
    void SetAnimatedSprite(const std::string& path) override { sprite = path; }
};

// Idle -(Hit)-> Hit -(exit)-> Idle; any -(Shield)-> Shielded -(!Shield)-> Idle.
constexpr const char* kEnemy = R"({
  "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Shield", "type": "bool"},
                 {"name": "speed", "type": "float"}],
  "clips": {
    "Idle": {"loop": true, "length": 1, "curves": [
      {"property": "position.y", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 4}]}]},
    "Hit": {"length": 0.5, "curves": [
      {"path": "Body", "property": "color", "keys": [{"t": 0, "v": [1, 0, 0, 1]}, {"t": 0.5, "v": [1, 1, 1, 1]}]},
      {"path": "Body", "property": "sprite", "keys": [{"t": 0, "v": "hurt"}, {"t": 0.25, "v": "calm"}]}]},
    "Shielded": {"loop": true, "length": 1, "curves": [
      {"path": "Body", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]},
      {"property": "scale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 1, "v": [3, 5]}]},
      {"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 90}]}]},
    "Run": {"length": 1}
  },
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Hit", "clip": "Hit"},
             {"name": "Shielded", "clip": "Shielded", "speed": 2}, {"name": "Run", "clip": "Run"}],
  "default": "Idle",
  "transitions": [
    {"from": "*", "to": "Shielded", "conditions": [{"param": "Shield"}]},
    {"from": "Shielded", "to": "Idle", "conditions": [{"param": "Shield", "value": false}]},
    {"from": "Idle", "to": "Hit", "conditions": [{"param": "Hit"}]},
    {"from": "Hit", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Run", "conditions": [{"param": "speed", "greater": 0.5}]}
  ]
})";

// The Animator sits on the root and the Look on Body, so curves with the path "Body" write to the
// child and curves without a path move the root itself. The child's name therefore has to match
// the paths in kEnemy.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = world.CreateObject("Enemy");
        GameObject* body = world.CreateObject("Body", root);
        look = body->AddComponent<Look>();
        animator = root->AddComponent<Animator>();
        animator->SetController(AnimatorController::FromText(kEnemy, "test/Enemy"));
        // Added before the first frame, so entering the default state is recorded too.
        animator->AddStateEnterListener([this](std::string_view s) { entered.emplace_back(s); });
    }
    // With a fresh controller at speed 1, n frames leave the default state at (n - 1) * 0.125 s,
    // because the first frame only enters it: Frames(2) puts Idle at 0.125 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kStep);
    }

    World world;
    GameObject* root = nullptr;
    Look* look = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> entered;
};

}  // namespace

TEST_F(AnimatorTest, TriggersFireOnceAndPersistUntilConsumedBoolsHoldTheirState) {
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    animator->SetTrigger("Hit");
    EXPECT_TRUE(animator->GetBool("Hit"));
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Hit");
    EXPECT_FALSE(animator->GetBool("Hit")) << "the transition consumes its trigger";
    // An exitTime of 1 is one clip length, not one second: Hit is 0.5 s long, so 4 frames of 0.125
    // s reach the exit, and no condition is needed.
    Frames(4);  // 0.5 s: the exit time
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Frames(4);
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Hit", "Idle"}))
        << "a consumed trigger does not fire again";

    // The any-state transition does not restart the state it leads to while its bool holds.
    animator->SetBool("Shield", true);
    // "from": "*" matches Shielded too, and Shield is true on all five frames, so a count of 1
    // shows that the transition is skipped when its target is already the current state.
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "Shielded");
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "Shielded"), 1);

    // A trigger no transition of the current state uses waits for one that does.
    animator->SetTrigger("Hit");
    // Only Idle has a transition on Hit, so the frames spent in Shielded must leave the trigger
    // set instead of dropping it.
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Shielded");
    animator->SetBool("Shield", false);
    // One frame takes one transition: this one reaches Idle through the cleared bool, and the
    // stored trigger leads on to Hit in the next.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Hit");

    // ResetTrigger withdraws a trigger before it is used.
    Frames(5);
    // Four of the five frames play Hit to its exit. From any state but Idle, the check below would
    // prove nothing about ResetTrigger, so the test stops here.
    ASSERT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger("Hit");
    animator->ResetTrigger("Hit");
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    // 0.75 passes the condition "greater": 0.5. This is a controller parameter named speed; the
    // playback rate is set through SetSpeed.
    animator->SetFloat("speed", 0.75f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
}

TEST_F(AnimatorTest, ClipsKeyPositionScaleRotationColourAlphaAndSprite) {
    root->transform().SetLocalPosition({7, 0, 0});
    Frames(2);  // entered, then Idle at 0.125 s: position.y keyed, x left to code
    EXPECT_EQ(root->transform().localPosition(), Vec3(7, 0.5f, 0));
    // The total is 0.125 + 9 * 0.125 = 1.25 s, which the 1 s loop turns into 0.25 s, and the curve
    // gives 4 * 0.25 = 1.
    Frames(9);  // looped: 1.25 s wraps to 0.25 s
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, 1.0f);

    animator->SetTrigger("Hit");
    Frames(1);  // Hit at 0: red, "hurt"
    EXPECT_EQ(look->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(look->sprite, "hurt");
    Frames(1);  // 0.125 s: a quarter of the way back to white
    EXPECT_FLOAT_EQ(look->color.g, 0.25f);
    EXPECT_EQ(look->sprite, "hurt");
    Frames(1);  // 0.25 s: the sprite steps
    EXPECT_EQ(look->sprite, "calm");

    // Two of these frames finish Hit and the rest play Idle, which has no colour curve, so Hit no
    // longer writes over the colour assigned below.
    Frames(4);
    animator->SetBool("Shield", true);
    look->color = {0.2f, 0.4f, 0.6f, 1};
    // The first frame enters at 0 and the second adds 0.125 * 2 = 0.25 s: alpha 1 - 0.25, scale (1
    // + 2 * 0.25, 1 + 4 * 0.25), rotation 90 * 0.25.
    Frames(2);  // Shielded runs at speed 2: 0.25 s of clip
    EXPECT_FLOAT_EQ(look->color.a, 0.75f);
    EXPECT_FLOAT_EQ(look->color.r, 0.2f) << "an alpha curve leaves the colour alone";
    EXPECT_EQ(root->transform().localScale(), Vec3(1.5f, 2, 1));
    EXPECT_FLOAT_EQ(root->transform().localRotation(), 22.5f);
}

TEST_F(AnimatorTest, StateEnterCallbacksRunAfterThePoseBehavioursFirstThenListeners) {
    // Logs its tag, the state and Body's green at the moment of the call, so one entry shows both
    // the order and whether the pose was already applied.
    struct Recorder : StateBehaviour {
        std::vector<std::string>* log;
        std::string tag;
        void OnStateEnter(Animator& a, const AnimatorStateInfo& s) override {
            log->push_back(
                tag + ":" + std::string(s.name) + "@" +
                std::to_string(a.gameObject().FindChild("Body")->GetComponent<Look>()->color.g));
        }
    };
    std::vector<std::string> log;
    // Turns a "behaviours" entry of this type into a Recorder with the entry's tag. The factory
    // refers to the local log, so controllers using the type belong inside this test.
    StateBehaviour::Register("TestRecorder", [&log](const nlohmann::json& f, std::string&) {
        auto r = std::make_unique<Recorder>();
        r->log = &log;
        r->tag = f.value("tag", "?");
        return r;
    });
    nlohmann::json j = nlohmann::json::parse(kEnemy);
    // Index 1 is Hit in kEnemy's state list; reordering the states there would move the recorders
    // to another state.
    j["states"][1]["behaviours"] = {{{"type", "TestRecorder"}, {"tag", "first"}},
                                    {{"type", "TestRecorder"}, {"tag", "second"}}};
    animator->SetController(AnimatorController::FromJson(j, "test/Recorded"));
    animator->AddStateEnterListener(
        [&](std::string_view s) { log.push_back("A:" + std::string(s)); });
    // Declared ahead of the lambda, which captures it by reference: the id exists only once
    // AddStateEnterListener has returned, and the callback reads it later to remove itself.
    int second = 0;
    second = animator->AddStateEnterListener([&](std::string_view s) {
        log.push_back("B:" + std::string(s));
        animator->RemoveStateEnterListener(second);  // removing itself mid-callback is safe
    });
    // Green starts at 1, so a logged 0.000000 has to come from Hit's first colour key.
    look->color = {1, 1, 1, 1};
    Frames(1);
    animator->SetTrigger("Hit");
    Frames(1);
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"A:Idle", "B:Idle", "first:Hit@0.000000",
                                             "second:Hit@0.000000", "A:Hit", "A:Idle"}))
        << "the Hit pose (green 0) is applied before its callbacks";
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndADisabledAnimatorStandsStill) {
    animator->SetSpeed(2);
    Frames(2);  // entered, then 0.125 s at double speed
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, 1.0f);

    animator->SetEnabled(false);
    animator->SetTrigger("Hit");
    Frames(4);
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, 1.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0.25f);

    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Hit") << "the waiting trigger fires once enabled";

    // Scaled time: a paused game pauses the animator unless it runs on unscaled time.
    world.time().timeScale = 0;
    const float before = animator->CurrentStateTime();
    Frames(2);
    EXPECT_EQ(animator->CurrentStateTime(), before);
    // Unscaled time ignores timeScale but not SetSpeed(2), so one frame adds 0.25 s. That is short
    // of Hit's 0.5 s exit, so the state cannot change under the check.
    animator->SetUnscaledTime(true);
    Frames(1);
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), before + 2 * kStep);
}

TEST(Animator, RootMotionMovesTheObjectInWorldSpaceFromWhereTheStateBegan) {
    World world;
    constexpr const char* kWalk = R"({
      "clips": {"Walk": {"loop": true, "length": 1, "curves": [
        {"property": "position", "keys": [{"t": 0, "v": [1, 1]}, {"t": 1, "v": [3, 1]}]}]}},
      "states": [{"name": "Walk", "clip": "Walk"}]})";
    // A rotated, scaled parent: clip units are world units along world axes.
    GameObject* parent = world.CreateObject("Wave");
    // Under this parent, a local step of +1 in x would be a world step of +2 in y. Seeing +1 along
    // world x instead shows that the parent's rotation and scale do not bend the motion.
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetPosition({10, 0, 0});
    GameObject* moved = world.CreateObject("Moved", parent);
    GameObject* keyed = world.CreateObject("Keyed", parent);
    moved->transform().SetPosition({5, 5, 0});
    for (GameObject* o : {moved, keyed}) {
        auto* a = o->AddComponent<Animator>();
        a->SetController(AnimatorController::FromText(kWalk, "test/Walk"));
        a->SetApplyRootMotion(o == moved);
    }
    // kWalk names no "default", and its single state is entered all the same. The first key (1, 1)
    // must not pull the object there: only the change since entering counts.
    world.Frame(kStep);  // enters Walk
    EXPECT_EQ(moved->transform().position(), Vec3(5, 5, 0)) << "nothing moves on entering";
    for (int i = 0; i < 4; ++i)
        world.Frame(kStep);  // 0.5 s: the clip moved +1 in x
    const Vec3 p = moved->transform().position();
    EXPECT_NEAR(p.x, 6, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    EXPECT_EQ(keyed->transform().localPosition(), Vec3(2, 1, 0)) << "without root motion keys set";

    // Code may move the object meanwhile; the clip adds its motion on top, across loops.
    moved->transform().Translate({0, -1, 0});
    // 12 frames are 1.5 s, taking x from 6 to 6 + 1 + 2 = 9 without a jump back where the loop
    // wraps. The y moved by code stays: 5 - 1 = 4.
    for (int i = 0; i < 12; ++i)
        world.Frame(kStep);  // to 2.0 s: +3 more (1 to the loop's end, 2 for a whole loop)
    EXPECT_NEAR(moved->transform().position().x, 9, 1e-4);
    EXPECT_NEAR(moved->transform().position().y, 4, 1e-4);
}

TEST(Animator, OversizedNumbersAndDeepNestingAreReportedAndTheRestIsKept) {
    LogCapture log;
    Log::SetStderrEnabled(false);
    const std::string clip = R"("clips": {"Idle": {"curves": [{"property": "rotation", "keys": [)";
    struct Case {
        std::string text, expected;
        std::size_t states;  // what is kept
    };
    // 1e400 is beyond a double, so parsing itself fails and no state is kept. 1e39 and -1e300 fit
    // a double but not a float, so they are rejected only when the key is read, and the state
    // stays. Column 41 is where 1e400 begins; editing the text before it shifts the number.
    const Case cases[] = {
        {R"({"states": [{"name": "Idle"}], "speed": 1e400})",
         "Animations/Odd: malformed JSON: number out of range at line 1, column 41: 1e400", 0},
        {"{" + clip + R"({"t": 1e39, "v": 1}]}]}}, "states": [{"name": "Idle", "clip": "Idle"}]})",
         "Animations/Odd: clips.Idle.curves[0].keys[0]: expected {\"t\": time", 1},
        {"{" + clip +
             R"({"t": 0, "v": -1e300}]}]}}, "states": [{"name": "Idle", "clip": "Idle"}]})",
         "Animations/Odd: clips.Idle.curves[0].keys[0].v: number out of range", 1},
        {R"({"states": )" + std::string(50000, '[') + std::string(50000, ']') + "}",
         "Animations/Odd: malformed JSON: nested deeper than 128 levels", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        log.Clear();
        const auto controller = AnimatorController::FromText(c.text, "Animations/Odd");
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_THAT(log.Lines()[0].message, ::testing::StartsWith(c.expected));
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->states.size(), c.states);
    }
    Log::SetStderrEnabled(true);
}

TEST(Animator, BadNamesAndBadDataAreReportedByNameAndChangeNothing) {
    World world;
    LogCapture log;
    Log::SetStderrEnabled(false);
    GameObject* o = world.CreateObject("Enemy");
    auto* animator = o->AddComponent<Animator>();
    animator->SetTrigger("Hit");
    EXPECT_TRUE(log.Contains("Animator on 'Enemy' has no controller (parameter 'Hit')"));

    // Faults are mixed with sound entries to show that a bad entry is dropped alone. Of the two
    // declarations of "Hit" the first counts, as the SetBool message below confirms.
    animator->SetController(AnimatorController::FromText(R"({
      "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Hit", "type": "bool"},
                     {"name": "odd", "type": "int"}],
      "clips": {"Idle": {"curves": [{"property": "colour", "keys": [{"t": 0, "v": 1}]},
                                    {"property": "position", "keys": [{"t": 0, "v": "up"}]},
                                    {"property": "rotation", "keys": [{"t": 0, "v": 5}]}]}},
      "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Gone", "clip": "Nope"}],
      "transitions": [{"from": "Idle", "to": "Nowhere", "conditions": [{"param": "Hit"}]},
                      {"from": "Idle", "to": "Gone", "conditions": [{"param": "Missing"}]},
                      {"from": "Idle", "to": "Gone"},
                      {"from": "Idle", "to": "Gone", "conditions": [{"param": "Hit"}]}]})",
                                                         "Animations/Broken"));
    for (const char* expected : {
             "Animations/Broken: parameters[1]: parameter 'Hit' is declared twice",
             "Animations/Broken: parameters[2].type: unknown parameter type 'int'",
             "Animations/Broken: clips.Idle.curves[0].property: unknown property 'colour'",
             "Animations/Broken: clips.Idle.curves[1].keys[0].v: expected [x, y] or [x, y, z]",
             "Animations/Broken: states[1].clip: no clip named 'Nope'",
             "Animations/Broken: transitions[0].to: no state named 'Nowhere'",
             "Animations/Broken: transitions[1].conditions[0].param: no parameter named 'Missing'",
             "Animations/Broken: transitions[2]: a transition needs conditions or an exit time",
         }) {
        EXPECT_TRUE(log.Contains(expected)) << expected;
    }
    // What was sound is kept: the rotation curve, the last transition.
    ASSERT_NE(animator->controller(), nullptr);
    // The survivor is transitions[3]. It leads to Gone, so a state whose clip is missing can still
    // be a target.
    EXPECT_EQ(animator->controller()->transitions.size(), 1u);
    world.Frame(kStep);
    EXPECT_FLOAT_EQ(o->transform().localRotation(), 5.0f);

    // Loading has already logged "no state named 'Nowhere'", which would satisfy the check after
    // Play even if Play said nothing.
    log.Clear();
    animator->SetBool("Hit", true);
    EXPECT_TRUE(log.Contains("parameter 'Hit' is a trigger, not for SetBool"));
    EXPECT_FALSE(animator->GetBool("Shield"));
    EXPECT_TRUE(log.Contains("Animator on 'Enemy': no parameter named 'Shield'"));
    animator->Play("Nowhere");
    EXPECT_TRUE(log.Contains("no state named 'Nowhere'"));
    // Had SetBool set the trigger despite its complaint, the kept Idle -> Gone transition would
    // fire in this frame. Staying in Idle thus covers SetBool as well as Play.
    world.Frame(kStep);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    log.Clear();
    auto empty = AnimatorController::FromText("{\"states\": [", "Animations/Cut");
    EXPECT_TRUE(log.Contains("Animations/Cut: malformed JSON"));
    animator->SetController(empty);
    world.Frame(kStep);  // an empty controller plays nothing, and nothing breaks
    EXPECT_EQ(animator->CurrentStateName(), "");
    Log::SetStderrEnabled(true);
}
