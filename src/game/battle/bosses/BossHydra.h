#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "game/battle/enemies/EnemiesBase.h"

namespace App {

// One part of the segmented boss. The head (a part with body templates) makes the rest of the
// chain when it starts, shows its health bar and sounds the alarm; once its entry route is done
// it bounces about the view, and every part drags the one behind it one y scale away. Only the
// head can be hit. When a part dies, the one behind it becomes the head, gets its own health bar
// and, 2 s later, moves on 1.2 times as fast; the boss is beaten when the last part dies. Every
// part carries the tag "Boss", so its wave lasts as long as the chain.
class BossHydra : public EnemiesBase {
public:
    // The parts behind this one, in order; they must have none of their own, so the chain ends.
    // Authored as "_BodyBossHydra" (a leading underscore and capital is reserved in C++).
    std::vector<Engine::TemplateRef> _bodyBossHydra;
    float _speed = 1;                                   // units per second along `_direction`
    bool _isWarning = false;                            // warn again and again below 5 % health
    Engine::Handle<Engine::GameObject> _particleLowHp;  // shown below 30 % health

    // Run state.
    Engine::Handle<Engine::Rigidbody2D> _nextPartRigidbody2D;  // the part behind this one
    Engine::Vec3 _direction;
    bool _isHead = false;
    Engine::Vec3 _leftBottom;  // the view's corners
    Engine::Vec3 _rightTop;
    float _maxHealth = 0;
    Engine::Handle<Engine::Rigidbody2D> _rigidbody2D;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void GotHit(int damageTaken) override;
    void OnDestroy() override;

    virtual void ChangeBodyToHead();
    virtual void CreateBody();
    virtual Engine::Vec3 GetNextPosition();
    virtual void WaitForTransform();
    void HyraContinue();

    static constexpr Engine::Vec3 kBodyStart{20, 20, 0};  // off screen until pulled in
    static constexpr int kFirstBodyOrder = 90;            // earlier parts drawn on top
    static constexpr float kSpeedUp = 1.2f;
    static constexpr float kTransformTime = 2;
    static constexpr float kLowHealth = 30;  // percent
    static constexpr float kWarnHealth = 5;  // percent

    static void Fields(Engine::FieldTable<BossHydra>& f) {
        f.Base<EnemiesBase>()
            .Field("_BodyBossHydra", &BossHydra::_bodyBossHydra)
            .Field("_speed", &BossHydra::_speed)
            .Field("_isWarning", &BossHydra::_isWarning)
            .Field("_particleLowHp", &BossHydra::_particleLowHp);
    }

private:
    void PullNextPart();
};

}  // namespace App
