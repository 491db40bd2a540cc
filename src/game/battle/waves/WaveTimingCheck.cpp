/*
 * Works out from content alone when each wave first shows an enemy, and reports waves that would
 * count as cleared before that. Run builds every scene dormant, finds its level object and asks
 * FirstEnemy about each WaveN child. FirstEnemy walks the wave's objects and spawners, adding up
 * authored delays, while Earliest keeps the smallest time. Spawned templates are built in a world
 * of their own and their results cached for the length of one FirstEnemy call.
 */
#include "game/battle/waves/WaveTimingCheck.h"

#include <cstdio>
#include <map>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Scenes.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "game/battle/level/LevelManager.h"
#include "game/battle/waves/SpawnEnemy.h"

namespace App {

namespace {

bool CountsForTheWave(const Engine::GameObject& o) {
    return o.tag() == "Enemy" || o.tag() == "Boss";
}

// Seconds a boss entrance hides this object (0 for anything else). The entrance component comes
// with the bosses; before they are registered there is nothing to wait for.
float EntranceOf(const Engine::GameObject& o) {
    // Looked up by name, so this check does not depend on the boss code.
    const Engine::ComponentType* entrance = Engine::ComponentRegistry::Find("BossBase");
    return entrance && entrance->FindOn(o) ? WaveTimingCheck::kBossEntrance : 0.0f;
}

// What a spawned template gives a wave, by template path: none when it makes nothing the check
// counts, else the seconds its entrance hides it. Kept for one check only: the templates may
// change between two.
using SpawnCache = std::map<std::string, std::optional<float>>;

std::optional<float> SpawnedShows(const Engine::Template& t, SpawnCache& cache) {
    // An empty result is cached as well, so a template that shows nothing is not built again for
    // the next route.
    if (auto it = cache.find(t.path()); it != cache.end()) return it->second;
    // The built objects are needed only within this call; just the seconds leave it.
    Engine::World scratch;
    std::optional<float> shows;
    if (Engine::GameObject* root = Engine::BuildDormant(t, scratch);
        root && CountsForTheWave(*root))
        shows = EntranceOf(*root);
    return cache[t.path()] = shows;
}

// On a tie the entry found first stays, along with its boss flag.
void Earliest(std::optional<WaveTimingCheck::FirstShow>& first, float seconds, bool boss) {
    if (!first || seconds < first->seconds) first = WaveTimingCheck::FirstShow{seconds, boss};
}

// Visits the object before its children, with times counted from the wave's activation. The wave's
// own active flag is not tested, because waves are authored inactive; only children are filtered
// by theirs.
void Walk(const Engine::GameObject& o, std::optional<WaveTimingCheck::FirstShow>& first,
          SpawnCache& cache) {
    if (CountsForTheWave(o)) {
        // An object already in the wave shows at 0 seconds, or at 3 if it has a boss entrance.
        const float entrance = EntranceOf(o);
        Earliest(first, entrance, entrance > 0);
    }
    std::vector<SpawnEnemy*> spawners;
    o.GetComponents(spawners);
    for (const SpawnEnemy* spawner : spawners) {
        if (!spawner->Enabled()) continue;
        const auto& routes = spawner->IntroRouteCount();
        for (std::size_t k = 0; k < routes.size(); ++k) {
            const Engine::Template* t = routes[k]._enemyPrefab.Get();
            if (!t) continue;  // skipped, though its interval still passes
            const std::optional<float> entrance = SpawnedShows(*t, cache);
            if (!entrance) continue;
            // With a delay of 0.5 and a gap of 0.2, the third route (k = 2) spawns at 0.9 seconds,
            // and a boss there shows at 3.9. Slow motion is not counted.
            const float gap = spawner->_deltaDuration > 0 ? spawner->_deltaDuration * k : 0.0f;
            Earliest(first, spawner->_delayDuration + gap + *entrance, *entrance > 0);
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const Engine::GameObject* child = o.Child(i);
        // A child switched off stays off when its wave is switched on.
        if (child->activeSelf()) Walk(*child, first, cache);
    }
}

// Prints two decimals and trims them: 2.00 becomes "2 s" and 2.50 becomes "2.5 s". The decimal
// point stops the loop, so the zeros of a number like 10 survive.
std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    std::string out = text;
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out + " s";
}

// Depth first, testing each object before its children, so the first match in child order is used.
const Engine::GameObject* FindLevel(const Engine::GameObject& o) {
    if (o.GetComponent<LevelManager>()) return &o;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (const Engine::GameObject* found = FindLevel(*o.Child(i))) return found;
    }
    return nullptr;
}

}  // namespace

std::optional<WaveTimingCheck::FirstShow> WaveTimingCheck::FirstEnemy(
    const Engine::GameObject& wave) {
    SpawnCache cache;
    std::optional<FirstShow> first;
    Walk(wave, first, cache);
    return first;
}

void WaveTimingCheck::Run(std::vector<std::string>& problems) {
    for (const std::string& scene : Engine::Scenes::SceneNames()) {
        // Owns the scene's objects, so it must outlive the level and wave pointers used below.
        Engine::World scratch;
        const Engine::GameObject* level = nullptr;
        for (const Engine::GameObject* root : Engine::Scenes::BuildDormant(scene, scratch)) {
            if ((level = FindLevel(*root))) break;
        }
        // A scene without a LevelManager is not a level and has nothing to check.
        if (!level) continue;
        const std::string file = "Scenes/" + scene + ".json: ";
        const std::size_t waves = level->childCount();
        // The child count fixes which names are expected. Three children named Wave1, Wave2 and
        // Extra give a missing Wave3.
        for (std::size_t n = 1; n <= waves; ++n) {
            const std::string name = "Wave" + std::to_string(n);
            const std::string where = file + level->name() + "/" + name;
            const Engine::GameObject* wave = level->FindChild(name);
            if (!wave) {
                problems.push_back(where + ": missing: the level has " + std::to_string(waves) +
                                   " children, which must be named Wave1 to Wave" +
                                   std::to_string(waves));
                continue;
            }
            // A boss placed directly in a wave, with nothing showing sooner, is reported in Wave1
            // (3 against 2) but passes in a later wave (3 against 7). A time equal to the limit is
            // reported too.
            const float limit = n == 1 ? kFirstWaveLimit : kLaterWaveLimit;
            const std::string check = "its clear check turns on " + Seconds(limit) +
                                      " after it starts" + (n == 1 ? " (the first wave)" : "");
            const std::optional<FirstShow> first = FirstEnemy(*wave);
            if (!first) {
                problems.push_back(where + ": no enemy ever appears; " + check +
                                   " and finds the wave cleared");
            } else if (first->seconds >= limit) {
                problems.push_back(where + ": the first enemy appears " + Seconds(first->seconds) +
                                   " after the wave starts" +
                                   (first->boss ? " (a boss shows 3 s after it starts)" : "") +
                                   ", but " + check + " and finds the wave cleared");
            }
        }
    }
}

}  // namespace App
