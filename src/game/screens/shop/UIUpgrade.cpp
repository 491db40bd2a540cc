/*
 * Shows one ship's stats and sells it one level of power or bullets at a time. The choice lives in
 * _shipChoiced; Chosen reads that ship afresh from ManagerData, and the Update methods draw from
 * the result. Picking a ship redraws the whole screen, while a purchase redraws the track it
 * raised and both costs. Start sets _mg before the first draw, because Chosen reads through it.
 */
#include "game/screens/shop/UIUpgrade.h"

#include <cctype>
#include <string>

#include "game/language/ManagerLanguage.h"
#include "game/progress/ShipRank.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/home/UIHome.h"
#include "game/screens/shop/UIShop.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {

// Works byte by byte, so "Tinker" becomes "TINKER". The cast to unsigned char is required: toupper
// is undefined for negative values other than EOF.
std::string Upper(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Pip i of the row is shown exactly when i < n.
void ShowPips(Engine::GameObject* content, int n) {
    if (!content) return;
    // With n = 3, children 0, 1 and 2 are shown and the rest hidden; an n above the child count
    // shows them all, and 0 hides them all.
    for (std::size_t i = 0; i < content->childCount(); ++i)
        content->Child(i)->SetActive(static_cast<int>(i) < n);
}

void ShowCost(Engine::Button* button, Engine::Text* text, int cost) {
    // A cost of 0 marks a finished track: the button is disabled and the text shows the
    // "upgrade_max" wording instead of a number.
    if (button) button->SetInteractable(cost != 0);
    if (!text) return;
    text->SetText(cost == 0 ? ScreenHandler::Text("upgrade_max") : std::to_string(cost));
}

}  // namespace

void UIUpgrade::Start() {
    ScreenHandler::ResolveInjection(*this);
    _mg = ManagerData::Instance();
    UpdateStates();
}

void UIUpgrade::PlayEnableAudio() {
    ScreenHandler::PlaySound(&ManagerAudio::_showPopup);
}

// Returns a copy, so changing it changes nothing stored; purchases go through
// ManagerData::UpgradeShip. Without ManagerData it is a default ShipData, and the screen still
// draws.
ShipData UIUpgrade::Chosen() const {
    const ManagerData* data = _mg.Get();
    return data ? data->GetShipData(_shipChoiced) : ShipData{};
}

void UIUpgrade::UpdateStates() {
    UpdateInfo();
    for (const UIShipContainer& ship : _uiShipContainer) {
        Engine::Button* button = ship._btnShip.Get();
        if (!button) continue;
        // The chosen ship's button is full size and cannot be pressed again; the others shrink to
        // 0.8 and stay pressable.
        const bool chosen = ship._shipType == _shipChoiced;
        button->SetInteractable(!chosen);
        button->gameObject().transform().SetLocalScale(chosen ? Engine::Vec3{1, 1, 1}
                                                              : Engine::Vec3{0.8f, 0.8f, 1});
    }
    UpdateSpine();
    UpdateDamageState();
    UpdateBulletState();
    UpdateUpgradeCost();
}

void UIUpgrade::UpdateInfo() {
    const ShipData ship = Chosen();
    if (auto* t = _shipName.Get()) t->SetText(Upper(ShipTypeName(_shipChoiced)));
    if (auto* t = _descriptionShip.Get()) t->SetText(ship.GetDescription());
    if (auto* t = _rankShip.Get()) t->SetText(std::string(ShipRankName(ship.GetRank())));
}

void UIUpgrade::UpdateSpine() {
    if (auto* o = _spineTinker.Get()) o->SetActive(_shipChoiced == ShipType::Tinker);
    if (auto* o = _spineThunder.Get()) o->SetActive(_shipChoiced == ShipType::Thunder);
    if (auto* o = _spineHammer.Get()) o->SetActive(_shipChoiced == ShipType::Hammer);
}

void UIUpgrade::UpdateDamageState() {
    const int n = Chosen()._levelDamage;
    ShowPips(_damageContent.Get(), n);
    if (auto* t = _damageInfo.Get()) t->SetText(std::to_string(n) + "/20");
}

