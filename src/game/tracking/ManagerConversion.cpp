/*
 * Counts player milestones, keeps the counts as one JSON record in the preference store and sends
 * conversion events by name. A table ties each int counter to its member name and older key, so
 * loading, saving and migration walk the same list. The counting methods go through Times, which
 * raises a counter, compares it with that counter's thresholds, reports a match and saves. The
 * one-off methods only build a name and pass it to ManagerFirebase. The counters live in the
 * static Data, so Load has to run before the first count, or its reset discards what was counted.
 */
#include "game/tracking/ManagerConversion.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "game/progress/ManagerData.h"
#include "game/progress/PrefReader.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {

// One row of the counter table. The pointer to member lets a loop reach the field in whichever
// ConversionData it is applied to, so a new int counter needs a row here to be loaded, saved and
// migrated.
struct Counter {
    const char* name;
    int ConversionData::*field;
    const char* olderKey;
};

// In the record's order; TimePoint (64-bit, no older key) sits between the claims and the
// application starts and is handled on its own.
constexpr Counter kCounters[] = {
    {"NumWatchAd", &ConversionData::NumWatchAd, "conversion_watch_ad_n_times"},
    {"NumClickAd", &ConversionData::NumClickAd, "conversion_click_ad_n_times"},
    {"NumPurchaseCoinByGem", &ConversionData::NumPurchaseCoinByGem,
     "conversion_buy_coin_by_gem_n_times"},
    {"NumPurchaseBoosterByGem", &ConversionData::NumPurchaseBoosterByGem,
     "conversion_buy_booster_by_gem_n_times"},
    {"NumPurchaseBoosterByCoin", &ConversionData::NumPurchaseBoosterByCoin,
     "conversion_buy_booster_by_coin_n_times"},
    {"NumLuckyWheelByCoin", &ConversionData::NumLuckyWheelByCoin,
     "conversion_lucky_wheel_by_coin_n_times"},
    {"NumReviveByCoin", &ConversionData::NumReviveByCoin, "conversion_revive_by_coin_n_times"},
    {"NumUpgradeAirCraftByCoin", &ConversionData::NumUpgradeAirCraftByCoin,
     "conversion_up_aircraft_by_coin_n_times"},
    {"NumLucKyWheelSpin", &ConversionData::NumLucKyWheelSpin, "conversion_lucky_wheel_n_times"},
    {"NumClaimLoginGift", &ConversionData::NumClaimLoginGift,
     "conversion_claim_login_gift_n_times"},
    {"NumClaimAdsLoginGift", &ConversionData::NumClaimAdsLoginGift,
     "conversion_claim_ads_login_gift_n_times"},
    {"NumOpenAppInDay1", &ConversionData::NumOpenAppInDay1, "conversion_app_open_n_times_in_d1"},
    {"NumOpenAppInDay2", &ConversionData::NumOpenAppInDay2, "conversion_app_open_n_times_in_d2"},
    {"NumOpenAppInDay3", &ConversionData::NumOpenAppInDay3, "conversion_app_open_n_times_in_d3"},
    {"NumOpenAppIn2Day", &ConversionData::NumOpenAppIn2Day,
     "conversion_app_open_n_times_in_first_d2"},
    {"NumOpenAppIn3Day", &ConversionData::NumOpenAppIn3Day,
     "conversion_app_open_n_times_in_first_d3"},
};
// Kept out of the table because the rows point to int members and this field is 64-bit.
constexpr const char* kTimePoint = "TimePoint";
// Index of the first row written after TimePoint: rows 0 to 10 run from NumWatchAd to
// NumClaimAdsLoginGift, and row 11 is NumOpenAppInDay1. Adding or removing a row before that point
// means changing this number as well, or TimePoint moves within the saved text.
constexpr std::size_t kCountersBeforeTimePoint = 11;

std::string Shown(const std::string& text) {
    return Engine::QuoteText(text, 200);
}

// Replaces the first occurrence only and leaves the text alone when the marker is absent, so a
// pattern may use each marker once.
void Replace(std::string& text, std::string_view marker, std::string_view value) {
    if (const auto at = text.find(marker); at != std::string::npos) {
        text.replace(at, marker.size(), value);
    }
}

}  // namespace

