/*
 * Drives a level from timers and one per-frame check, with the run's state kept in ManagerData
 * rather than here. Start resets that state and schedules the first wave; CheckWaveCleared then
 * closes its own gate, moves the wave number on and either ends the level or schedules NextWave
 * and TurnOnChecker, which opens the gate again. The check needs both _waveState and _gameState at
 * Playing: the timers here set the first, while Player sets the second when its fly-in ends. The
 * bomb and slow-motion boosters arrive as events and run beside this cycle.
 */
#include "game/battle/level/LevelManager.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/effects/ManagerPool.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/level/IDestroy.h"
#include "game/battle/level/IHealth.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"

namespace App {

namespace {
const char* const kEnemyTag = "Enemy";
const char* const kBossTag = "Boss";
const char* const kEnemyWeaponTag = "EnemyWeapon";

std::vector<Engine::Handle<Engine::GameObject>> ActiveWithTag(Engine::World& world,
                                                              const char* tag) {
    std::vector<Engine::GameObject*> found;
    world.FindAllWithTag(tag, found);
    // Hits may destroy or deactivate others: hold them weakly while walking.
    return {found.begin(), found.end()};
}
}  // namespace

void LevelManager::Awake() {
    // A duplicate stops here, so it neither looks up the animator nor preloads the pool.
    if (!SingletonAwake()) return;
    _animator = GetComponent<Engine::Animator>();
    if (auto* pool = ManagerPool::Instance()) pool->Preload();
}

void LevelManager::Start() {
    if (!IsInstance()) return;
    _mgData = ManagerData::Instance();
    if (auto* data = _mgData.Get()) {
        data->_earnScore = 0;
        data->_earnTime = 0;
        data->_earnCoin = 0;
        data->_earnGem = 0;
        data->_currentWave = 1;
        data->_bulletCurrentLevel = 1;
        // Each direct child counts as a wave, so a helper object placed under this root would add
        // a wave that Wave() cannot find by name.
        data->_maxWave = static_cast<int>(gameObject().childCount());
        data->_reviveCount = 0;
        data->_reviveGemCost = 0;
        data->_useHeartCount = 0;
    }
    // The two seconds between these calls let the wave put its tagged objects in the scene; a
    // check made before they exist would take the empty scene for a cleared wave.
    Invoke("FirstWave", kFirstWaveDelay, [this] { FirstWave(); });
    Invoke("StartLevel", kStartLevelDelay, [this] { StartLevel(); });
    _listeners.Listen(MyEventID::ActiveBomB52, this, &LevelManager::ActiveBomB52)
        .Listen(MyEventID::ActiveSlow, this, &LevelManager::ActiveSlowmotion);
    // Raised after the reset above, so a listener that reads the wave number finds 1.
    if (auto* events = ManagerEvents::Instance())
        events->DispatcherListener(MyEventID::ShowWaveTitle);
    if (auto* data = _mgData.Get()) {
        data->_gameState = GameState::Introduce;
        data->_waveState = WaveState::Waiting;
    }
}

void LevelManager::Update() {
    if (!IsInstance()) return;
    CheckWaveCleared();
    // Counts in every game state, the intro and the time after a death included.
    if (auto* data = _mgData.Get()) data->_earnTime += world().time().deltaTime;
}

void LevelManager::CheckWaveCleared() {
    auto* data = _mgData.Get();
    if (!data) return;
    // While the ship is dead the game state is Ending, so a wave emptied meanwhile counts as
    // cleared only once a revived ship has flown in.
    if (data->_waveState != WaveState::Playing || data->_gameState != GameState::Playing) return;
    if (world().AnyActiveWithTag(kEnemyTag) || world().AnyActiveWithTag(kBossTag)) return;

    // Closed first, or the still empty scene would count as another clear on the next frame.
    data->_waveState = WaveState::Waiting;
    data->_currentWave += 1;
    // With three waves, clearing the third makes the number 4, and 4 > 3 ends the level; the
    // number then stays one past the last wave.
    if (data->_currentWave > data->_maxWave) {
        if (auto* events = ManagerEvents::Instance()) events->DispatcherListener(MyEventID::Won);
        if (auto* reward = data->_allData.RewardOf(data->_currentLevel)) {
            data->_earnCoin += reward->amount;
        } else {
            // A short reward table must not stop the level from ending.
            Engine::Log::Error("No coin reward for level " + std::to_string(data->_currentLevel) +
                               " in " + ManagerData::kLevelDataResource);
        }
        if (auto* audio = ManagerAudio::Instance()) audio->PlayAudio(nullptr, true);
        // Leaving Playing also stops Player's steering and contact deaths, so neither disturbs its
        // fly-out.
        data->_gameState = GameState::Won;
    } else {
        if (auto* events = ManagerEvents::Instance())
            events->DispatcherListener(MyEventID::ShowWaveTitle);
        // The new wave gets seven seconds to fill before the check resumes at ten.
        Invoke("NextWave", kNextWaveDelay, [this] { NextWave(); });
        Invoke("TurnOnChecker", kCheckerDelay, [this] { TurnOnChecker(); });
    }
    if (auto* animator = _animator.Get()) animator->SetBool("move", false);
}

void LevelManager::OnDestroy() {
    // A duplicate being destroyed must not empty the pool that the real instance is using.
    if (IsInstance()) {
        if (auto* pool = ManagerPool::Instance()) pool->ClearAllPool();
        // Nothing to collect: memory goes back as objects are destroyed.
    }
    SingletonDestroy();
}

void LevelManager::Wave(int waveIndex, bool state) {
    const std::string name = "Wave" + std::to_string(waveIndex);
    Engine::GameObject* wave = gameObject().FindChild(name);
    if (!wave) {
        Engine::Log::Error("Can't find: " + name);
        return;
    }
    wave->SetActive(state);
}

void LevelManager::FirstWave() {
    if (auto* data = _mgData.Get()) Wave(data->_currentWave, true);
}

void LevelManager::NextWave() {
    auto* data = _mgData.Get();
    if (!data) return;
    // The number already moved on at the clear: after wave 1 it is 2, so Wave1 goes off and Wave2
    // on. The old wave's object stays active until this point.
    Wave(data->_currentWave - 1, false);
    Wave(data->_currentWave, true);
}

void LevelManager::StartLevel() {
    if (auto* data = _mgData.Get()) data->_waveState = WaveState::Playing;
}

void LevelManager::TurnOnChecker() {
    if (auto* data = _mgData.Get()) data->_waveState = WaveState::Playing;
}

void LevelManager::ActiveBomB52() {
    Invoke("BomExploded", kBombDelay, [this] { BomExploded(); });
}

void LevelManager::BomExploded() {
    for (const char* tag : {kEnemyTag, kBossTag}) {
        for (auto& handle : ActiveWithTag(world(), tag)) {
            Engine::GameObject* target = handle.Get();
            // An earlier hit in this walk may have destroyed this target, so each handle is
            // resolved just before use.
            if (!target) continue;
            if (auto* health = target->GetComponent<IHealth>()) health->GotHit(kBombDamage);
        }
    }
    // Gathered only after the hits, so weapons that enemies release while being hit are included.
    for (auto& handle : ActiveWithTag(world(), kEnemyWeaponTag)) {
        Engine::GameObject* target = handle.Get();
        if (!target) continue;
        if (auto* weapon = target->GetComponent<IDestroy>()) weapon->DestroyThis();
    }
    if (auto* data = _mgData.Get())
        ObjectPoolExtention::Spawn(data->_effectBombExploded, nullptr, {0, 0});
}

void LevelManager::ActiveSlowmotion() {
    if (auto* data = _mgData.Get()) {
        // Changes only the values in ManagerData; the slow-down reaches whatever code reads them.
        data->_slowing = true;
        data->_timeScale = kSlowTimeScale;
    }
    Invoke("NormalMotion", kSlowDuration, [this] { NormalMotion(); });
}

void LevelManager::NormalMotion() {
    if (auto* data = _mgData.Get()) {
        data->_timeScale = 1;
        data->_slowing = false;
    }
}

bool LevelManager::CheckBoss(Engine::GameObject* waveTransform) const {
    if (!waveTransform) return false;
    // Looks at direct children only; a boss nested deeper is not found.
    for (std::size_t i = 0; i < waveTransform->childCount(); ++i) {
        if (waveTransform->Child(i)->CompareTag(kBossTag)) return true;
    }
    return false;
}

void LevelManager::ActiveWave(Engine::GameObject* waveTransform, bool state) {
    if (waveTransform) waveTransform->SetActive(state);
}

}  // namespace App
