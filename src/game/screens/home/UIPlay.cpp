/*
 * Resets the run's booster choices on opening, draws what the current level unlocks, then turns
 * clicks into changes on the shared ManagerData and into scene loads. Arming moves one unit from
 * the owned count into the run and notes it in _armedHere, so that disabling the screen can give
 * it back unless _starting says a level is on its way. Play checks that the level's scene exists,
 * may show the offer dialog first, and ends in Begin, which hides the screen and starts the load.
 */
#include "game/screens/home/UIPlay.h"

#include <algorithm>

#include "engine/content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/progress/ManagerData.h"
#include "game/progress/TitleKey.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/boot/UILoading.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/common/UIInfoBooster.h"
#include "game/screens/common/UITopAssets.h"
#include "game/screens/home/UILevel.h"
#include "game/screens/intro/UIIntroScreen.h"
#include "game/screens/shop/ShopPopups.h"
#include "game/screens/shop/UIShop.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {

// Remote config key: at "1" a tap arms an owned booster and an empty stock leads to the shop
// prompt; otherwise the buy popup is used.
constexpr const char* kNewBooster = "new_booster";
constexpr Track::Category kCategory = Track::Category::scene_playing;

int Level(const ManagerData* data) {
    return data ? data->_currentLevel : 0;
}

// With 0 owned and the booster unlocked the button reads "x0" with the plus sign; while locked it
// reads the same without the plus.
void SetAmount(Engine::Button& button, int owned, bool locked) {
    Engine::GameObject& o = button.gameObject();
    if (Engine::GameObject* text = o.FindChild("TextAmount")) {
        if (auto* t = text->GetComponent<Engine::Text>())
            t->SetText(std::string("x").append(std::to_string(owned)));
    }
    if (Engine::GameObject* plus = o.FindChild("Plus")) plus->SetActive(owned <= 0 && !locked);
}

}  // namespace

// The order matters: services and data come first, old choices are wiped before drawing, and
// UpdateLock precedes UpdateStates and UpdateBoosterTitle, since it can switch the ship to Hammer
// and sets the flags behind the plus sign.
void UIPlay::OnEnable() {
    ScreenHandler::ResolveInjection(*this);
    _mgData = ManagerData::Instance();
    if (ManagerData* data = _mgData.Get()) {
        data->_boosterState.clear();
        data->_slowing = false;
        data->_isSuper = false;
        data->_isRewardedHeart = false;
        data->_isRewardedBullet = false;
    }
    _starting = false;
    _armedHere.clear();
    UIBase::OnEnable();
    UIBase<UITopAssets>::GetInstance();
    UpdateLock();
    UpdateStates();
    TitleConfig();
    UpdateBoosterTitle();
    UpdateRewardTitle();
    _listener.Listen(MyEventID::UpdateAssets, this, &UIPlay::UpdateBoosterTitle);
}

// Begin hides the screen too, so this also runs on a start; _starting is then true and the armed
// boosters stay with the run.
void UIPlay::OnDisable() {
    UIBase::OnDisable();
    _listener.Dispose();
    // Left for the map, the dim, the back key or another scene: the level did not start.
    if (!_starting) ReturnArmed();
}

void UIPlay::Update() {
    // The back key belongs to a popup over this screen while one is open.
    if (!_starting && ScreenHandler::BackKeyFor(this)) OnClickDim();
}

// Gives an empty string without a manager or when the read throws, so a failed lookup takes the
// buy-popup path in OnClickActiveBooster.
std::string UIPlay::NewBooster() const {
    if (!_remoteConfigManager) return {};
    try {
        return _remoteConfigManager->GetString(kNewBooster);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Pre-level screen: \"") + kNewBooster +
                           "\" unreadable: " + e.what());
        return {};
    }
}

void UIPlay::Save() const {
    if (ManagerData* data = _mgData.Get()) data->Save();
}

