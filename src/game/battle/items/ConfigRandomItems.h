#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "game/battle/items/DropItemPercent.h"

namespace App {

// A level's drop table: when it starts it writes its rows into ManagerRandomItems and removes its
// own object.
class ConfigRandomItems : public Engine::Component {
public:
    std::vector<DropItemPercent> _values = {
        {Items::Coin, 5},        {Items::Gem, 0.2f},     {Items::Bullet, 10},
        {Items::Super, 1.5f},    {Items::ShipTinker, 3}, {Items::ShipHammer, 3},
        {Items::ShipThunder, 3}, {Items::None, 81.8f},
    };

    void Start() override;

    static void Fields(Engine::FieldTable<ConfigRandomItems>& f) {
        f.Field("_values", &ConfigRandomItems::_values);
    }
};

}  // namespace App
