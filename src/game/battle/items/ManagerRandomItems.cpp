/*
 * Turns one random draw into at most one spawned pickup: the draw is matched against the chances
 * in `percent`, the kind found is mapped to its template, and that template is spawned from the
 * pool.
 */
#include "game/battle/items/ManagerRandomItems.h"

#include "engine/core/Random.h"
#include "game/battle/effects/ObjectPoolExtention.h"

namespace App {

void ManagerRandomItems::RandomItem(Engine::Vec3 spawnPosition) {
    const int draw = Engine::Random::Range(0, 100);
    if (const Engine::TemplateRef* prefab = PrefabOf(GetItem(static_cast<float>(draw))))
        DropItem(*prefab, spawnPosition);
}

Items ManagerRandomItems::GetItem(float randomValue) const {
    float sum = 0;
    // With Coin at 30 and Gem at 20, draws 0 to 29 give Coin, 30 to 49 Gem and 50 to 99 nothing.
    // Kinds listed after the sum has reached 100 can't be drawn.
    for (const auto& [item, chance] : percent) {
        sum += chance;
        if (randomValue < sum) return item;
    }
    return Items::None;
}

const Engine::TemplateRef* ManagerRandomItems::PrefabOf(Items item) const {
    switch (item) {
        case Items::Coin:
            return &_prebCoins;
        case Items::Gem:
            return &_prebGem;
        case Items::Bullet:
            return &_prebUpgrade;
        case Items::Super:
            return &_prebSuperPower;
        case Items::ShipTinker:
            return &_prebTinkerShip;
        case Items::ShipThunder:
            return &_prebThunderShip;
        case Items::ShipHammer:
            return &_prebHamerShip;
        case Items::None:
            break;
    }
    return nullptr;
}

void ManagerRandomItems::DropItem(const Engine::TemplateRef& prefab, Engine::Vec3 startPosition) {
    // An unset template would drop an empty object.
    if (prefab.IsSet()) ObjectPoolExtention::Spawn(prefab, nullptr, startPosition.xy());
}

void ManagerRandomItems::SetPercent(Items item, float chance) {
    // A replaced chance keeps its place in the list, so only the draw ranges of this kind and
    // those after it shift.
    for (auto& entry : percent) {
        if (entry.first == item) {
            entry.second = chance;
            return;
        }
    }
    percent.emplace_back(item, chance);
}

}  // namespace App
