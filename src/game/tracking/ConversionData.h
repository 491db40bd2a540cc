#pragma once

#include <cstdint>

namespace App {

// The milestone counters of the conversion events, kept across runs under "conversion_manager"
// as a JSON object with one member per field, named as the field. TimePoint is the install
// time (seconds since 1970 UTC; 64-bit, stored as a JSON integer).
struct ConversionData {
    int NumWatchAd = 0;
    int NumClickAd = 0;
    int NumPurchaseCoinByGem = 0;
    int NumPurchaseBoosterByGem = 0;
    int NumPurchaseBoosterByCoin = 0;
    int NumLuckyWheelByCoin = 0;
    int NumReviveByCoin = 0;
    int NumUpgradeAirCraftByCoin = 0;
    int NumLucKyWheelSpin = 0;
    int NumClaimLoginGift = 0;
    int NumClaimAdsLoginGift = 0;
    std::int64_t TimePoint = 0;
    int NumOpenAppInDay1 = 0;
    int NumOpenAppInDay2 = 0;
    int NumOpenAppInDay3 = 0;
    int NumOpenAppIn2Day = 0;
    int NumOpenAppIn3Day = 0;
};

}  // namespace App
