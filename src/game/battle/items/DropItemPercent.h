#pragma once

#include "engine/content/Fields.h"
#include "game/battle/items/Items.h"

namespace App {

// One row of a drop table: the chance, in percent, of one kind.
struct DropItemPercent {
    Items item = Items::None;
    float percent = 0;

    static void Fields(Engine::FieldTable<DropItemPercent>& f) {
        f.Field("item", &DropItemPercent::item).Field("percent", &DropItemPercent::percent);
    }
};

}  // namespace App
