/*
 * Turns input into a target point and moves the ship's body there, and carries the ship through
 * fly-in, death, revive and victory. Update shifts _moveToPosition by drag and keys, and
 * FixedUpdate hands it to the physics body. Steering, the super timer and contact deaths work only
 * while ManagerData's _gameState is Playing, which the end of FlyIntro sets. Die leaves that state
 * and leads through ShowRevive to a revive offer or the defeat; the Revive event restarts the
 * fly-in, and Won starts the fly-out.
 */
#include "game/battle/player/Player.h"

#include <exception>
#include <string>

#include "engine/core/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "framework/Services/ServiceLocator.h"
#include "game/ads/NullMultiAdsManager.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/level/IDamage.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"

namespace App {

namespace {
// Takes a pointer to member so that the clip is read only once the audio manager is known to
// exist.
void Play(ManagerAudio::Clip ManagerAudio::*clip) {
    if (auto* audio = ManagerAudio::Instance()) audio->PlayAudio(audio->*clip, false);
}
void Raise(MyEventID id) {
    if (auto* events = ManagerEvents::Instance()) events->DispatcherListener(id);
}

// Whatever the interstitial's end, the defeat follows: a failed show must not leave the player
// in front of a destroyed ship with no way on.
Engine::Task<void> DefeatAfterInterstitial(Engine::Handle<Player> player,
                                           std::shared_ptr<IMultiAdsManager> ads) {
    // The coroutine owns a share of the ads manager but holds the player only by handle, since the
    // ship may be destroyed before the wait ends.
    try {
        co_await ads->ShowInterstitialEndGame(Track::Category::dialog_level_fail);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("The interstitial before the defeat failed: ") + e.what());
    }
    if (Player* live = player.Get()) live->ShowDefeat();
}
}  // namespace

void Player::Start() {
    try {
        Halvorin::ServiceLocator::Instance().ResolveInjection(*this);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Player: ") + e.what() +
                           "; no interstitial before the defeat");
    }
    // Guarantees a non-null manager, which DefeatAfterInterstitial uses without a check.
    if (!_multiAdsManager) _multiAdsManager = std::make_shared<NullMultiAdsManager>();
    _camera = Engine::Camera::Main();
    _playerTransform = &transform();
    _mgData = ManagerData::Instance();
    // An authored body takes precedence over one found on this object.
    if (!rgBody) rgBody = GetComponent<Engine::Rigidbody2D>();
    if (ManagerData* data = _mgData.Get()) _currentShipType = data->_shipSelected;
    ChangeShip(_currentShipType);
    FlyIntro();
    _listeners.Listen(MyEventID::Won, this, &Player::Outro)
        .Listen(MyEventID::Revive, this, &Player::Revive)
        .Listen(MyEventID::ActiveSuper, this, &Player::TakePowerBullet)
        .Listen(MyEventID::ActivePlayerShield, this, &Player::ActiveShield);
}

void Player::Update() {
    const ManagerData* data = _mgData.Get();
    if (!data || data->_gameState != GameState::Playing) return;
    // Runs only during play, so super time left at a death is not used up before the ship is back.
    UpdateSuper();
    // Both methods add to the same target, so a drag and held keys in one frame combine.
    MoveUsingMouse();
    MoveUsingKeys();
}

void Player::FixedUpdate() {
    const ManagerData* data = _mgData.Get();
    Engine::Rigidbody2D* body = rgBody.Get();
    if (!data || !body || data->_gameState != GameState::Playing) return;
    // The limit is a squared distance, about 0.03 units. A smaller move is not lost: it stays in
    // the target and adds up until a step takes it.
    if ((body->position() - _moveToPosition).SqrLength() >= 0.001f) {
        body->MovePosition(_moveToPosition);
    }
}

void Player::OnTriggerEnter(Engine::Collider& other) {
    const ManagerData* data = _mgData.Get();
    if (!data || data->_gameState != GameState::Playing) return;
    if (Engine::GameObject* shield = _shield.Get(); shield && shield->activeInHierarchy()) return;
    if (!other.gameObject().GetComponent<IDamage>()) return;
    Die();
}

void Player::OnDestroy() {
    // Killed before the ship goes, so that a pending callback cannot set the game to Playing or
    // ask for the victory screen later.
    _actions.Kill();
    _actions2.Kill();
    SingletonDestroy();
}

