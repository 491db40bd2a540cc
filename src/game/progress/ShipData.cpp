/*
 * Turns a ship's saved upgrade levels into the numbers the game uses. Load and Save move the
 * levels and the lock through the preference store under keys that end in the ship's type name, so
 * _shipType has to be set before either runs. The getters then add a table entry for the level to
 * the base stat or look up the price of the next level, and IsCanUpgrade compares those prices
 * with the player's coins.
 */
#include "game/progress/ShipData.h"

#include <algorithm>

#include "engine/store/PrefStore.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/MyPlayerPrefs.h"
#include "game/progress/MyUpgradeInfo.h"
#include "game/progress/PrefReader.h"

namespace App {

namespace {
// The top level is the last index of the cost table, so the table's length sets the limit: 21
// entries give levels 0 to 20.
constexpr int kMaxDamageLevel = static_cast<int>(MyUpgradeInfo::_damageCost.size()) - 1;
constexpr int kMaxBulletLevel = static_cast<int>(MyUpgradeInfo::_bulletCost.size()) - 1;

// Levels are kept in range by the upgrade screens; a field set out of range elsewhere still must
// not read past a table.
template <std::size_t N>
int At(const std::array<int, N>& table, int index) {
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}
}  // namespace

std::string ShipData::KeyLevelDamage() const {
    return std::string(MyPlayerPrefs::_levelDamage) + std::string(ShipTypeName(_shipType));
}
std::string ShipData::KeyLevelBullet() const {
    return std::string(MyPlayerPrefs::_levelBullet) + std::string(ShipTypeName(_shipType));
}
std::string ShipData::KeyLock() const {
    return std::string(MyPlayerPrefs::_lock) + std::string(ShipTypeName(_shipType));
}

void ShipData::Load() {
    const PrefReader prefs(Engine::PrefStore::Current());
    _levelDamage = prefs.Int(KeyLevelDamage(), 0, 0, kMaxDamageLevel);
    _levelBullet = prefs.Int(KeyLevelBullet(), 0, 0, kMaxBulletLevel);
    // The fallback of 1 keeps a ship locked until an unlock has been saved.
    _lockShip = prefs.Int(KeyLock(), 1) != 0;
}

void ShipData::Save() const {
    auto* store = Engine::PrefStore::Current();
    if (!store) return;
    store->SetInt(KeyLevelDamage(), _levelDamage);
    store->SetInt(KeyLevelBullet(), _levelBullet);
    store->SetInt(KeyLock(), _lockShip ? 1 : 0);
}

int ShipData::GetDamage() const {
    return _baseDamge + At(MyUpgradeInfo::_damage, _levelDamage);
}

int ShipData::GetBullet() const {
    return _baseBullet + At(MyUpgradeInfo::_bullet, _levelBullet);
}

int ShipData::GetCostUpgradeDamage() const {
    const int next = _levelDamage + 1;
    // Costs are indexed by the level being bought: at level 3 the price is entry 4. At the top
    // level, next falls outside the table and the result is 0.
    return next >= 0 && next <= kMaxDamageLevel ? At(MyUpgradeInfo::_damageCost, next) : 0;
}

int ShipData::GetCostUpgradeBullet() const {
    const int next = _levelBullet + 1;
    return next >= 0 && next <= kMaxBulletLevel ? At(MyUpgradeInfo::_bulletCost, next) : 0;
}

bool ShipData::IsCanUpgrade(int currentCoin) const {
    const int damage = GetCostUpgradeDamage();
    const int bullet = GetCostUpgradeBullet();
    // One affordable track is enough. A cost of 0 means a finished track, so it must not count as
    // affordable: with costs 0 and 500, 400 coins give false and 600 give true.
    return (damage > 0 && damage <= currentCoin) || (bullet > 0 && bullet <= currentCoin);
}

std::string ShipData::GetDescription() const {
    const char* key = nullptr;
    switch (_shipType) {
        case ShipType::Hammer:
            key = "ship_hammer_info";
            break;
        case ShipType::Tinker:
            key = "ship_tinker_info";
            break;
        case ShipType::Thunder:
            key = "ship_thunder_info";
            break;
    }
    const auto* language = ManagerLanguage::Instance();
    // A type outside the three cases leaves key null, and the text is then empty, as it is without
    // a language manager.
    return key && language ? language->GetText(key) : std::string();
}

}  // namespace App