void ManagerConversion::Load() {
    // Starting from zeros means that a member absent from the record, or one rejected below, reads
    // as 0 instead of keeping a value from an earlier load.
    Data = ConversionData();
    const std::string text = PrefReader(Engine::PrefStore::Current()).String(kSavedKey, "{}");
    // The comparison is on the exact text, before any parsing. Save writes all the members, so a
    // saved record never equals "{}" and the older keys are not read again once a save has been
    // stored.
    if (text == "{}") {
        Migrate();
        return;
    }
    const auto parsed =
        Engine::ParseJson(text, std::string("saved \"") + kSavedKey + "\"", nullptr);
    // Valid JSON of another kind, such as an array, is refused here too, since the member lookups
    // below need an object. Nothing is saved on this path, so the damaged text stays in the store
    // until the next Save replaces it.
    if (!parsed || !parsed->is_object()) {
        Engine::Log::Error(
            std::string("Saved \"") + kSavedKey +
            "\" is not a JSON object; the milestone counters start from 0. It read: " +
            Shown(text));
        return;
    }
    const nlohmann::json& json = *parsed;
    std::string bad;
    for (const Counter& c : kCounters) {
        const auto it = json.find(c.name);
        if (it == json.end()) continue;
        // Both tests are needed: the value has to convert to int and be stored as an integer. A
        // member written as 2.0 is a floating-point number in JSON and is turned away; it joins
        // the list for the single error below, while the other counters still load.
        if (const auto n = Engine::JsonNumber<int>(*it); n && it->is_number_integer()) {
            Data.*c.field = *n;
        } else {
            bad += std::string(bad.empty() ? "" : ", ") + c.name + " = " + Engine::QuoteJson(*it);
        }
    }
    // Same treatment as the counters, but read as 64 bits and with negative times refused as well.
    if (const auto it = json.find(kTimePoint); it != json.end()) {
        if (const auto n = Engine::JsonNumber<std::int64_t>(*it);
            n && it->is_number_integer() && *n >= 0) {
            Data.TimePoint = *n;
        } else {
            bad +=
                std::string(bad.empty() ? "" : ", ") + kTimePoint + " = " + Engine::QuoteJson(*it);
        }
    }
    if (!bad.empty()) {
        Engine::Log::Error(std::string("Saved \"") + kSavedKey + "\" has counters that are not " +
                           "whole numbers (" + bad + "); they start from 0");
    }
}

// Uses ordered_json because it keeps insertion order, where the default json type sorts members by
// name. TimePoint is slipped in just before row 11, which gives the text the field order of
// ConversionData.
void ManagerConversion::Save() {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < std::size(kCounters); ++i) {
        if (i == kCountersBeforeTimePoint) json[kTimePoint] = Data.TimePoint;
        json[kCounters[i].name] = Data.*kCounters[i].field;
    }
    // Without a current store the counters stay in memory only and nothing is reported.
    if (auto* store = Engine::PrefStore::Current()) store->SetString(kSavedKey, json.dump());
}

// Overwrites the table's counters with the values under the older keys, so it belongs only where
// no record exists yet. TimePoint has no older key and keeps the 0 that Load gave it. The closing
// Save is what stops the next Load from migrating again.
void ManagerConversion::Migrate() {
    const PrefReader prefs(Engine::PrefStore::Current());
    for (const Counter& c : kCounters)
        Data.*c.field = prefs.Int(c.olderKey, 0, 0, std::numeric_limits<int>::max());
    Save();
}

// Shared path of the milestone methods. The match is on equality, so a threshold is reported once
// as the count passes it: with {2, 3, 5} and prefix "conversion_revive_by_coin", going from 1 to 2
// sends "conversion_revive_by_coin_2_times", and going from 3 to 4 sends nothing. The save happens
// either way, because the count has changed.
void ManagerConversion::Times(int& counter, std::span<const int> thresholds,
                              std::string_view prefix, std::string_view pattern) {
    // Stops at the largest int, since going past it would be signed overflow, which is undefined.
    if (counter < std::numeric_limits<int>::max()) ++counter;
    if (std::find(thresholds.begin(), thresholds.end(), counter) != thresholds.end()) {
        std::string name(pattern);
        Replace(name, "{0}", prefix);
        Replace(name, "{1}", std::to_string(counter));
        ManagerFirebase::TrackConversion(name);
    }
    Save();
}