void Player::ChangeShip(ShipType shipType) {
    // A type without an entry in _ships leaves every body hidden. _currentShipType is not touched
    // here; callers keep it in step.
    for (auto& ship : _ships) {
        if (Engine::GameObject* body = ship._shipObject.Get())
            body->SetActive(ship._shipType == shipType);
    }
    if (ManagerData* data = ManagerData::Instance()) data->_shipSelected = shipType;
    Raise(MyEventID::UpdateLevelBullet);
}

void Player::ChangeStypeGun(ShipType shipType) {
    // A pick-up of the ship already flown counts as a gun upgrade; another type changes the body
    // and keeps the gun level.
    if (shipType == _currentShipType) {
        UplevelGun();
        return;
    }
    _currentShipType = shipType;
    ChangeShip(shipType);
    Play(&ManagerAudio::_changeShip);
}

void Player::UplevelGun() {
    Play(&ManagerAudio::_getBullet);
    if (ManagerData* data = ManagerData::Instance()) {
        // At level 10 the pick-up still plays its sound and raises the event, but the level stays.
        if (data->_bulletCurrentLevel < kMaxGunLevel) ++data->_bulletCurrentLevel;
    }
    Raise(MyEventID::UpdateLevelBullet);
}

void Player::TakePowerBullet() {
    // Set, not added: a second pick-up with 3 seconds left gives 8 seconds, not 11.
    _timePower = kSuperDuration;
    if (Engine::GameObject* effect = _superEffect.Get()) effect->SetActive(true);
    if (ManagerData* data = ManagerData::Instance()) data->_isSuper = true;
    Play(&ManagerAudio::_getPower);
}

void Player::UpdateSuper() {
    ManagerData* data = _mgData.Get();
    if (!data || !data->_isSuper) return;
    _timePower -= world().time().deltaTime;
    if (_timePower < 0) {
        data->_isSuper = false;
        if (Engine::GameObject* effect = _superEffect.Get()) effect->SetActive(false);
        Play(&ManagerAudio::_outOfPower);
    }
}

void Player::ActiveShield() {
    if (Engine::GameObject* shield = _shield.Get()) shield->SetActive(true);
}

const Engine::TemplateRef* Player::GetKillEffect() const {
    // The result points into this Player, so it must not outlive it; it is null without
    // ManagerData or for a type outside the switch.
    const ManagerData* data = ManagerData::Instance();
    if (!data) return nullptr;
    switch (data->_shipSelected) {
        case ShipType::Tinker:
            return &_ef_TinkerKillEnemy;
        case ShipType::Thunder:
            return &_ef_ThunderKillEnemy;
        case ShipType::Hammer:
            return &_ef_HammerKillEnemy;
    }
    return nullptr;
}

Engine::Vec3 Player::TruePosition(Engine::Vec3 value) const {
    // Each axis is clamped alone, so the ship slides along an edge: (6, -9) becomes (4.75, -7.6).
    // Depth is always set to 0.
    return {Engine::Clamp(value.x, _limitLeftBottom.x, _limitRightTop.x),
            Engine::Clamp(value.y, _limitLeftBottom.y, _limitRightTop.y), 0};
}

Engine::Vec3 Player::PointerWorld() const {
    const Engine::Vec2 screen = Engine::Input::mousePosition();
    if (const Engine::Camera* camera = _camera.Get()) return camera->ScreenToWorldPoint(screen);
    return Engine::View::ScreenToWorld(screen);
}

void Player::MoveUsingMouse() {
    // The press only sets the anchor, so the ship does not jump to the finger. With the ship at
    // (0, -6), a press at (2, 0) dragged to (3, 0.5) gives the target (1, -5.5).
    if (Engine::Input::GetMouseButtonDown(0)) _mouseLastPosition = PointerWorld();
    if (!Engine::Input::GetMouseButton(0)) return;
    _mouseCurrentPosition = PointerWorld();
    const Engine::Vec2 delta = (_mouseCurrentPosition - _mouseLastPosition).xy();
    // Returns before the anchor moves, so tiny shifts build up instead of vanishing.
    if (delta.SqrLength() < 1e-10f) return;
    // The pointer steers: its cursor would only hide the ship.
    Engine::Input::HidePointerWhileHeld();
    // The anchor follows the finger even when the target is clamped, so turning back at an edge
    // answers at once: from x 4.75, two units right and one back end at 3.75.
    _mouseLastPosition = _mouseCurrentPosition;
    // From the target rather than the body: the body only reaches it at the next physics step,
    // so frames without one (and moves too small for a step to bother with) would otherwise lose
    // part of the finger's travel.
    _moveToPosition = TruePosition(Engine::Vec3(_moveToPosition + delta)).xy();
}

