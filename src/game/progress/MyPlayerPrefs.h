/*
 * Supplies the texts under which values sit in the preference store. The text alone ties a key to
 * data already saved; the identifier matters only to code. Renaming an identifier is therefore
 * harmless, but changing a text leaves the old value unread, and PrefReader then returns the
 * default without logging anything.
 */
#pragma once

namespace App {

// The saved keys of the preference store, in their fixed order. The six booster entries are
// declared but unused: owned counts are saved under the Booster names ("BoosterBom"...).
struct MyPlayerPrefs {
    static constexpr const char* _level = "level";
    // PrefReader::Float accepts only a stored float: a volume saved as the integer 1 would read as
    // the default, with an error.
    static constexpr const char* _soundVolume = "soundVolume";
    static constexpr const char* _musicVolume = "musicVolume";
    static constexpr const char* _coin = "coin";
    static constexpr const char* _gem = "gem";
    static constexpr const char* _energy = "energy";
    static constexpr const char* _levelDamage = "levelDamage";
    static constexpr const char* _levelBullet = "levelBullet";
    static constexpr const char* _shipSelected = "shipSelected";
    static constexpr const char* _boosterBullet = "boosterBullet";
    static constexpr const char* _boosterSuper = "boosterSuper";
    static constexpr const char* _boosterHeart = "boosterHeart";
    static constexpr const char* _boosterBom = "boosterBom";
    static constexpr const char* _boosterShield = "boosterShield";
    static constexpr const char* _boosterSlow = "boosterSlow";
    static constexpr const char* _rateStar = "rateStar";
    static constexpr const char* _rateActive = "rateActive";
    static constexpr const char* _rateCount = "rateCount";
    static constexpr const char* _version = "version";
    // From here on the texts are all lower case, so they cannot be derived from the identifiers by
    // dropping the underscore.
    static constexpr const char* _dailyGiftCurrentIndex = "dailygiftcurrentindex";
    // Time points need PrefReader::Long. PrefReader::Int would turn anything above 2147483647 into
    // that number and log an error.
    static constexpr const char* _dailyGiftTimePoint = "dailygifttimepoint";
    static constexpr const char* _dailyGiftCollected = "dailygiftcollected";
    static constexpr const char* _hourlyGiftCurrentIndex = "hourlygiftcurrentindex";
    static constexpr const char* _hourlyGiftTimePoint = "hourlygifttimepoint";
    static constexpr const char* _hourlyGiftCollected = "hourlygiftcollected";
    static constexpr const char* _luckyWheelTimePointClickAds = "luckywheeltimepointclickads";
    static constexpr const char* _luckyWheelTimePointClickFree = "luckywheeltimepointclickfree";
    static constexpr const char* _luckyWheelSpinCount = "luckywheelspincount";
    static constexpr const char* _lock = "lock";
    static constexpr const char* _giftTimePoint = "gifttimepoint";
    static constexpr const char* _giftSessionCanShow = "giftsessioncashow";
};

}  // namespace App
