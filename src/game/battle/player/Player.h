#pragma once

#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Display.h"
#include "engine/tween/Tween.h"
#include "framework/Services/InjectAttribute.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/battle/player/IPlayer.h"
#include "game/battle/player/ShipObject.h"
#include "game/core/ListenerHandle.h"
#include "game/core/Singleton.h"
#include "game/progress/ShipType.h"

namespace App {

class ManagerData;

// The player's ship. It follows the finger by relative drag inside a fixed rectangle (on a
// desktop also the arrow keys, WASD, a d-pad or a stick, at a steady speed, slower with Shift),
// shows one body per ship type, and dies on the first contact with anything that deals damage
// unless its shield is up. After a death it offers a revive; after a victory it flies out and asks
// for the victory screen. It also keeps the super power's timer and the gun level.
class Player : public Singleton<Player>, public IPlayer {
public:
    // Authored.
    Engine::Handle<Engine::Rigidbody2D> rgBody;       // kinematic body moved to the drag target
    Engine::TemplateRef _dieEffect;                   // effect spawned where the ship dies
    Engine::Handle<Engine::GameObject> _shield;       // while active the ship cannot die
    std::vector<ShipObject> _ships;                   // one body (with its gun) per ship type
    Engine::Handle<Engine::GameObject> _superEffect;  // shown while the super power is on
    // Kill effects of the three ship types, for enemies without their own. Authored as
    // "_EF_TinkerKillEnemy" and so on; a leading underscore and capital is reserved in C++.
    Engine::TemplateRef _ef_TinkerKillEnemy;
    Engine::TemplateRef _ef_HammerKillEnemy;
    Engine::TemplateRef _ef_ThunderKillEnemy;
    std::vector<Engine::Handle<Engine::GameObject>> _effects;  // hidden when the level is won

    // Fixed: the rectangle the ship may fly in, world units.
    Engine::Vec2 _limitLeftBottom{-4.75f, -7.6f};
    Engine::Vec2 _limitRightTop{4.75f, 9.9f};

    // Run state.
    ShipType _currentShipType = ShipType::Tinker;  // the body shown
    float _timePower = 0;                          // seconds of super power left
    Engine::Handle<Engine::Camera> _camera;
    Engine::Transform* _playerTransform = nullptr;
    Engine::Handle<ManagerData> _mgData;
    Engine::Vec3 _mouseLastPosition;     // drag anchor, world units
    Engine::Vec3 _mouseCurrentPosition;  // finger, world units
    Engine::Vec2 _moveToPosition;        // where the next physics step puts the body
    Engine::Sequence _actions;           // position tweens (fly-in, fly-out)
    Engine::Sequence _actions2;          // scale tweens
    // The advertising policy, injected when the ship starts (a null one when none is
    // registered): the interstitial before the defeat.
    std::shared_ptr<IMultiAdsManager> _multiAdsManager;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnDestroy() override;

    void ChangeShip(ShipType shipType);
    void ChangeStypeGun(ShipType shipType) override;
    void UplevelGun() override;
    void TakePowerBullet() override;
    void UpdateSuper();
    void ActiveShield();
    const Engine::TemplateRef* GetKillEffect() const;
    Engine::Vec3 TruePosition(Engine::Vec3 value) const;
    void MoveUsingMouse();
    void MoveUsingKeys();
    void Die();
    void ShowRevive();
    void ShowDefeat();
    void FlyIntro();
    void Outro();
    void Revive();

    // World units per second under the keys, a d-pad or a stick pushed all the way: the width
    // of the flying area in about 0.8 s; a third of that for the precise move.
    static constexpr float kKeyMoveSpeed = 12;
    static constexpr float kPreciseMoveSpeed = 4;
    static constexpr float kSuperDuration = 8;
    static constexpr float kReviveOfferDelay = 1;
    static constexpr int kMaxGunLevel = 10;
    static constexpr int kMaxReviveOffers = 3;

    static void Fields(Engine::FieldTable<Player>& f) {
        f.Field("rgBody", &Player::rgBody)
            .Field("_dieEffect", &Player::_dieEffect)
            .Field("_shield", &Player::_shield)
            .Field("_ships", &Player::_ships)
            .Field("_superEffect", &Player::_superEffect)
            .Field("_EF_TinkerKillEnemy", &Player::_ef_TinkerKillEnemy)
            .Field("_EF_HammerKillEnemy", &Player::_ef_HammerKillEnemy)
            .Field("_EF_ThunderKillEnemy", &Player::_ef_ThunderKillEnemy)
            .Field("_effects", &Player::_effects);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&Player::_multiAdsManager);
    }

private:
    Engine::Vec3 PointerWorld() const;
    ListenerHandle _listeners;
};

}  // namespace App