void Player::MoveUsingKeys() {
    const Engine::Vec2 direction = Engine::Input::movement();
    if (direction.SqrLength() == 0) return;
    // At full deflection a 20 ms frame moves the target 0.24 units, or 0.08 in precise mode.
    const float speed = Engine::Input::GetPreciseMovement() ? kPreciseMoveSpeed : kKeyMoveSpeed;
    // Unscaled, as the drag is: the ship answers the player alike through an effect's
    // slow-down.
    const float step = speed * world().time().unscaledDeltaTime;
    _moveToPosition = TruePosition(Engine::Vec3(_moveToPosition + direction * step)).xy();
}

void Player::Die() {
    const Engine::Vec3 at = transform().position();
    gameObject().SetActive(false);
    if (auto* audio = ManagerAudio::Instance()) {
        audio->SetAudioState(AudioState::Stop);
        audio->PlayAudio(audio->_death, false);
    }
    ObjectPoolExtention::Spawn(_dieEffect, nullptr, at.xy());
    Engine::Screen::Vibrate();
    // Besides stopping play, this holds back LevelManager's wave check until the ship returns.
    if (ManagerData* data = ManagerData::Instance()) data->_gameState = GameState::Ending;
    // Scheduled when the ship is already inactive, so the offer depends on Invoke firing for an
    // inactive object.
    Invoke("ShowRevive", kReviveOfferDelay, [this] { ShowRevive(); });
}

void Player::ShowRevive() {
    ManagerData* data = ManagerData::Instance();
    // A repeated call while the flag is set does nothing, so one death cannot open two offers.
    if (!data || data->_reviveIsShowed) return;
    data->_reviveIsShowed = true;
    // Counts 0, 1 and 2 bring the offer; at 3 the defeat follows. The count is only read here.
    if (data->_reviveCount < kMaxReviveOffers) {
        Raise(MyEventID::ShowPopupRevive);
    } else {
        DefeatAfterInterstitial(this, _multiAdsManager).Forget();
    }
}

void Player::ShowDefeat() {
    Raise(MyEventID::ShowPopupDefeat);
}

void Player::FlyIntro() {
    Engine::GameObject& self = gameObject();
    transform().SetPosition({0, -40, 0});
    transform().SetLocalScale({1.5f, 1.5f, 1});
    // Matches the end of the fly-in. With the target from before a death left in place, the first
    // physics step of play would pull the ship back there.
    _moveToPosition = {0, -6};
    // A sequence still running would move the ship against the new one.
    _actions.Kill();
    _actions = Engine::Tween::Sequence(self);
    // Rises past the resting height in 1 second and settles in 0.3, so play begins 1.3 seconds
    // after the start.
    _actions.Append(Engine::Tween::Move(self, {0, -5, 0}, 1))
        .Append(Engine::Tween::Move(self, {0, -6, 0}, 0.3f))
        .AppendCallback([] {
            if (ManagerData* data = ManagerData::Instance()) data->_gameState = GameState::Playing;
        });
    _actions2.Kill();
    _actions2 = Engine::Tween::Sequence(self);
    // The one-second wait makes the shrink from 1.5 to 1 coincide with the settling move.
    _actions2.AppendInterval(1).Append(Engine::Tween::Scale(self, {1, 1, 1}, 0.3f));
}

void Player::Outro() {
    Engine::GameObject& self = gameObject();
    _actions.Kill();
    _actions = Engine::Tween::Sequence(self);
    // Relative moves, because the win can find the ship anywhere in its area. The victory screen
    // is asked for after 2 + 0.2 + 1 = 3.2 seconds.
    _actions.AppendInterval(2)
        .Append(Engine::Tween::MoveBy(self, {0, -2, 0}, 0.2f))
        .Append(Engine::Tween::MoveBy(self, {0, 25, 0}, 1))
        .AppendCallback([] { Raise(MyEventID::ShowPopupWon); });
    for (auto& effect : _effects) {
        if (Engine::GameObject* o = effect.Get()) o->SetActive(false);
    }
}

void Player::Revive() {
    // Set before the ship is active again, so contacts during the fly-in are ignored; the shield
    // is up before play resumes.
    if (ManagerData* data = ManagerData::Instance()) data->_gameState = GameState::Introduce;
    gameObject().SetActive(true);
    FlyIntro();
    ActiveShield();
}

}  // namespace App
