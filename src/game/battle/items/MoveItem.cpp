/*
 * Moves a dropped item each frame and hands out its reward on touch. While enabled, the item is
 * registered with ECSUpdate; EUpdate lets it fall, or flies it to the ship once the level is won.
 * A trigger contact with an IPlayer shows the effects, applies the reward and returns the item to
 * the pool.
 */
#include "game/battle/items/MoveItem.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/level/ECSUpdate.h"
#include "game/battle/player/IPlayer.h"
#include "game/battle/player/Player.h"
#include "game/progress/ManagerData.h"

namespace App {

void MoveItem::OnEnable() {
    _mg = ManagerData::Instance();
    // An item handed out again by the pool starts falling afresh.
    _startTime = -1;
    if (auto* ecs = ECSUpdate::Instance()) ecs->Add(this);
}

void MoveItem::OnDisable() {
    if (auto* ecs = ECSUpdate::Instance()) ecs->Remove(this);
}

void MoveItem::EUpdate() {
    const ManagerData* data = _mg.Get();
    const Engine::Time& time = world().time();
    if (data && data->_gameState == GameState::Won) {
        const Player* ship = Player::Instance();
        if (!ship) return;
        // Negative means the flight has not begun. The first won frame with a ship stamps the
        // time, so t is 0 and the item stays put for that frame.
        if (_startTime < 0) _startTime = static_cast<float>(time.time);
        const float t = Engine::Clamp01((static_cast<float>(time.time) - _startTime) * kFlyRate);
        const Engine::Vec3 at = transform().position();
        // t is the share of the remaining gap closed in this frame, not of the whole way: 0.4 s
        // in, t is 0.3 and 30% of what is left goes at once. From 1.33 s on t is 1, which puts the
        // item exactly on the ship.
        transform().SetPosition(at + (ship->transform().position() - at) * t);
        return;
    }
    const float fall = speed * time.deltaTime * (data ? data->_timeScale : 1.0f);
    transform().Translate({0, -fall, 0});
}

void MoveItem::OnTriggerEnter(Engine::Collider& other) {
    IPlayer* player = other.gameObject().GetComponent<IPlayer>();
    if (!player) return;
    // Effects and reward read this item's own fields, so the recycle comes last.
    ShowEffects(other.gameObject().transform());
    Collect(*player);
    ObjectPoolExtention::Recycle(&gameObject());
}

void MoveItem::Collect(IPlayer& player) {
    ManagerData* data = _mg.Get();
    // `field` picks which counter grows. The sound plays even when there is no ManagerData to add
    // to.
    auto earn = [&](int ManagerData::*field, int amount) {
        if (data) data->*field += amount;
        if (auto* audio = ManagerAudio::Instance()) audio->PlayAudio(audio->_earnCoins, false);
    };
    // Names must match exactly; another name grants nothing, though the item is still recycled.
    if (_name == "Coin") {
        earn(&ManagerData::_earnCoin, kCoinValue);
    } else if (_name == "Gem") {
        earn(&ManagerData::_earnGem, 1);
    } else if (_name == "BulletUp") {
        player.UplevelGun();
    } else if (_name == "Super") {
        player.TakePowerBullet();
    } else if (_name == "Tinker") {
        player.ChangeStypeGun(ShipType::Tinker);
    } else if (_name == "Thunder") {
        player.ChangeStypeGun(ShipType::Thunder);
    } else if (_name == "Hammer") {
        player.ChangeStypeGun(ShipType::Hammer);
    }
}

void MoveItem::ShowEffects(Engine::Transform& parentTranform) {
    Engine::GameObject* parent = &parentTranform.gameObject();
    const Engine::Vec2 at = parentTranform.position().xy();
    if (EF_TakeItem.IsSet()) ObjectPoolExtention::Spawn(EF_TakeItem, parent, at);
    if (_effectPower.IsSet()) ObjectPoolExtention::Spawn(_effectPower, parent, at);
}

}  // namespace App
