#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/battle/level/IUpdate.h"

namespace App {

class IPlayer;
class ManagerData;

// A dropped item: it falls (slowed by slow motion) and is collected by touching the ship, which
// gets what `_name` says: "Coin" (10 coins), "Gem" (1 gem), "BulletUp", "Super", "Tinker",
// "Thunder" or "Hammer". Once the level is won every item on screen closes in on the ship, ever
// faster, and is on it within 1.33 s.
class MoveItem : public Engine::Component, public IUpdate {
public:
    float speed = 2;
    std::string _name;
    Engine::TemplateRef EF_TakeItem;
    Engine::TemplateRef _effectPower;
    Engine::Handle<ManagerData> _mg;
    float _startTime = -1;

    void OnEnable() override;
    void OnDisable() override;
    void EUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void ShowEffects(Engine::Transform& parentTranform);

    static constexpr int kCoinValue = 10;
    static constexpr float kFlyRate = 0.75f;

    static void Fields(Engine::FieldTable<MoveItem>& f) {
        f.Field("speed", &MoveItem::speed)
            .Field("_name", &MoveItem::_name)
            .Field("EF_TakeItem", &MoveItem::EF_TakeItem)
            .Field("_effectPower", &MoveItem::_effectPower);
    }

private:
    void Collect(IPlayer& player);
};

}  // namespace App