void UIPlay::UpdateLock() {
    lockBullet = lockSuper = lockHeart = lockBomb = lockShield = lockSlow = false;
    ManagerData* data = _mgData.Get();
    const int level = Level(data);
    // Each booster unlocks at its level: Bullet 2, Super 3, Heart 4, Bomb 5, Shield 6, Slow 7.
    lockBullet = level < 2;
    // At level 3 this is 3 < 3, false: the threshold level itself already opens the booster.
    lockSuper = level < 3;
    lockHeart = level < 4;
    lockBomb = level < 5;
    lockShield = level < 6;
    lockSlow = level < 7;
    // Runs on each enable, so a ship stored earlier does not carry into a level below 9.
    if (data && level < kShipsFreeFrom) data->_shipSelected = ShipType::Hammer;
    lockHammer = false;
    // Level 7 keeps both ships locked, level 8 opens both.
    lockThunder = lockTinker = level < kShipsUnlockedFrom;
    ScreenHandler::Show(btnTinkerLock, lockTinker);
    ScreenHandler::Show(btnThuderLock, lockTinker);
    ScreenHandler::Show(btnHammerLock, lockHammer);
    ScreenHandler::Show(btnBulletLock, lockBullet);
    ScreenHandler::Show(btnSuperLock, lockSuper);
    ScreenHandler::Show(btnHeartLock, lockHeart);
    ScreenHandler::Show(btnBombLock, lockBomb);
    ScreenHandler::Show(btnShieldLock, lockShield);
    ScreenHandler::Show(btnSlowLock, lockSlow);
}

bool UIPlay::IsLocked(Booster booster) const {
    switch (booster) {
        case Booster::BoosterBullet:
            return lockBullet;
        case Booster::BoosterSuper:
            return lockSuper;
        case Booster::BoosterHeart:
            return lockHeart;
        case Booster::BoosterBom:
            return lockBomb;
        case Booster::BoosterShield:
            return lockShield;
        case Booster::BoosterSlow:
            return lockSlow;
    }
    return false;
}

// Slow and Super have flags of their own, the other boosters an entry in _boosterState. A missing
// entry means not armed, and find avoids creating one.
bool UIPlay::IsArmed(Booster booster) const {
    const ManagerData* data = _mgData.Get();
    if (!data) return false;
    if (booster == Booster::BoosterSlow) return data->_slowing;
    if (booster == Booster::BoosterSuper) return data->_isSuper;
    const auto it = data->_boosterState.find(booster);
    return it != data->_boosterState.end() && it->second;
}

// Must split the boosters the same way as IsArmed, or a change made here would not read back.
// Counts are left to the callers.
void UIPlay::SetArmed(Booster booster, bool armed) {
    ManagerData* data = _mgData.Get();
    if (!data) return;
    if (booster == Booster::BoosterSlow) {
        data->_slowing = armed;
    } else if (booster == Booster::BoosterSuper) {
        data->_isSuper = armed;
    } else {
        data->_boosterState[booster] = armed;
    }
}

// The chosen ship is drawn at full size and cannot be clicked again; the rest shrink to 0.8 and
// stay clickable.
void UIPlay::UpdateStates() {
    const ManagerData* data = _mgData.Get();
    for (const UIShipContainer& ship : _uiShipContainer) {
        Engine::Button* button = ship._btnShip.Get();
        if (!button) continue;
        const bool selected = data && data->_shipSelected == ship._shipType;
        button->SetInteractable(!selected);
        button->transform().SetLocalScale(selected ? Engine::Vec3{1, 1, 1}
                                                   : Engine::Vec3{0.8f, 0.8f, 1});
    }
}

void UIPlay::TitleConfig() {
    if (Engine::Text* text = _txtLevel.Get())
        text->SetText("LEVEL " + std::to_string(Level(_mgData.Get())));
}

// Shows one button of each pair and writes the amount only on that one. It is also the
// UpdateAssets handler while the screen is enabled.
void UIPlay::UpdateBoosterTitle() {
    const ManagerData* data = _mgData.Get();
    for (const ButtonBoosterPlay& entry : _buttonBoosters) {
        const bool armed = IsArmed(entry.booster);
        Engine::Button* active = entry.active.Get();
        Engine::Button* inactive = entry.inactive.Get();
        if (active) active->gameObject().SetActive(armed);
        if (inactive) inactive->gameObject().SetActive(!armed);
        Engine::Button* shown = armed ? active : inactive;
        if (shown)
            SetAmount(*shown, data ? ScreenHandler::Owned(*data, entry.booster) : 0,
                      IsLocked(entry.booster));
    }
}

void UIPlay::UpdateRewardTitle() {
    Engine::Text* text = _txtReward.Get();
    const ManagerData* data = _mgData.Get();
    if (!text || !data) return;
    // Past the last level there is no entry: no reward is shown rather than a neighbour's.
    const LevelRewards* reward = data->_allData.RewardOf(data->_currentLevel);
    text->SetText(reward ? std::to_string(reward->amount) : "");
}

