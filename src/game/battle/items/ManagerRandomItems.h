#pragma once

#include <utility>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "game/battle/items/Items.h"
#include "game/core/Singleton.h"

namespace App {

// The drop roll of dying enemies and the item templates. The table (`percent`) starts empty and
// is filled by each level's ConfigRandomItems; it is walked in the order kinds were first added.
class ManagerRandomItems : public Singleton<ManagerRandomItems> {
public:
    // Kinds in the order they were first added, with their chance in percent.
    std::vector<std::pair<Items, float>> percent;
    Engine::TemplateRef _prebCoins;
    Engine::TemplateRef _prebGem;
    Engine::TemplateRef _prebUpgrade;
    Engine::TemplateRef _prebSuperPower;
    Engine::TemplateRef _prebTinkerShip;
    Engine::TemplateRef _prebThunderShip;
    Engine::TemplateRef _prebHamerShip;

    // Draws a whole number in [0, 99] and drops the kind it falls on, if any.
    void RandomItem(Engine::Vec3 spawnPosition);
    // The first kind whose running sum of percentages exceeds the value; None past the end.
    Items GetItem(float randomValue) const;
    void DropItem(const Engine::TemplateRef& prefab, Engine::Vec3 startPosition);
    // Replaces the chance of a kind already listed, or adds the kind at the end.
    void SetPercent(Items item, float chance);
    // The template of a kind; null for None and for values outside the enumeration.
    const Engine::TemplateRef* PrefabOf(Items item) const;

    static void Fields(Engine::FieldTable<ManagerRandomItems>& f) {
        f.Field("_prebCoins", &ManagerRandomItems::_prebCoins)
            .Field("_prebGem", &ManagerRandomItems::_prebGem)
            .Field("_prebUpgrade", &ManagerRandomItems::_prebUpgrade)
            .Field("_prebSuperPower", &ManagerRandomItems::_prebSuperPower)
            .Field("_prebTinkerShip", &ManagerRandomItems::_prebTinkerShip)
            .Field("_prebThunderShip", &ManagerRandomItems::_prebThunderShip)
            .Field("_prebHamerShip", &ManagerRandomItems::_prebHamerShip);
    }
};

}  // namespace App
