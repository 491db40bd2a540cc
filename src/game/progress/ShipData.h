#pragma once

#include <string>

#include "engine/content/Fields.h"

#include "game/progress/ShipRank.h"
#include "game/progress/ShipType.h"

namespace App {

// One ship: base stats from the editor, upgrade levels and lock from the store.
struct ShipData {
    ShipType _shipType = ShipType::Tinker;
    int _baseDamge = 0;
    int _baseBullet = 0;
    int _levelDamage = 0;  // 0..20
    int _levelBullet = 0;  // 0..6
    bool _lockShip = true;

    // Keys: "levelDamage", "levelBullet" and "lock" followed by the ship's name.
    void Load();
    void Save() const;

    int GetDamage() const;
    int GetBullet() const;
    // 0 when the track is at its maximum.
    int GetCostUpgradeDamage() const;
    int GetCostUpgradeBullet() const;
    bool IsCanUpgrade(int currentCoin) const;
    // The language text of the ship's description ("ship_hammer_info"...).
    std::string GetDescription() const;
    ShipRank GetRank() const { return ShipRank::C; }

    std::string KeyLevelDamage() const;
    std::string KeyLevelBullet() const;
    std::string KeyLock() const;

    // The editor's part; levels and lock come from the store.
    static void Fields(Engine::FieldTable<ShipData>& f) {
        f.Field("_shipType", &ShipData::_shipType)
            .Field("_baseDamge", &ShipData::_baseDamge)
            .Field("_baseBullet", &ShipData::_baseBullet);
    }
};

}  // namespace App