void UIPlay::OnClickActiveBooster(const std::string& boosterName) {
    ScreenHandler::Click(_logManager, kCategory, "active booster");
    const std::optional<Booster> booster = ParseBooster(boosterName);
    // An armed or locked booster stops here, so a repeated tap takes no second unit.
    if (booster && (IsArmed(*booster) || IsLocked(*booster))) return;
    if (!booster) {
        Save();
        return;
    }
    ManagerData* data = _mgData.Get();
    if (!data) return;
    const bool newFlow = NewBooster() == "1";
    if (ScreenHandler::Owned(*data, *booster) <= 0) {
        ScreenHandler::PlaySound(&ManagerAudio::_errorPopup);
        // The popup can outlast this screen, so its callback touches the screen only while the
        // handle is still valid.
        const Engine::Handle<UIPlay> alive(this);
        if (!newFlow) {
            ShopPopups::OpenBuyItem(*booster, 1, kBoosterPrice, [this, alive] {
                if (alive) UpdateBoosterTitle();
            });
        } else if (UIConfirm* confirm = UIBase<UIConfirm>::GetInstance()) {
            std::string title = ScreenHandler::Text(TitleKey::OutOf);
            title.append(boosterName).append("!\n").append(ScreenHandler::Text(TitleKey::BuyMore));
            confirm->Show(
                title, [] { UIShop::Open(false, false, true); }, [] {}, nullptr);
        }
        UpdateBoosterTitle();
        Save();
        return;
    }
    // Outside the new flow a tap on an owned booster ends here, with the count unchanged.
    if (!newFlow) return;
    ManagerFirebase::TrackBooster(kCategory, data->_currentLevel,
                                  Track::BoosterResult::booster_used,
                                  ManagerFirebase::GetBoosterPack(*booster), 1);
    // Count, flag and _armedHere change together: 3 owned becomes 2 plus one entry, and that entry
    // is what later lets the count return to 3.
    data->_boosterAmount[*booster] -= 1;
    SetArmed(*booster, true);
    _armedHere.push_back(*booster);
    UpdateBoosterTitle();
    Save();
}

void UIPlay::OnClickUnActiveBooster(const std::string& boosterName) {
    ScreenHandler::Click(_logManager, kCategory, "unactive booster");
    // Only a booster armed on this visit goes back: a tap on anything else mints nothing.
    if (const std::optional<Booster> booster = ParseBooster(boosterName)) {
        const auto it = std::find(_armedHere.begin(), _armedHere.end(), *booster);
        if (ManagerData* data = _mgData.Get();
            data && it != _armedHere.end() && IsArmed(*booster)) {
            _armedHere.erase(it);
            data->_boosterAmount[*booster] += 1;
            SetArmed(*booster, false);
        }
        UpdateBoosterTitle();
    }
    Save();
}

// Works from _armedHere rather than the armed flags, because a booster granted by the offer sets
// flags too without being listed.
void UIPlay::ReturnArmed() {
    if (_armedHere.empty()) return;
    ManagerData* data = _mgData.Get();
    if (!data) return;
    for (Booster booster : _armedHere) {
        if (!IsArmed(booster)) continue;
        data->_boosterAmount[booster] += 1;
        SetArmed(booster, false);
    }
    // Emptied so that a second call gives nothing back.
    _armedHere.clear();
    data->Save();
}

void UIPlay::OnClickSelectShip(const std::string& name) {
    ScreenHandler::Click(_logManager, kCategory, "select ship");
    ManagerData* data = _mgData.Get();
    if (!data) return;
    // A ship locked by level does nothing, an owned one is selected at once, and one still locked
    // in its ship data opens the unlock popup, whose callback selects it.
    const auto choose = [this, data](ShipType ship, bool lockedByLevel) {
        if (lockedByLevel) return;
        if (!data->GetShipData(ship)._lockShip) {
            data->_shipSelected = ship;
            UpdateStates();
            return;
        }
        const Engine::Handle<UIPlay> alive(this);
        // Data and screen are guarded separately: an unlock that completes after the screen is
        // gone still selects the ship, just without redrawing.
        const Engine::Handle<ManagerData> kept(data);
        ShopPopups::OpenUnlock(ship, 1, kShipPrice, [this, alive, kept, ship] {
            if (kept) kept->_shipSelected = ship;
            if (alive) UpdateStates();
        });
    };
    if (name == "Tinker") {
        choose(ShipType::Tinker, lockTinker);
    } else if (name == "Thunder") {
        choose(ShipType::Thunder, lockThunder);
    } else if (name == "Hammer") {
        if (!lockHammer) data->_shipSelected = ShipType::Hammer;
        UpdateStates();
    } else {
        UpdateStates();
    }
}

