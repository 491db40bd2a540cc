/*
 * Runs the shop popup: shows the tabs, sells coins and boosters for gems, and pays coins for a
 * watched video. ShowTab stores the battle's resume callback and then sets the tabs; the tab
 * buttons go straight to ShowTabs, so the callback survives a change of tab until the dim takes
 * it. Purchases look up MyCost, check the gems in ManagerData and move the amounts, then show the
 * reward, announce the change and report tracking events.
 */
#include "game/screens/shop/UIShop.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/progress/ManagerData.h"
#include "game/progress/MyCost.h"
#include "game/rewards/RewardCredit.h"
#include "game/rewards/RewardKind.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/common/UIConfirm.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {

// The buy buttons stop whatever the effect channel is playing before the purchase.
void PauseSound() {
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->SetAudioState(AudioState::Pause);
}

}  // namespace

void UIShop::Start() {
    ScreenHandler::ResolveInjection(*this);
}

void UIShop::OnEnable() {
    UIBase::OnEnable();
    ManagerConversion::TrackScene("shop");
}

void UIShop::PlayEnableAudio() {
    ScreenHandler::PlaySound(&ManagerAudio::_showPopup);
}

UIShop* UIShop::Open(bool coin, bool gem, bool booster, Callback resumeBattle) {
    UIShop* shop = GetInstance();
    // With no shop to show, resumeBattle is never called, so a caller that relies on it must look
    // for the null result.
    if (shop) shop->ShowTab(coin, gem, booster, std::move(resumeBattle));
    return shop;
}

void UIShop::CoinsShort(const char* what) {
    ManagerConversion::TrackNotEnoughCoin();
    // The lambda captures nothing and goes through the static Open, so it needs no shop to exist
    // yet. That opening passes no callback, which clears one left by an earlier opening.
    UIConfirm::ShowNotEnough(what, [] { Open(true, false, false); });
    ScreenHandler::PlaySound(&ManagerAudio::_errorPopup);
}

void UIShop::ShowTab(bool coin, bool gem, bool booster, Callback resumeBattle) {
    // Assigned even when empty: a callback from an earlier opening must not survive into this one,
    // or closing with the dim would resume a battle this opening has nothing to do with.
    _resumeBattle = std::move(resumeBattle);
    ShowTabs(coin, gem, booster);
}

void UIShop::ShowTabs(bool coin, bool gem, bool booster) {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    if (auto* tab = _tabCoin.Get()) tab->SetActive(coin);
    if (auto* tab = _tabGem.Get()) tab->SetActive(gem);
    if (auto* tab = _tabBooster.Get()) tab->SetActive(booster);
    UpdateTopStates(coin, gem, booster);
}

void UIShop::UpdateTopStates(bool coin, bool gem, bool booster) {
    // Only the image colour marks a shown tab; nothing here stops its button from being clicked.
    // The flags are independent, so two true flags light two buttons.
    const std::pair<Engine::Button*, bool> buttons[] = {
        {_btnGem.Get(), gem}, {_btnCoin.Get(), coin}, {_btnBooster.Get(), booster}};
    for (const auto& [button, active] : buttons) {
        if (!button) continue;
        if (auto* image = button->GetComponent<Engine::Image>())
            image->SetColor(active ? _colorActive : _colorInactive);
    }
}

void UIShop::OnClickCoin() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_shop, "Coin tab");
    ShowTabs(true, false, false);
}

void UIShop::OnClickGem() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_shop, "Gem tab");
    ShowTabs(false, true, false);
}

void UIShop::OnClickBooster() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_shop, "Booster tab");
    ShowTabs(false, false, true);
}

void UIShop::OnClickCoinReward() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_shop_coins, "video rewarded coins");
    if (_multiAdsManager) WatchVideoForCoins(_multiAdsManager).Forget();
}

Engine::Task<void> UIShop::WatchVideoForCoins(std::shared_ptr<IMultiAdsManager> ads) {
    // The coroutine holds ads by value, so the ads manager stays alive while the video plays. A
    // false result pays nothing.
    const bool earned = co_await ads->ShowRewardedVideoAd(Track::Category::dialog_shop_coins);
    if (earned) ClaimCoinsReward();
}

void UIShop::ClaimCoinsReward() {
    UIConfirm::ShowReward(std::to_string(kVideoCoins) + " coin!");
    ScreenHandler::PlaySound(&ManagerAudio::_earnCoins);
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    RewardCredit::Credit(*data, RewardKind::Coins(), kVideoCoins);
    ScreenHandler::AssetsChanged();
    const int level = data->_currentLevel;
    using namespace Track;
    ManagerFirebase::TrackSoftCurrency(Category::dialog_shop_coins, level,
                                       SinkType::sink_rewarded_ad, SourceType::source_not_set, 1);
    ManagerFirebase::TrackSoftCurrency(Category::dialog_shop_coins, level, SinkType::sink_not_set,
                                       SourceType::source_coins, kVideoCoins);
    ManagerConversion::TrackWatchAdSoftCurrency();
    ManagerConversion::TrackWatchAdSoftCurrencyAtShop();
}

