/*
 * Plays the skeleton and controller files from the source tree on small object trees and checks
 * poses, skins, animation names and log lines. Two cases step a SkeletonPlayer by hand, mixing
 * code-made changes with skin and animation switches. The last one loads a controller for each
 * listed parameter, sets that parameter and expects a given state one frame later, then looks up
 * the named boss animations. A LogCapture has to exist before a file is loaded, so that complaints
 * made during loading are counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/content/ResourceFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

const std::filesystem::path kAnimations =
    std::filesystem::path(VELMORA_SOURCE_RESOURCES) / "Animations";
constexpr float kStep = 0.125f;

// The target for colour and sprite keys. The sprite starts empty, so a path found in it later was
// written by the player or by a skin.
struct Look : Component, ColorTarget {
    Color color;
    std::string sprite;
    Color AnimatedColor() const override { return color; }
    void SetAnimatedColor(Color c) override { color = c; }
    const std::string& AnimatedSprite() const override { return sprite; }
    void SetAnimatedSprite(const std::string& path) override { sprite = path; }
};

// Builds an object with a Look and the given child paths below it, each with a Look.
GameObject* Rig(World& world, const std::string& name, std::initializer_list<const char*> paths) {
    GameObject* root = world.CreateObject(name);
    root->AddComponent<Look>();
    for (const char* path : paths) {
        GameObject* at = root;
        std::string rest = path;
        while (!rest.empty()) {
            // For "Body/Halo" the first pass takes "Body" and leaves "Halo"; the second finds no
            // slash, so substr(0, npos) takes the rest and the loop ends. Existing children are
            // reused, so paths with a common start share those objects.
            const auto slash = rest.find('/');
            const std::string part = rest.substr(0, slash);
            GameObject* next = at->FindChild(part);
            if (!next) {
                next = world.CreateObject(part, at);
                next->AddComponent<Look>();
            }
            at = next;
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
    }
    return root;
}

// The boss skeletons name their sprites before the bosses bring them; the sprite check reports
// them (one line each), and nothing else may go wrong.
// The source tree's resources while a test runs, so that the sprites the rigs name are found.
struct SourceResources {
    // Initialised before the constructor's body runs, so it holds the old root and not the one set
    // there. The destructor puts it back even when an ASSERT leaves the test early.
    std::string previous = ResourceFiles::Root();
    SourceResources() { ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES); }
    ~SourceResources() { ResourceFiles::SetRoot(previous); }
};

// Warnings and errors.
int Problems(const LogCapture& log) {
    int n = 0;
    for (const auto& line : log.Lines())
        n += line.level != LogLevel::Info ? 1 : 0;
    return n;
}

// The path must exist and its object must have a Look, as neither is checked here; Rig gives one
// to the root and to the objects along its paths.
Look* LookAt(GameObject* root, const char* path) {
    return FindByPath(*root, path)->GetComponent<Look>();
}

}  // namespace

TEST(SkeletonPlayer, SkinByNameResetsToTheSetupPoseAndShowsTheCurrentFrameAtOnce) {
    SourceResources resources;
    World world;
    LogCapture log;
    GameObject* god = Rig(world, "BossGod", {"Body/Halo"});
    GameObject* body = god->FindChild("Body");
    // Set before the data is loaded; this is the position that SetSkin is later expected to bring
    // Body back to.
    body->transform().SetLocalPosition({0, 1, 0});
    auto* player = god->AddComponent<SkeletonPlayer>();
    player->SetData(SkeletonData::LoadFile(kAnimations / "BossGod.json"));
    world.Frame(kStep);
    EXPECT_EQ(Problems(log), 0);
    EXPECT_EQ(player->CurrentAnimationName(), "idle");
    EXPECT_EQ(player->skinName(), "default");
    EXPECT_EQ(LookAt(god, "Body/Halo")->sprite, "Sprites/Battle/Bosses/God/halo_purple");

    player->SetTimeScale(2);
    // Unlike a fresh Animator, the player already advanced by 0.125 s in its first frame. With 3 *
    // 0.125 * 2 = 0.75 s more, the halo is at 0.875 * 180 = 157.5 degrees.
    for (int i = 0; i < 3; ++i)
        world.Frame(kStep);  // idle at 0.125 + 0.75 s: the halo turns 180 degrees per second
    EXPECT_FLOAT_EQ(FindByPath(*god, "Body/Halo")->transform().localRotation(), 157.5f);

    body->transform().SetLocalPosition({3, 3, 0});  // moved by code: not part of the pose
    ASSERT_TRUE(player->SetSkin("green"));
    EXPECT_EQ(player->skinName(), "green");
    EXPECT_EQ(body->transform().localPosition(), Vec3(0, 1, 0)) << "back to the setup pose";
    EXPECT_EQ(LookAt(god, "Body/Halo")->sprite, "Sprites/Battle/Bosses/God/halo_green");
    EXPECT_NEAR(LookAt(god, "Body")->color.g, 1.0f, 1e-6);
    // The green skin's tint has red 0x9C, which is 156 / 255 or about 0.61 as a float.
    EXPECT_NEAR(LookAt(god, "Body")->color.r, 0x9C / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(FindByPath(*god, "Body/Halo")->transform().localRotation(), 157.5f)
        << "the animation's frame is shown again at once";
    EXPECT_EQ(player->CurrentAnimationName(), "idle");
}

TEST(SkeletonPlayer, NamedAnimationsOnTrackZeroAndUnknownNamesChangeNothing) {
    SourceResources resources;
    World world;
    LogCapture log;
    Log::SetStderrEnabled(false);
    GameObject* bee = Rig(world, "BossBee", {"Body/Sting"});
    auto* player = bee->AddComponent<SkeletonPlayer>();
    player->SetData(SkeletonData::LoadFile(kAnimations / "BossBee.json"));
    world.Frame(kStep);
    EXPECT_EQ(player->CurrentAnimationName(), "idle");

    // No frame runs between this call and the first check, so the pose must be applied inside
    // SetAnimation itself.
    ASSERT_TRUE(player->SetAnimation(0, "prick", false));
    GameObject* sting = FindByPath(*bee, "Body/Sting");
    EXPECT_FLOAT_EQ(sting->transform().localPosition().y, -1.45f)
        << "the first frame shows at once";
    for (int i = 0; i < 6; ++i)
        world.Frame(kStep);
    EXPECT_TRUE(player->IsComplete());
    EXPECT_FLOAT_EQ(sting->transform().localPosition().y, -1.45f) << "held at the end";

    ASSERT_TRUE(player->SetAnimation(0, "prick2", true));
    // A loop does not complete, however often it wraps. The expected angle is about 3.33 degrees:
    // 0.05 s into a 0.15 s stretch that falls from 10 to -10.
    for (int i = 0; i < 4; ++i)
        world.Frame(kStep);  // 0.5 s of a 0.3 s loop: 0.2 s in, 10 - 20 * 0.05 / 0.15
    EXPECT_FALSE(player->IsComplete());
    EXPECT_NEAR(sting->transform().localRotation(), 10 - 20 * (0.05f / 0.15f), 1e-4);

    // A valid animation first, with no frame after it: the three refused calls must leave
    // "skill2", the default skin and a track time of 0 as they are.
    ASSERT_TRUE(player->SetAnimation(0, "skill2", false));
    EXPECT_FALSE(player->SetAnimation(0, "prik", true));
    EXPECT_TRUE(log.Contains("SkeletonPlayer on 'BossBee': no animation named 'prik'"));
    EXPECT_FALSE(player->SetAnimation(1, "idle", true));
    EXPECT_TRUE(log.Contains("only track 0"));
    EXPECT_FALSE(player->SetSkin("green"));
    EXPECT_TRUE(log.Contains("SkeletonPlayer on 'BossBee': no skin named 'green'"));
    EXPECT_EQ(player->CurrentAnimationName(), "skill2");
    EXPECT_EQ(player->skinName(), "default");
    EXPECT_FLOAT_EQ(player->trackTime(), 0);
    Log::SetStderrEnabled(true);
}

// Every animator parameter the battle sets, in the controller files it uses, drives a state.
TEST(AnimationContent, EveryBattleParameterIsAuthoredAndLeadsSomewhere) {
    SourceResources resources;
    struct Row {
        const char* file;
        const char* parameter;
        AnimParamType type;
        const char* stateAfter;
    };
    const Row rows[] = {
        {"Enemy", "Hit", AnimParamType::Trigger, "Hit"},
        {"Enemy", "Shield", AnimParamType::Bool, "Shield"},
        {"EnemySkillMove", "Hit", AnimParamType::Trigger, "Hit"},
        {"EnemySkillMove", "Skill", AnimParamType::Trigger, "Dash"},
        {"Level", "move", AnimParamType::Bool, "Move"},
        {"PlayerShield", "Timeout", AnimParamType::Bool, "Timeout"},
        {"BossHydraPart", "Transform", AnimParamType::Trigger, "Head"},
        {"BossChildLaser", "MoveRightBack", AnimParamType::Trigger, "MoveRightBack"},
        {"BossChildLaser", "MoveLeftBack", AnimParamType::Trigger, "MoveLeftBack"},
        {"BossChildLaser", "Hit", AnimParamType::Trigger, "Hit"},
        {"BossHydraPart", "Hit", AnimParamType::Trigger, "Hit"},
        {"Boss", "Hit", AnimParamType::Trigger, "Hit"},
        {"BossBagon", "Hatch", AnimParamType::Trigger, "Hatch"},
        {"BossBagon", "Rage", AnimParamType::Bool, "Rage"},
        {"BossBagonLazer", "Charge", AnimParamType::Trigger, "Charge"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + row.parameter);
        // A new world per row, so a parameter set for one row cannot affect the state that another
        // row starts from.
        World world;
        LogCapture log;
        GameObject* o = Rig(world, row.file, {"Body/Eyes"});  // the slots the boss clips key
        auto* animator = o->AddComponent<Animator>();
        animator->SetController(
            AnimatorController::LoadFile(kAnimations / (std::string(row.file) + ".json")));
        // Enters the default state first; the parameter is then judged by the transition it causes
        // from there in the next single frame.
        world.Frame(kStep);
        const AnimatorController* c = animator->controller();
        const int p = c->FindParameter(row.parameter);
        // A negative index means not found, and p is used as an index on the next line, so the
        // test has to stop here.
        ASSERT_GE(p, 0);
        EXPECT_EQ(c->parameters[p].type, row.type);
        if (row.type == AnimParamType::Bool)
            animator->SetBool(row.parameter, true);
        else
            animator->SetTrigger(row.parameter);
        world.Frame(kStep);
        EXPECT_EQ(animator->CurrentStateName(), row.stateAfter);
        // Stricter than Problems: even an Info line fails. The message is built only on failure,
        // so front() is not called on an empty list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
    }

    for (const auto& [file, names] :
         {std::pair{"BossBee", std::vector<std::string>{"idle", "skill2", "prick", "prick2"}},
          std::pair{"BossGod", std::vector<std::string>{"idle"}}}) {
        // A capture of its own for each file, so that a problem is reported under the file that
        // caused it.
        LogCapture log;
        auto data = SkeletonData::LoadFile(kAnimations / (std::string(file) + ".json"));
        for (const auto& name : names)
            EXPECT_GE(data->FindAnimation(name), 0) << file << " " << name;
        EXPECT_EQ(Problems(log), 0) << file;
    }
    EXPECT_GE(SkeletonData::LoadFile(kAnimations / "BossGod.json")->FindSkin("green"), 0);
}