// The plain event goes out on each call, the numbered one only at thresholds: the first ad sends
// both "conversion_watched_ad" and "conversion_watched_ad_1_times", the eleventh only the plain
// one.
void ManagerConversion::TrackWatchAd() {
    ManagerFirebase::TrackConversion("conversion_watched_ad");
    Times(Data.NumWatchAd, conversion_watch_ad_n_times, "conversion_watched_ad");
}

void ManagerConversion::TrackPurchaseCoinByGemsTimes() {
    Times(Data.NumPurchaseCoinByGem, conversion_buy_coin_by_gem_n_times,
          "conversion_buy_coin_by_gem");
}

void ManagerConversion::TrackPurchaseBoosterByGemsTimes() {
    Times(Data.NumPurchaseBoosterByGem, conversion_buy_booster_by_gem_n_times,
          "conversion_buy_booster_by_gem");
}

void ManagerConversion::TrackPurchaseBoosterByCoinsTimes() {
    Times(Data.NumPurchaseBoosterByCoin, conversion_buy_booster_by_coin_n_times,
          "conversion_buy_booster_by_coin");
}

// The only threshold is 5, so the fifth spin adds "conversion_lucky_wheel_5_times" to the plain
// event.
void ManagerConversion::TrackLuckyWheel() {
    ManagerFirebase::TrackConversion("conversion_lucky_wheel");
    Times(Data.NumLucKyWheelSpin, conversion_lucky_wheel_n_times, "conversion_lucky_wheel");
}

void ManagerConversion::TrackLuckyWheelByCoinTimes() {
    Times(Data.NumLuckyWheelByCoin, conversion_lucky_wheel_by_coin_n_times,
          "conversion_lucky_wheel_by_coin");
}

void ManagerConversion::TrackReviveByCoinTimes() {
    Times(Data.NumReviveByCoin, conversion_revive_by_coin_n_times, "conversion_revive_by_coin");
}

void ManagerConversion::TrackUpgradeAircraftByCoinTimes() {
    Times(Data.NumUpgradeAirCraftByCoin, conversion_up_aircraft_by_coin_n_times,
          "conversion_up_aircraft_by_coin");
}

void ManagerConversion::TrackClaimLoginGift() {
    ManagerFirebase::TrackConversion("conversion_claim_login_gift");
    Times(Data.NumClaimLoginGift, conversion_claim_login_gift_n_times,
          "conversion_claim_login_gift");
}

void ManagerConversion::TrackClaimAdsLoginGift() {
    ManagerFirebase::TrackConversion("conversion_claim_login_gift_with_ads");
    Times(Data.NumClaimAdsLoginGift, conversion_claim_ads_login_gift_n_times,
          "conversion_claim_login_gift_with_ads");
}

// Does not check the day itself; the caller picks the method that fits. The app-open methods share
// one prefix, so the pattern's ending keeps their names apart: the second start here sends
// "conversion_app_open_2_times_in_d1".
void ManagerConversion::TrackAppOpenTimesD1() {
    Times(Data.NumOpenAppInDay1, conversion_app_open_n_times_in_d1, "conversion_app_open",
          "{0}_{1}_times_in_d1");
}

void ManagerConversion::TrackAppOpenTimesD2() {
    Times(Data.NumOpenAppInDay2, conversion_app_open_n_times_in_d2, "conversion_app_open",
          "{0}_{1}_times_in_d2");
}

void ManagerConversion::TrackAppOpenTimesD3() {
    Times(Data.NumOpenAppInDay3, conversion_app_open_n_times_in_d3, "conversion_app_open",
          "{0}_{1}_times_in_d3");
}

