/*
 * Fires a burst of bullets, one from each gun in use. SetCountGun() sets how many guns from the
 * front of `gunBees` are shown, and Skill() fires from the front by the same count, skipping guns
 * that are gone.
 */
#include "game/battle/bosses/skills/BossBeeGun.h"

#include <algorithm>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Random.h"
#include "game/battle/enemies/skills/EnemyShot.h"

namespace App {

void BossBeeGun::SetCountGun(int count) {
    if (count == _countGun) return;
    _countGun = count;
    for (std::size_t i = 0; i < gunBees.size(); ++i) {
        if (Engine::GameObject* gun = gunBees[i].Get())
            gun->SetActive(static_cast<int>(i) < _countGun);
    }
}

void BossBeeGun::Start() {
    StartTimer();
    if (!_skeletonAnimation) _skeletonAnimation = GetComponent<Engine::SkeletonPlayer>();
}

float BossBeeGun::TimerAfterRoll() const {
    // A cooldown of 5 gives a restart point between 0 and 4.
    return Engine::Random::Range(0.0f, _cooldown - 1);
}

void BossBeeGun::Skill() {
    if (Engine::SkeletonPlayer* skeleton = _skeletonAnimation.Get()) {
        skeleton->SetAnimation(0, "skill2", false);
        // The skeleton is fetched through its handle again when the call comes, as it may be gone
        // by then.
        Invoke("Idle", kSkillAnimationTime, [this] {
            if (Engine::SkeletonPlayer* rig = _skeletonAnimation.Get())
                rig->SetAnimation(0, "idle", true);
        });
    }
    // A negative count becomes 0 before the cast, which would otherwise turn -1 into a huge
    // unsigned number.
    const std::size_t guns =
        std::min(gunBees.size(), static_cast<std::size_t>(std::max(0, _countGun)));
    for (std::size_t i = 0; i < guns; ++i) {
        const Engine::GameObject* gun = gunBees[i].Get();
        if (!gun) continue;
        // The up axis is scaled into an offset from the gun, not a world point: (0, -1) becomes
        // (0, -30).
        const Engine::Vec3 up = gun->transform().up();
        EnemyShot::Straight(_bulletPrefab, gun->transform().position(), up.xy() * kShotReach,
                            _bulletSpeed);
    }
}

}  // namespace App
