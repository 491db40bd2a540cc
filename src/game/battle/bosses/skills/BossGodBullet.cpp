#include "game/battle/bosses/skills/BossGodBullet.h"

#include "engine/tween/Tween.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/weapons/BulletFollow.h"

namespace App {

void BossGodBullet::Skill() {
    SkillBaseRetention::Skill();
    if (_deltaPosition.empty()) return;
    StartCoroutine(Place());
    Invoke("StartShoot", _delayShoot, [this] { StartShoot(); });
}

Engine::Routine BossGodBullet::Place() {
    _listBullet.clear();
    for (std::size_t i = _deltaPosition.size(); i-- > 0;) {
        const Engine::Vec3 at = transform().position();
        Engine::GameObject* bullet = ObjectPoolExtention::Spawn(_bullet, nullptr, at.xy());
        Engine::Tween::Move(*bullet, at + _deltaPosition[i], kPlaceTime)
            .SetEase(Engine::Ease::OutCubic);
        _listBullet.emplace_back(bullet);
        if (auto* follow = bullet->GetComponent<BulletFollow>()) {
            follow->_speed = 0;
            follow->_timeFollow = kParkedTime;
            follow->_timeLife = kParkedTime;
        }
        co_await Engine::WaitForSeconds{_spawnRate};
    }
}

void BossGodBullet::StartShoot() {
    StartCoroutine(Release());
}

Engine::Routine BossGodBullet::Release() {
    // Those placed after the release began stay parked until their time runs out.
    for (std::size_t i = _listBullet.size(); i-- > 0;) {
        // A new burst may have emptied the list meanwhile.
        Engine::GameObject* bullet = i < _listBullet.size() ? _listBullet[i].Get() : nullptr;
        // One already given back to the pool (it hit something) is left alone.
        if (bullet && bullet->activeSelf()) {
            if (auto* follow = bullet->GetComponent<BulletFollow>()) {
                follow->_timeFollow = 0;
                follow->_speed = _bulletSpeed;
            }
        }
        co_await Engine::WaitForSeconds{_fireRate};
    }
}

}  // namespace App
