#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/progress/ManagerData.h"
#include "game/progress/ShipType.h"
#include "game/screens/UIShipContainer.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The upgrade screen (scene "UpgradeScene"): one ship at a time, its name, description, rank,
// power level out of 20 and bullets out of 10, and one level of either bought with coins at the
// ship's cost. Short of coins, the not-enough dialog offers the shop.
class UIUpgrade : public UIBase<UIUpgrade> {
public:
    Engine::Handle<Engine::Text> _shipName;
    Engine::Handle<Engine::Text> _descriptionShip;
    Engine::Handle<Engine::Text> _rankShip;
    Engine::Handle<Engine::GameObject> _damageContent;  // children: the power pips
    Engine::Handle<Engine::GameObject> _bulletContent;  // children: the bullet pips
    Engine::Handle<Engine::Text> _damageInfo;           // "{0}/20"
    Engine::Handle<Engine::Text> _bulletInfo;           // "{0}/10"
    Engine::Handle<Engine::Text> _costUpgradeDamage;    // the price, or "Max"
    Engine::Handle<Engine::Text> _costUpradeBullet;
    Engine::Handle<Engine::Button> _btnUpgradeDamge;
    Engine::Handle<Engine::Button> _btnUpgradeBullet;
    std::vector<UIShipContainer> _uiShipContainer;  // the ship choice buttons
    Engine::Handle<Engine::GameObject> _spineHammer;
    Engine::Handle<Engine::GameObject> _spineTinker;
    Engine::Handle<Engine::GameObject> _spineThunder;
    ShipType _shipChoiced = ShipType::Tinker;  // the ship shown first
    Engine::Handle<ManagerData> _mg;
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;

    void Start() override;
    void PlayEnableAudio() override;

    void UpdateStates();
    void UpdateInfo();
    void UpdateSpine();
    void UpdateDamageState();
    void UpdateBulletState();
    void UpdateUpgradeCost();

    // "Tinker", "Thunder" or "Hammer"; any other name keeps the ship shown.
    void OnClickShip(const std::string& shipName);
    void OnClickUpgradeBullet();
    void OnClikUpgradeDamage();
    void OnClickHome();
    // The shop at its coin tab.
    void ShowShop();

    static void Fields(Engine::FieldTable<UIUpgrade>& f) {
        f.Field("_shipName", &UIUpgrade::_shipName)
            .Field("_descriptionShip", &UIUpgrade::_descriptionShip)
            .Field("_rankShip", &UIUpgrade::_rankShip)
            .Field("_damageContent", &UIUpgrade::_damageContent)
            .Field("_bulletContent", &UIUpgrade::_bulletContent)
            .Field("_damageInfo", &UIUpgrade::_damageInfo)
            .Field("_bulletInfo", &UIUpgrade::_bulletInfo)
            .Field("_costUpgradeDamage", &UIUpgrade::_costUpgradeDamage)
            .Field("_costUpradeBullet", &UIUpgrade::_costUpradeBullet)
            .Field("_btnUpgradeDamge", &UIUpgrade::_btnUpgradeDamge)
            .Field("_btnUpgradeBullet", &UIUpgrade::_btnUpgradeBullet)
            .Field("_uiShipContainer", &UIUpgrade::_uiShipContainer)
            .Field("_spineHammer", &UIUpgrade::_spineHammer)
            .Field("_spineTinker", &UIUpgrade::_spineTinker)
            .Field("_spineThunder", &UIUpgrade::_spineThunder)
            .Field("_shipChoiced", &UIUpgrade::_shipChoiced);
    }
    static void Handlers(Engine::HandlerTable<UIUpgrade>& h) {
        h.Base<UIBase<UIUpgrade>>()
            .Method("OnClickShip", &UIUpgrade::OnClickShip)
            .Method("OnClickUpgradeBullet", &UIUpgrade::OnClickUpgradeBullet)
            .Method("OnClikUpgradeDamage", &UIUpgrade::OnClikUpgradeDamage)
            .Method("OnClickHome", &UIUpgrade::OnClickHome)
            .Method("ShowShop", &UIUpgrade::ShowShop);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UIUpgrade::_logManager,
                                                  &UIUpgrade::_sceneManager);
    }

private:
    // One level of the power track (`damage`) or the bullet track.
    void Upgrade(bool damage);
    ShipData Chosen() const;
};

}  // namespace App