void UIPlay::OnClickPlay() {
    ScreenHandler::Click(_logManager, kCategory, "play");
    if (_starting) return;
    const ManagerData* data = _mgData.Get();
    if (!data) return;
    const std::string scene = MySceneNames::LevelPrefix + std::to_string(data->_currentLevel);
    // Checked before _starting is set: with no scene for this level the player gets a message and
    // the screen stays usable.
    if (!Engine::Scenes::SceneExists(scene)) {
        if (UIConfirm* confirm = UIBase<UIConfirm>::GetInstance())
            confirm->Show(ScreenHandler::Text("OutOfLevel"), nullptr, nullptr, [] {});
        return;
    }
    // Has to be set before Begin hides the screen, or OnDisable would take back boosters the run
    // is about to use.
    _starting = true;
    // The rewarded-interstitial offer comes first when its table has boosters to give; the
    // level starts however it ends.
    if (!data->_rewardedInterstitialData.BoosterTypes.empty()) {
        const Engine::Handle<UIPlay> alive(this);
        UIIntroScreen* intro = UIIntroScreen::Offer(
            RewardInterstitialPopupType::Play, false, ScreenHandler::Text("intro_description_play"),
            [this, alive, scene](Result result) {
                if (!alive) return;
                // The dialog has credited its reward by now; this step arms one unit of it before
                // the load. Close and Skip go straight to Begin.
                if (result == Result::Rewarded) {
                    if (const UIIntroScreen* dialog = UIBase<UIIntroScreen>::GetInstance())
                        RewardedInterstitialSuccess(*dialog);
                }
                Begin(scene);
            });
        // An opened offer calls Begin from its callback. A null return means the callback will not
        // run, so the start continues below.
        if (intro) return;
    }
    Begin(scene);
}

void UIPlay::Begin(const std::string& scene) {
    ManagerData* data = _mgData.Get();
    if (!data) return;
    data->_sceneName = scene;
    gameObject().SetActive(false);
    const int level = data->_currentLevel;
    // Outlives this screen: the load goes on after the scene is gone.
    [](std::shared_ptr<IMultiAdsManager> ads, std::shared_ptr<Halvorin::ISceneManager> scenes,
       int level) -> Engine::Task<void> {
        // Everything needed arrives as parameters, which the coroutine copies into its frame.
        // Lambda captures would be lost with the temporary closure.
        if (ads) {
            // A failed ad is logged and swallowed, so the loading scene is still asked for.
            try {
                co_await ads->ShowInterstitialStartGame();
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("Start-of-level interstitial failed: ") + e.what());
            }
        }
        ManagerFirebase::TrackPlay(kCategory, level, Track::LevelResult::level_start);
        ScreenHandler::LoadScene<UILoading>(scenes, MySceneNames::Loading);
    }(_multiAdsManager, _sceneManager, level)
                         .Forget();
}

void UIPlay::OnClickInfoBooster() {
    if (UIInfoBooster* info = UIBase<UIInfoBooster>::GetInstance())
        info->gameObject().SetActive(true);
}

// Also reached from the back key through Update. _starting is untouched, so disabling the screen
// returns the armed boosters.
void UIPlay::OnClickDim() {
    ScreenHandler::Click(_logManager, kCategory, "exit");
    ScreenHandler::LoadScene<UILevel>(_sceneManager, MySceneNames::LevelScene);
}

void UIPlay::OnClickMap() {
    ScreenHandler::Click(_logManager, kCategory, "map");
    ScreenHandler::LoadScene<UILevel>(_sceneManager, MySceneNames::LevelScene);
}

// AddReward runs before the opener is told, so one unit is taken from the count here and armed. It
// is not entered in _armedHere, so ReturnArmed does not refund it. A coin reward arms nothing.
void UIPlay::RewardedInterstitialSuccess(const UIIntroScreen& dialog) {
    if (dialog.IsRewardCoin()) return;
    ManagerData* data = _mgData.Get();
    if (!data) return;
    const Booster booster = dialog.booster();
    data->_boosterAmount[booster] -= 1;
    switch (booster) {
        // Bullet and Heart set reward flags instead of _boosterState, so IsArmed does not report
        // them as armed.
        case Booster::BoosterBullet:
            data->_isRewardedBullet = true;
            break;
        case Booster::BoosterSuper:
            data->_isSuper = true;
            break;
        case Booster::BoosterSlow:
            data->_slowing = true;
            break;
        case Booster::BoosterHeart:
            data->_isRewardedHeart = true;
            break;
        case Booster::BoosterBom:
        case Booster::BoosterShield:
            data->_boosterState[booster] = true;
            break;
    }
    data->Save();
}

}  // namespace App
