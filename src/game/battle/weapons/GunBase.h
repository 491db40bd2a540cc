#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/level/IDamage.h"
#include "game/battle/weapons/Volley.h"
#include "game/core/ListenerHandle.h"
#include "game/progress/ShipType.h"

namespace Engine {
class AudioClip;
class Transform;
}  // namespace Engine

namespace App {

class ManagerAudio;
class ManagerData;

// A ship body's automatic gun: fires a volley every `_fireRate` seconds of game time while the
// game is Playing, shaped by the run's gun level (capped by the ship's bullet stat), or the
// widest volley at two thirds of the interval under the super power.
class GunBase : public Engine::Component, public IDamage {
public:
    // Authored (damage and bullet stat are replaced by the ship's when ManagerData exists).
    float _fireRateInput = 0.17f;       // seconds between volleys
    int _damage = 0;                    // damage of each bullet
    int _maxBullet = 0;                 // highest volley level this gun may use
    Engine::TemplateRef _bulletPrefab;  // the bullet, spawned from the pool

    // Run state.
    float _fireRate = 0;                            // seconds between volleys now
    float _lastShotTime = 0;                        // game time of the last volley
    Engine::Transform* _transformParent = nullptr;  // the ship body; volleys start from it
    Engine::Vec3 _startPosition;                    // of the bullet being spawned
    Engine::Vec3 _endPosition;
    Engine::Handle<ManagerData> _mgData;

    int GetDamage() override { return _damage; }
    void OnEnable() override;
    virtual void PlayAudio() {}
    virtual void ShowShotEffect();
    virtual void DestroyObject();
    virtual void DataConfig();
    virtual void Shoot();
    virtual void InstantiateBullet(float startPositionX, float startPositionY, float deltaPositionX,
                                   float deltaPositionY, int damage, bool rotateConfig);
    virtual void ShootLevel1() {}
    virtual void ShootLevel2() {}
    virtual void ShootLevel3() {}
    virtual void ShootLevel4() {}
    virtual void ShootLevel5() {}
    virtual void ShootLevel6() {}
    virtual void ShootLevel7() {}
    virtual void ShootLevel8() {}
    virtual void ShootLevel9() {}
    virtual void ShootLevel10() {}

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void StartShoot();
    void Outro();

    // The volley level a shot uses: the gun level capped by the bullet stat. 1 to 9 pick their
    // own volley; any other value (10, above, or below 1) the widest.
    int VolleyLevel() const;

    static constexpr float kPathLength = 30;

    static void Fields(Engine::FieldTable<GunBase>& f) {
        f.Field("_fireRateInput", &GunBase::_fireRateInput)
            .Field("_damage", &GunBase::_damage)
            .Field("_maxBullet", &GunBase::_maxBullet)
            .Field("_bulletPrefab", &GunBase::_bulletPrefab);
    }

protected:
    // What the three guns share, told apart by their numbers, sound and ship.
    void FireVolley(const Volley& volley);
    void PlayLoop(const Engine::AudioClip* ManagerAudio::*clip);
    // DataConfig, then the ship's damage and bullet stat when ManagerData exists.
    void ConfigFromShip(ShipType ship);
    void SetMuzzle(bool active);

private:
    ListenerHandle _listeners;
};

}  // namespace App
