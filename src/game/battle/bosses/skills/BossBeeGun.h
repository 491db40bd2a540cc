#pragma once

#include <vector>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

// The bee boss's guns: objects on the boss (authored hidden), of which the first `CountGun()`
// are shown and fire, each one straight bullet along its own up axis, while the boss plays
// "skill2" for a second (no time-scale pulse). After a roll the timer restarts at a random point
// of the cooldown, so the bursts do not come in step.
class BossBeeGun : public SkillBase {
public:
    Engine::TemplateRef _bulletPrefab;
    float _bulletSpeed = 0;
    std::vector<Engine::Handle<Engine::GameObject>> gunBees;
    Engine::Handle<Engine::SkeletonPlayer> _skeletonAnimation;  // the boss's own when not set
    int _countGun = 0;

    int CountGun() const { return _countGun; }
    // A different count shows the first `count` guns and hides the others.
    void SetCountGun(int count);

    void Start() override;
    void Skill() override;

    static constexpr float kSkillAnimationTime = 1;
    static constexpr float kShotReach = 30;

    static void Fields(Engine::FieldTable<BossBeeGun>& f) {
        f.Base<SkillBase>()
            .Field("_bulletPrefab", &BossBeeGun::_bulletPrefab)
            .Field("_bulletSpeed", &BossBeeGun::_bulletSpeed)
            .Field("gunBees", &BossBeeGun::gunBees)
            .Field("_skeletonAnimation", &BossBeeGun::_skeletonAnimation)
            .Field("_countGun", &BossBeeGun::_countGun);
    }

protected:
    float TimerAfterRoll() const override;
};

}  // namespace App
