/*
 * Copies its rows into the shared drop manager once, at start.
 */
#include "game/battle/items/ConfigRandomItems.h"

#include "engine/core/World.h"
#include "game/battle/items/ManagerRandomItems.h"

namespace App {

void ConfigRandomItems::Start() {
    if (auto* items = ManagerRandomItems::Instance()) {
        for (const DropItemPercent& row : _values)
            items->SetPercent(row.item, row.percent);
    }
    // Runs even when there is no manager, in which case the rows are dropped.
    world().Destroy(&gameObject());
}

}  // namespace App
