/*
 * Fires a ship's gun on a timer and turns the current gun level into pooled bullets. Start calls
 * the virtual DataConfig, which finds the body and the run data; Update then waits out the
 * interval and calls Shoot, which picks one of ten ShootLevel hooks. Derived guns answer those
 * hooks with FireVolley, which places bullets through InstantiateBullet. The muzzle effect is
 * switched separately, by enabling, disabling and the Won event.
 */
#include "game/battle/weapons/GunBase.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/weapons/BulletBehavior.h"
#include "game/progress/ManagerData.h"
#include "game/progress/MyDuration.h"

namespace App {

void GunBase::Start() {
    DataConfig();
    if (gameObject().childCount() == 0) {
        Engine::Log::Error("Gun \"" + Engine::ObjectPath(gameObject()) +
                           "\" has no muzzle effect (its first child); it fires without one");
    }
    _listeners.Listen(MyEventID::Won, this, &GunBase::Outro);
}

void GunBase::OnEnable() {
    // Asks for the instance directly because _mgData is filled in by DataConfig, which Start
    // calls.
    const ManagerData* data = ManagerData::Instance();
    if (data && data->_gameState == GameState::Playing) {
        PlayAudio();
        ShowShotEffect();
    } else {
        Invoke("StartShoot", MyDuration::_introDuration, [this] { StartShoot(); });
    }
}

void GunBase::OnDisable() {
    // A body hidden before its gun's start (another ship chosen, the ship destroyed) must not
    // start firing or take over the looping fire sound from the body now shown.
    CancelInvoke("StartShoot");
    SetMuzzle(false);
}

void GunBase::Update() {
    const ManagerData* data = _mgData.Get();
    const float now = static_cast<float>(world().time().time);
    // _fireRate starts at 0, so the first shot does not wait for a full interval; Shoot then sets
    // the real one.
    if (_fireRate < now - _lastShotTime && data && data->_gameState == GameState::Playing) {
        Shoot();
        _lastShotTime = now;
    }
}

void GunBase::StartShoot() {
    PlayAudio();
    ShowShotEffect();
}

void GunBase::ShowShotEffect() {
    SetMuzzle(true);
}

void GunBase::Outro() {
    SetMuzzle(false);
}

void GunBase::SetMuzzle(bool active) {
    if (Engine::GameObject* muzzle = gameObject().Child(0)) muzzle->SetActive(active);
}

void GunBase::DestroyObject() {
    gameObject().SetActive(false);
    ObjectPoolExtention::Recycle(&gameObject());
}

void GunBase::DataConfig() {
    Engine::GameObject* parent = gameObject().parent();
    // A gun without a parent fires from its own position.
    _transformParent = parent ? &parent->transform() : &transform();
    _mgData = ManagerData::Instance();
}

int GunBase::VolleyLevel() const {
    const ManagerData* data = _mgData.Get();
    // Gun level 8 with a bullet stat of 6 gives 6; without ManagerData the level counts as 1.
    return std::min(data ? data->_bulletCurrentLevel : 1, _maxBullet);
}

void GunBase::Shoot() {
    const ManagerData* data = _mgData.Get();
    // Level 10 stays in place under the super power, bypassing the bullet stat, and reaches the
    // default case below.
    int level = 10;
    if (data && data->_isSuper) {
        // An authored 0.17 s becomes about 0.113 s. It is computed from _fireRateInput each time,
        // so repeated shots do not shrink it further.
        _fireRate = _fireRateInput * 2 / 3;
    } else {
        _fireRate = _fireRateInput;
        level = VolleyLevel();
    }
    switch (level) {
        case 1:
            ShootLevel1();
            break;
        case 2:
            ShootLevel2();
            break;
        case 3:
            ShootLevel3();
            break;
        case 4:
            ShootLevel4();
            break;
        case 5:
            ShootLevel5();
            break;
        case 6:
            ShootLevel6();
            break;
        case 7:
            ShootLevel7();
            break;
        case 8:
            ShootLevel8();
            break;
        case 9:
            ShootLevel9();
            break;
        default:
            ShootLevel10();
            break;
    }
}

void GunBase::InstantiateBullet(float startPositionX, float startPositionY, float deltaPositionX,
                                float deltaPositionY, int /*damage*/, bool rotateConfig) {
    const Engine::Vec3 p = _transformParent ? _transformParent->position() : transform().position();
    _startPosition = {p.x + startPositionX, p.y + startPositionY, 0};
    // With the body at (1, 2), a row of x 0.6, y 0.36, dx 5.4 starts at (1.6, 2.36) and ends at
    // (7, 32.36).
    _endPosition = {_startPosition.x + deltaPositionX,
                    _startPosition.y + kPathLength + deltaPositionY, 0};
    Engine::GameObject* bullet =
        ObjectPoolExtention::Spawn(_bulletPrefab, nullptr, _startPosition.xy(), 0);
    if (!bullet) return;
    if (auto* behavior = bullet->GetComponent<BulletBehavior>())
        behavior->SetData(_startPosition, _endPosition, _damage);
    if (rotateConfig) bullet->transform().SetUp((_endPosition - _startPosition).xy());
}

void GunBase::FireVolley(const Volley& volley) {
    for (std::size_t i = 0; i < volley.count; ++i) {
        const Volley::Row& row = volley.rows[i];
        InstantiateBullet(row.x, row.y, row.dx, 0, _damage, false);
        // The centre row is skipped here, since its mirror image would put a second bullet on the
        // same spot.
        if (row.x != 0) InstantiateBullet(-row.x, row.y, -row.dx, 0, _damage, false);
    }
}

// Taking a member pointer lets a gun name its clip without holding a ManagerAudio; the clip is
// read only once an instance is found.
void GunBase::PlayLoop(const Engine::AudioClip* ManagerAudio::*clip) {
    if (auto* audio = ManagerAudio::Instance()) audio->PlayAudio(audio->*clip, true);
}

void GunBase::ConfigFromShip(ShipType ship) {
    // The qualified name matters: the guns' DataConfig overrides call this method, so a virtual
    // call would recurse without end.
    GunBase::DataConfig();
    if (const ManagerData* data = _mgData.Get()) {
        const ShipData stats = data->GetShipData(ship);
        _damage = stats.GetDamage();
        _maxBullet = stats.GetBullet();
    }
}

}  // namespace App