void UIShop::OnClickBuyCoin(int price) {
    PauseSound();
    ScreenHandler::Click(_logManager, Track::Category::dialog_shop_coins, "buy coin");
    // The price is also the key of the pack table, so only an exact match sells, and the coins
    // given come from the table.
    const auto pack = MyCost::_coinPack.find(price);
    if (pack == MyCost::_coinPack.end()) {
        // A pack button bound to a price the table does not sell: nothing is bought.
        Engine::Log::Error("The shop sells no coin pack for " + std::to_string(price) + " gems");
        return;
    }
    const int coins = pack->second;
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    // A balance equal to the price is enough: 50 gems buy a 50 gem pack and leave 0. The confirm's
    // action is OnClickGem, which switches tabs in this shop and keeps the battle's callback,
    // where Open would clear it.
    if (data->_gem < price) {
        UIConfirm::ShowNotEnough("gem!\n", [this] { OnClickGem(); });
        return;
    }
    RewardCredit::Credit(*data, RewardKind::Coins(), coins);
    data->_gem -= price;
    UIConfirm::ShowReward(std::to_string(coins) + " coin!");
    ScreenHandler::PlaySound(&ManagerAudio::_buy);
    ScreenHandler::AssetsChanged();
    const int level = data->_currentLevel;
    using namespace Track;
    ManagerFirebase::TrackSoftCurrency(Category::dialog_shop_coins, level, SinkType::sink_gems,
                                       SourceType::source_not_set, price);
    ManagerFirebase::TrackSoftCurrency(Category::dialog_shop_coins, level, SinkType::sink_not_set,
                                       SourceType::source_coins, coins);
    ManagerConversion::TrackBuyCoins();
    ManagerConversion::TrackPurchaseCoinByGemsTimes();
}

void UIShop::OnClickBuyBooster(const std::string& boosterName) {
    PauseSound();
    ScreenHandler::Click(_logManager, Track::Category::dialog_shop_booster, "buy booster");
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    const std::optional<Booster> booster = ParseBooster(boosterName);
    // An unknown name is logged, too few gems open the confirm, and otherwise the pack is bought.
    // The cost is looked up with at, so each Booster that ParseBooster can return needs an entry
    // in MyCost::_booster.
    if (!booster) {
        Engine::Log::Error("The shop sells no booster \"" + boosterName + "\"");
    } else if (const int cost = MyCost::_booster.at(*booster); data->_gem < cost) {
        UIConfirm::ShowNotEnough("gem!\n", [this] { OnClickGem(); });
    } else {
        // The amount credited and tracked. The dialog text below spells out x10 by itself, so a
        // change here needs the same change there.
        constexpr int kPack = 10;
        data->_gem -= cost;
        RewardCredit::Credit(*data, RewardKind{.coin = false, .gem = false, .booster = booster},
                             kPack);
        UIConfirm::ShowReward(boosterName + " x10!");
        ScreenHandler::PlaySound(&ManagerAudio::_buy);
        ScreenHandler::Raise(MyEventID::UpdateAssets);
        const int level = data->_currentLevel;
        using namespace Track;
        ManagerFirebase::TrackSoftCurrency(Category::dialog_shop_booster, level,
                                           SinkType::sink_gems, SourceType::source_not_set, cost);
        ManagerFirebase::TrackSoftCurrency(Category::dialog_shop_booster, level,
                                           SinkType::sink_not_set, SourceType::source_booster,
                                           kPack);
        ManagerFirebase::TrackBooster(Category::dialog_shop_booster, level,
                                      BoosterResult::booster_buy_done,
                                      ManagerFirebase::GetBoosterPack(*booster), kPack);
        ManagerConversion::TrackBuyBooster(*booster);
        ManagerConversion::TrackPurchaseBoosterByGemsTimes();
    }
    // Reached by the refused purchases too; only a missing ManagerData skips it.
    data->Save();
}

// The base handles the dim first. The callback is then moved out and the member cleared before it
// runs, so a second dim cannot resume twice, and a callback that opens the shop again keeps what
// it stores.
void UIShop::OnClickDim() {
    UIBase::OnClickDim();
    // Only the booster button's opening resumes the battle: opened over the revive offer, the
    // ship is dead and the battle must stay as the offer left it.
    if (Callback resume = std::exchange(_resumeBattle, nullptr)) resume();
}

}  // namespace App