// Has its own counter, separate from the single-day ones, so a start that belongs to both needs
// both calls. Reports at 5 and 10.
void ManagerConversion::TrackAppOpenTimesIn2D() {
    Times(Data.NumOpenAppIn2Day, conversion_app_open_n_times_in_first_d2, "conversion_app_open",
          "{0}_{1}_times_in_first_d2");
}

void ManagerConversion::TrackAppOpenTimesIn3D() {
    Times(Data.NumOpenAppIn3Day, conversion_app_open_n_times_in_first_d3, "conversion_app_open",
          "{0}_{1}_times_in_first_d3");
}

// Reads the level at the time of the call, so it has to run before _currentLevel moves on. Without
// a ManagerData instance it reports level 1.
void ManagerConversion::TrackCompleteLevel() {
    const ManagerData* data = ManagerData::Instance();
    const int level = data ? data->_currentLevel : 1;
    ManagerFirebase::TrackConversion("conversion_complete_level_" + std::to_string(level));
}

// These words become part of event names, so changing one splits that event's history. "unknown"
// is reached only by a value outside the listed cases.
std::string_view ManagerConversion::BoosterWord(Booster booster) {
    switch (booster) {
        case Booster::BoosterBullet:
            return "bullet";
        case Booster::BoosterSuper:
            return "super";
        case Booster::BoosterBom:
            return "bomb";
        case Booster::BoosterSlow:
            return "slow";
        case Booster::BoosterShield:
            return "shield";
        case Booster::BoosterHeart:
            return "heart";
    }
    return "unknown";
}

void ManagerConversion::TrackBuyBooster(Booster booster) {
    ManagerFirebase::TrackConversion("conversion_buy_booster_" + std::string(BoosterWord(booster)));
}

void ManagerConversion::TrackWatchAdBooster(Booster booster) {
    ManagerFirebase::TrackConversion("conversion_watch_ad_booster_" +
                                     std::string(BoosterWord(booster)));
}

void ManagerConversion::TrackBuyCoins() {
    ManagerFirebase::TrackConversion("conversion_buy_coins");
}

void ManagerConversion::TrackNotEnoughCoin() {
    ManagerFirebase::TrackConversion("conversion_showed_dialog_not_enough_coin");
}

void ManagerConversion::TrackClaimHourlGiftWithAd() {
    ManagerFirebase::TrackConversion("conversion_claim_hourly_gift_with_ad");
}

void ManagerConversion::TrackClaimHourlGiftNoAd() {
    ManagerFirebase::TrackConversion("conversion_claim_hourly_gift_no_ad");
}

void ManagerConversion::TrackClaimDailyGiftWithAd() {
    ManagerFirebase::TrackConversion("conversion_claim_daily_gift_with_ad");
}

void ManagerConversion::TrackClaimDailyGiftNoAd() {
    ManagerFirebase::TrackConversion("conversion_claim_daily_gift_no_ad");
}

void ManagerConversion::TrackClaimCoinsWithAd() {
    ManagerFirebase::TrackConversion("conversion_claim_coin_with_ad");
}

void ManagerConversion::TrackLuckyWheelNoAd() {
    ManagerFirebase::TrackConversion("conversion_lucky_wheel_no_ad");
}

void ManagerConversion::TrackLuckyWheelWatchAd() {
    ManagerFirebase::TrackConversion("conversion_lucky_wheel_watch_ad");
}

void ManagerConversion::TrackWatchAdRevive() {
    ManagerFirebase::TrackConversion("conversion_watch_ad_revive");
}

void ManagerConversion::TrackWatchAdSoftCurrency() {
    ManagerFirebase::TrackConversion("conversion_watch_ad_soft_currency");
}

void ManagerConversion::TrackWatchAdSoftCurrencyAtShop() {
    ManagerFirebase::TrackConversion("conversion_watch_ad_soft_currency_shop");
}

void ManagerConversion::TrackScene(const std::string& name) {
    ManagerFirebase::TrackConversion("conversion_scene_" + name);
}

void ManagerConversion::TrackCompleteTutorial() {
    ManagerFirebase::TrackConversion("conversion_complete_tutorial");
}

}  // namespace App
