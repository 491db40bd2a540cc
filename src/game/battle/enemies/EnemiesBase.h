#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/battle/enemies/IMove.h"
#include "game/battle/level/IDamage.h"
#include "game/battle/level/IHealth.h"

namespace Engine {
class Animator;
}

namespace App {

// An enemy's health and death. An enemy object carries one (bosses derive from it) and the tag
// "Enemy" ("Boss" for bosses), which keeps its wave open until it is gone.
//
// Dying while the game is Playing gives the score, an item roll, the death effect and the death
// sound; dying in any other state (the scene closing, the level already won) gives nothing.
//
// `_moving` and `_skilling` are the enemy's two holds: skills roll only while both are clear. An
// enemy starts held (its entry route releases it); one placed by hand in a wave, which has no
// route, is authored with "_moving": false.
class EnemiesBase : public Engine::Component, public IHealth, public IDamage, public IMove {
public:
    bool _moving = true;     // in a scripted move: skills wait
    bool _skilling = false;  // a skill that holds the enemy is running
    float _health = 10;
    int _score = 10;
    float _maxHealt = 0;
    float _timeScale = 1;                        // engine time-scale pulse when it dies
    Engine::TemplateRef _ef_destroy;             // death effect
    Engine::Handle<Engine::Animator> _animator;  // optional; trigger "Hit"

    // A hit larger than the remaining health destroys the enemy; a hit equal to it leaves it at 0
    // (and plays "Hit").
    void GotHit(int damageTaken) override;
    int GetDamage() override { return 1; }
    // Ignored while the enemy is in a scripted move.
    void MoveTo(Engine::Vec3 endPosition, float moveDuration) override;

    void Start() override;
    void OnDestroy() override;

    virtual void PlayDestroyAudio();
    virtual void RandomItems();
    virtual void AddScore();
    virtual void ShowDieEffect();

    static void Fields(Engine::FieldTable<EnemiesBase>& f) {
        f.Field("_moving", &EnemiesBase::_moving)
            .Field("_health", &EnemiesBase::_health)
            .Field("_score", &EnemiesBase::_score)
            .Field("_timeScale", &EnemiesBase::_timeScale)
            .Field("_ef_destroy", &EnemiesBase::_ef_destroy);
    }
};

}  // namespace App
