/*
 * Gives the burst skill its purple bullet at start, then watches health each frame and makes a
 * single change to the second form. The burst, effect, skeleton and animator are each optional.
 */
#include "game/battle/bosses/BossGod.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/GameObject.h"
#include "game/battle/bosses/skills/BossGodBullet.h"
#include "game/battle/effects/ObjectPoolExtention.h"

namespace App {

void BossGod::Start() {
    EnemiesBase::Start();
    if (auto* burst = GetComponent<BossGodBullet>()) burst->_bullet = _bulletPurple;
}

void BossGod::Update() {
    // The test for a positive maximum comes before the division, so a boss with zero maximum
    // health never changes.
    if (_changed || !(_maxHealt > 0) || _health / _maxHealt >= kChangeAt) return;
    ChangeType();
}

void BossGod::ChangeType() {
    if (auto* burst = GetComponent<BossGodBullet>()) burst->_bullet = _bulletGreen;
    if (_changeTypeEffect.IsSet())
        ObjectPoolExtention::Spawn(_changeTypeEffect, nullptr, transform().position().xy());
    if (auto* skeleton = GetComponent<Engine::SkeletonPlayer>()) {
        skeleton->SetTimeScale(kChangedSpeed);
        skeleton->SetSkin(kChangedSkin);
    }
    if (auto* animator = _animator.Get()) animator->SetSpeed(kChangedSpeed);
    _changed = true;
}

}  // namespace App
