/*
 * Writes small prefab and scene files as JSON text, runs the wave timing check over them and
 * compares the problems it reports. The helpers nest: Spawner or kPlaced gives the content of a
 * wave, Wave wraps it, and Level puts the joined waves into a scene file, which has to be written
 * before the check runs. The expected texts pin two limits, 2 s for the first wave and 7 s for
 * later ones; a wave whose first enemy comes at or after its limit is a problem.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TempResources.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "game/GameTestSupport.h"
#include "game/battle/waves/WaveTimingCheck.h"
#include "game/core/GameComponents.h"

using namespace App;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// Stands in for the bosses' entrance where they are not built in: only its name matters here.
class EntranceStandIn : public Engine::Component {
public:
    // Declares no fields, because the Chief prefab gives the component nothing but its type.
    static void Fields(Engine::FieldTable<EntranceStandIn>&) {}
};

struct WaveTiming : ::testing::Test {
    TempResources temp{"velmora-wave-timing"};

    void SetUp() override {
        Engine::RegisterEngineComponents();
        RegisterGameComponents();
        // Registering only when the name is free keeps a BossBase that is already there in use,
        // and keeps a repeated SetUp from adding a second one under the same name.
        if (!Engine::ComponentRegistry::Find("BossBase"))
            Engine::ComponentRegistry::Register<EntranceStandIn>("BossBase");
        // The tag decides how a template counts: Enemy and Boss end the wait for a first enemy,
        // while Meteor does not, as Wave2 of the Late scene shows.
        temp.Write("Prefabs/Foe.json", R"({"tag": "Enemy"})");
        temp.Write("Prefabs/Chief.json",
                   R"({"tag": "Boss", "components": [{"type": "BossBase"}]})");
        temp.Write("Prefabs/Rock.json", R"({"tag": "Meteor"})");
    }

    // A level scene whose LevelManager holds these children, in this order.
    void Level(const std::string& name, const std::string& waves) {
        // The waves text goes between the brackets unchanged, so callers put the commas between
        // waves themselves and leave none at the end.
        temp.Write("Scenes/" + name + ".json", R"({"name": ")" + name +
                                                   R"(", "objects": [{"name": "LevelManager",
                   "components": [{"type": "LevelManager"}], "children": [)" +
                                                   waves + "]}]}");
    }
    // The wave itself is written switched off and its enemies still count; it is an inactive
    // object below the wave that hides them.
    static std::string Wave(int n, const std::string& children) {
        return R"({"name": "Wave)" + std::to_string(n) + R"(", "active": false, "children": [)" +
               children + "]}";
    }
    // A spawner of these templates ("" for a route without one).
    static std::string Spawner(float delay, float gap, const std::vector<std::string>& enemies) {
        std::string routes;
        // An empty name still makes a route, because each route takes up one interval: the enemy
        // of route i comes at delay + i x gap, counting from 0.
        for (const auto& e : enemies)
            routes += std::string(routes.empty() ? "" : ",") + R"({"_enemyPrefab": ")" + e +
                      R"(", "_points": [[0, 5]]})";
        return R"({"name": "Spawner", "components": [{"type": "SpawnEnemy", "_delayDuration": )" +
               std::to_string(delay) + R"(, "_deltaDuration": )" + std::to_string(gap) +
               R"(, "_introRoute": [)" + routes + "]}]}";
    }
    // An enemy placed in the wave without a spawner is there from the start, so it meets either
    // limit.
    static constexpr const char* kPlaced = R"({"template": "Prefabs/Foe", "name": "Placed"})";

    std::vector<std::string> Problems() {
        std::vector<std::string> problems;
        WaveTimingCheck::Run(problems);
        return problems;
    }
};

}  // namespace

TEST_F(WaveTiming, WavesWhoseFirstEnemyComesInTimeAreFine) {
    // First enemies come at 0 s in Wave1 (limit 2), 6.5 + 1 x 0.4 = 6.9 s in Wave2, 1.9 s in Wave3
    // and 0.5 + 3 = 3.5 s for the boss in Wave4 (limit 7 for these three).
    Level("Good", Wave(1, kPlaced) + "," + Wave(2, Spawner(6.5f, 0.4f, {"", "Prefabs/Foe"})) + "," +
                      Wave(3, Spawner(1.9f, 0, {"Prefabs/Foe"})) + "," +
                      Wave(4, Spawner(0.5f, 0, {"Prefabs/Chief"})));
    // A scene without a level is no concern of this check.
    temp.Write("Scenes/Menu.json", R"({"name": "Menu", "objects": [{"name": "Canvas"}]})");
    EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(WaveTiming, LateEmptyAndMisnamedWavesAreProblemsNamingTheSceneAndTheWave) {
    Level("Late",
          // Exactly at the check is too late: the wave is found empty in that frame.
          Wave(1, Spawner(2, 0.2f, {"Prefabs/Foe"})) + "," +
              // Meteors and routes without a template show nothing; the skipped route's
              // interval still passes: the enemy comes at 6.5 + 2 x 0.3.
              Wave(2, Spawner(6.5f, 0.3f, {"Prefabs/Rock", "", "Prefabs/Foe"})) + "," +
              // An enemy in a child switched off stays hidden.
              Wave(3, R"({"name": "Off", "active": false, "children": [)" + std::string(kPlaced) +
                          "]}") +
              "," + Wave(4, "") + "," +
              // A boss alone in the first wave is still behind its entrance at the check.
              Wave(5, Spawner(4.5f, 0, {"Prefabs/Chief"})));
    // Both waves hold an enemy from the start, so the only problem here is the name: with two
    // children the second has to be Wave2.
    Level("Gap", Wave(1, kPlaced) + "," + Wave(3, kPlaced));
    // The boss shows at 0.5 + 3 = 3.5 s, which the 7 s limit of a later wave would allow but the 2
    // s limit of the first does not.
    Level("BossFirst", Wave(1, Spawner(0.5f, 0, {"Prefabs/Chief"})));
    const std::string found = " and finds the wave cleared";
    // The match is exact in number and text but not in order, so the order in which scenes are
    // visited does not matter.
    EXPECT_THAT(
        Problems(),
        UnorderedElementsAre(
            "Scenes/Late.json: LevelManager/Wave1: the first enemy appears 2 s after the wave "
            "starts, but its clear check turns on 2 s after it starts (the first wave)" +
                found,
            "Scenes/Late.json: LevelManager/Wave2: the first enemy appears 7.1 s after the wave "
            "starts, but its clear check turns on 7 s after it starts" +
                found,
            "Scenes/Late.json: LevelManager/Wave3: no enemy ever appears; its clear check turns "
            "on 7 s after it starts" +
                found,
            "Scenes/Late.json: LevelManager/Wave4: no enemy ever appears; its clear check turns "
            "on 7 s after it starts" +
                found,
            "Scenes/Late.json: LevelManager/Wave5: the first enemy appears 7.5 s after the wave "
            "starts (a boss shows 3 s after it starts), but its clear check turns on 7 s after "
            "it starts" +
                found,
            "Scenes/Gap.json: LevelManager/Wave2: missing: the level has 2 children, which must "
            "be named Wave1 to Wave2",
            "Scenes/BossFirst.json: LevelManager/Wave1: the first enemy appears 3.5 s after the "
            "wave starts (a boss shows 3 s after it starts), but its clear check turns on 2 s "
            "after it starts (the first wave)" +
                found));
}

TEST_F(WaveTiming, CheckContentRunsTheWaveCheck) {
    Level("Late", Wave(1, Spawner(3, 0, {"Prefabs/Foe"})));
    const auto problems = Engine::Resources::CheckContent();
    // CheckContent may report other problems about this small content too, so it is enough that
    // one entry begins with the wave's message.
    EXPECT_THAT(problems,
                ::testing::Contains(::testing::StartsWith(
                    "Scenes/Late.json: LevelManager/Wave1: the first enemy appears 3 s")));
}
