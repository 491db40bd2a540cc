#pragma once

#include "engine/core/Object.h"
#include "game/core/ListenerHandle.h"
#include "game/core/Singleton.h"

namespace Engine {
class Animator;
class GameObject;
}  // namespace Engine

namespace App {

class ManagerData;

// The root of a level scene. Its direct children are the waves ("Wave1", "Wave2"...), inactive
// as authored; it shows them one after another, tells when a wave is cleared (nothing tagged
// "Enemy" or "Boss" left), declares the level won, and carries out the bomb and slow-motion
// boosters.
//
// Timeline (game seconds after the level begins, or after a clear):
//   0 Introduce / Waiting, wave title; 3 wave 1 on; 5 clear check on;
//   clear+0 Waiting, next wave number, title (or Won); clear+3 next wave on; clear+10 check on.
class LevelManager : public Singleton<LevelManager> {
public:
    // Run state; nothing is authored (the waves are the children).
    Engine::Handle<ManagerData> _mgData;         // taken when the level begins
    Engine::Handle<Engine::Animator> _animator;  // its own, optional; "move" goes off at a clear

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Wave(int waveIndex, bool state);
    void FirstWave();
    void NextWave();
    void StartLevel();
    void TurnOnChecker();
    void ActiveBomB52();
    void BomExploded();
    void ActiveSlowmotion();
    void NormalMotion();
    bool CheckBoss(Engine::GameObject* waveTransform) const;
    void ActiveWave(Engine::GameObject* waveTransform, bool state);

    static constexpr float kFirstWaveDelay = 3;
    static constexpr float kStartLevelDelay = 5;
    static constexpr float kNextWaveDelay = 3;
    static constexpr float kCheckerDelay = 10;
    static constexpr float kBombDelay = 0.5f;
    static constexpr int kBombDamage = 1000;
    static constexpr float kSlowTimeScale = 0.4f;
    static constexpr float kSlowDuration = 3;

private:
    void CheckWaveCleared();

    ListenerHandle _listeners;
};

}  // namespace App
