#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "game/progress/Booster.h"
#include "game/tracking/ConversionData.h"

namespace App {

// The conversion milestones: counters that send a named event when they reach a threshold, and
// one-off conversion events. The counters persist under "conversion_manager"; Load is the last
// step of ManagerData's load. Every report goes through ManagerFirebase and never stops the
// caller.
class ManagerConversion {
public:
    static constexpr const char* kSavedKey = "conversion_manager";

    static constexpr std::array<int, 10> conversion_watch_ad_n_times = {1, 2, 3, 4, 5,
                                                                        6, 7, 8, 9, 10};
    static constexpr std::array<int, 10> conversion_claim_login_gift_n_times = {1, 2, 3, 4, 5,
                                                                                6, 7, 8, 9, 10};
    static constexpr std::array<int, 10> conversion_claim_ads_login_gift_n_times = {1, 2, 3, 4, 5,
                                                                                    6, 7, 8, 9, 10};
    static constexpr std::array<int, 3> conversion_lucky_wheel_by_coin_n_times = {2, 3, 5};
    static constexpr std::array<int, 3> conversion_revive_by_coin_n_times = {2, 3, 5};
    static constexpr std::array<int, 3> conversion_up_aircraft_by_coin_n_times = {2, 3, 5};
    static constexpr std::array<int, 3> conversion_buy_coin_by_gem_n_times = {2, 3, 5};
    static constexpr std::array<int, 3> conversion_buy_booster_by_gem_n_times = {2, 3, 5};
    static constexpr std::array<int, 3> conversion_buy_booster_by_coin_n_times = {2, 3, 5};
    static constexpr std::array<int, 3> conversion_app_open_n_times_in_d1 = {2, 3, 5};
    static constexpr std::array<int, 3> conversion_app_open_n_times_in_d2 = {2, 3, 5};
    static constexpr std::array<int, 3> conversion_app_open_n_times_in_d3 = {2, 3, 5};
    static constexpr std::array<int, 2> conversion_app_open_n_times_in_first_d2 = {5, 10};
    static constexpr std::array<int, 2> conversion_app_open_n_times_in_first_d3 = {5, 10};
    static constexpr std::array<int, 1> conversion_lucky_wheel_n_times = {5};

    static inline ConversionData Data;

    // Reads "conversion_manager" (default "{}"). Exactly "{}" means no counters were saved yet:
    // Migrate takes them from the older keys. A damaged text reads as all zero with one error
    // (the text is in the message); members the record does not have are ignored.
    static void Load();
    // Writes Data under "conversion_manager"; it reaches the disk with the next flush.
    static void Save();
    static void Migrate();

    // Milestones: the counter goes up by one; at a threshold the event "<prefix>_<n>_times" is
    // sent; then the counters are saved.
    static void TrackWatchAd();  // also "conversion_watched_ad" first
    static void TrackPurchaseCoinByGemsTimes();
    static void TrackPurchaseBoosterByGemsTimes();
    static void TrackPurchaseBoosterByCoinsTimes();
    static void TrackLuckyWheel();  // also "conversion_lucky_wheel" first
    static void TrackLuckyWheelByCoinTimes();
    static void TrackReviveByCoinTimes();
    static void TrackUpgradeAircraftByCoinTimes();
    static void TrackClaimLoginGift();     // also "conversion_claim_login_gift" first
    static void TrackClaimAdsLoginGift();  // also "conversion_claim_login_gift_with_ads" first
    // Application starts on install day 0, 1, 2 ("..._times_in_d1"...), and over days 0..2.
    static void TrackAppOpenTimesD1();
    static void TrackAppOpenTimesD2();
    static void TrackAppOpenTimesD3();
    static void TrackAppOpenTimesIn2D();
    static void TrackAppOpenTimesIn3D();

    // One-off events.
    static void TrackCompleteLevel();  // "conversion_complete_level_<_currentLevel>"
    static void TrackBuyBooster(Booster booster);
    static void TrackWatchAdBooster(Booster booster);
    static void TrackBuyCoins();
    static void TrackNotEnoughCoin();
    static void TrackClaimHourlGiftWithAd();
    static void TrackClaimHourlGiftNoAd();
    static void TrackClaimDailyGiftWithAd();
    static void TrackClaimDailyGiftNoAd();
    static void TrackClaimCoinsWithAd();
    static void TrackLuckyWheelNoAd();
    static void TrackLuckyWheelWatchAd();
    static void TrackWatchAdRevive();
    static void TrackWatchAdSoftCurrency();
    static void TrackWatchAdSoftCurrencyAtShop();
    static void TrackScene(const std::string& name);  // "game", "home", "rate", "settings", "shop"
    static void TrackCompleteTutorial();

    // "bullet", "super", "bomb", "slow", "shield", "heart".
    static std::string_view BoosterWord(Booster booster);

private:
    // `pattern` has "{0}" for the prefix and "{1}" for the count.
    static void Times(int& counter, std::span<const int> thresholds, std::string_view prefix,
                      std::string_view pattern = "{0}_{1}_times");
};

}  // namespace App