void UIUpgrade::UpdateBulletState() {
    const ShipData ship = Chosen();
    // Bullets count the ship's base plus its bullet level: base 2 and level 3 light five pips and
    // read "5/10". The power display uses its level alone.
    const int n = ship._levelBullet + ship._baseBullet;
    ShowPips(_bulletContent.Get(), n);
    if (auto* t = _bulletInfo.Get()) t->SetText(std::to_string(n) + "/10");
}

void UIUpgrade::UpdateUpgradeCost() {
    const ShipData ship = Chosen();
    ShowCost(_btnUpgradeDamge.Get(), _costUpgradeDamage.Get(), ship.GetCostUpgradeDamage());
    ShowCost(_btnUpgradeBullet.Get(), _costUpradeBullet.Get(), ship.GetCostUpgradeBullet());
}

void UIUpgrade::OnClickShip(const std::string& shipName) {
    ScreenHandler::Click(_logManager, Track::Category::dialog_upgrade_ship, "choose ship");
    if (const auto type = ParseShipType(shipName)) _shipChoiced = *type;
    UpdateStates();
}

void UIUpgrade::OnClickUpgradeBullet() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_upgrade_ship, "upgrade bullet");
    Upgrade(false);
}

void UIUpgrade::OnClikUpgradeDamage() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_upgrade_ship, "upgrade power");
    Upgrade(true);
}

void UIUpgrade::Upgrade(bool damage) {
    ManagerData* data = _mg.Get();
    if (!data) return;
    // A copy taken before the purchase: the upgrade event below reports the level the ship had, so
    // going from 4 to 5 sends 4 with an amount of 1.
    const ShipData ship = Chosen();
    const int cost = damage ? ship.GetCostUpgradeDamage() : ship.GetCostUpgradeBullet();
    // At the top of its table a track costs 0: that is no price, and buying would take the track
    // past its last level. The disabled button normally keeps this from being reached.
    if (cost == 0) {
        UpdateUpgradeCost();
        ScreenHandler::PlaySound(&ManagerAudio::_tapFail);
        return;
    }
    // Coins equal to the cost are enough: 500 coins pay a cost of 500 and leave 0.
    if (data->_coin < cost) {
        UIShop::CoinsShort("coin!\n");
    } else {
        data->_coin -= cost;
        // The two flags are opposites, so one call asks for exactly one track.
        data->UpgradeShip(_shipChoiced, damage, !damage);
        if (damage) {
            UpdateDamageState();
        } else {
            UpdateBulletState();
        }
        // Must follow UpgradeShip to show the next level's cost, or to disable the button when
        // that was the last level.
        UpdateUpgradeCost();
        ScreenHandler::Raise(MyEventID::UpdateAssets);
        ScreenHandler::PlaySound(&ManagerAudio::_upgrade);
        const int level = data->_currentLevel;
        using namespace Track;
        ManagerFirebase::TrackSoftCurrency(Category::dialog_upgrade_ship, level,
                                           SinkType::sink_coins, SourceType::source_not_set, cost);
        ManagerFirebase::TrackSoftCurrency(Category::dialog_upgrade_ship, level,
                                           SinkType::sink_not_set, SourceType::source_upgrade, 1);
        ManagerFirebase::TrackUpgrade(
            Category::dialog_upgrade_ship, level, damage ? UpgradeName::Power : UpgradeName::Bullet,
            _shipChoiced, damage ? ship._levelDamage : ship._levelBullet, 1);
        ManagerConversion::TrackUpgradeAircraftByCoinTimes();
    }
    // Also runs when the coins were short; a finished track has already returned.
    data->Save();
}

void UIUpgrade::OnClickHome() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_upgrade_ship, "home");
    ScreenHandler::LoadScene<UIHome>(_sceneManager, MySceneNames::Home);
}

void UIUpgrade::ShowShop() {
    UIShop::Open(true, false, false);
}

}  // namespace App
