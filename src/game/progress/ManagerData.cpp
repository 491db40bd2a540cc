/*
 * Keeps the player's progress in plain fields and moves it between them and the preference store.
 * Awake fills the fields once; from then on the game works on the fields, and the store catches up
 * when the app pauses, quits or destroys this manager. The save methods only set values, and Flush
 * is a separate last step. Level rewards and the rewarded offers are loaded as well but never
 * saved. The progress methods change fields only, so their effect lasts past this run only after a
 * save.
 */
#include "game/progress/ManagerData.h"

#include <algorithm>
#include <limits>

#include "engine/content/Resources.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "game/progress/MyPlayerPrefs.h"
#include "game/progress/PrefReader.h"
#include "game/tracking/ManagerConversion.h"

namespace App {

namespace {
// Upper bounds for counters and time points that have no natural limit of their own.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();

// Looked up at each use and not cached. A null store is allowed: the methods here that write skip
// their writes.
Engine::PrefStore* Store() {
    return Engine::PrefStore::Current();
}

const char* ApplicationVersion() {
    return VELMORA_VERSION;
}
}  // namespace

// ---- lifecycle -------------------------------------------------------------------------------

void ManagerData::Awake() {
    // When SingletonAwake refuses this object, nothing is loaded and the start is not counted.
    if (!SingletonAwake()) return;
    // The order matters. ResetRate zeroes the stored values, Load copies them into the fields, and
    // IncreaseRateCount adds this start. With a stored count of 7 and a new version, the result is
    // 0 and then 1; a reset after Load would leave 7 in the field and 8 would be written back.
    if (IsNewVersion()) ResetRate();
    Load();
    IncreaseRateCount();
}

void ManagerData::OnDestroy() {
    // Only the object that IsInstance accepts may save; another one would put its own field values
    // over the stored progress.
    if (IsInstance()) {
        SaveData();
        SaveBooster();
        if (auto* store = Store()) store->Flush();
    }
    SingletonDestroy();
}

void ManagerData::OnApplicationPause(bool paused) {
    // A mobile system may end a paused app without a further call, so this can be the last chance
    // to save. Resuming reloads nothing, as the fields are still current.
    if (paused) Save();
}

// Quitting also destroys the managers, which saves again; saving here already puts everything
// in the store for whatever reads it between the two (the headless state dump).
void ManagerData::OnApplicationQuit() {
    Save();
}

// ---- persistence -----------------------------------------------------------------------------

void ManagerData::Load() {
    LoadData();
    LoadBooster();
    LoadJsonData();
    ManagerConversion::Load();
}

void ManagerData::Save() {
    SaveData();
    SaveBooster();
    // One flush after both groups, since neither SaveData nor SaveBooster flushes by itself.
    if (auto* store = Store()) store->Flush();
}

// Compares and records in one call, so a second call in the same run answers false. A missing
// entry reads as "" and counts as new against any non-empty version. Without a store the answer is
// false, as nothing could be recorded.
bool ManagerData::IsNewVersion() {
    auto* store = Store();
    if (!store) return false;
    const std::string current = ApplicationVersion();
    const std::string stored = PrefReader(store).String(MyPlayerPrefs::_version, "");
    if (stored == current) return false;
    store->SetString(MyPlayerPrefs::_version, current);
    return true;
}

// Changes the store only; _rateActive and _rateCount follow when LoadData reads them, so call this
// before Load.
void ManagerData::ResetRate() {
    if (auto* store = Store()) {
        store->SetInt(MyPlayerPrefs::_rateActive, 0);
        store->SetInt(MyPlayerPrefs::_rateCount, 0);
    }
}

void ManagerData::IncreaseRateCount() {
    // A count at the int limit stays there: one start more must not wrap it round.
    if (_rateCount < kIntMax) ++_rateCount;
    // Set at once, so the store agrees with the field, but not flushed until the next Save or
    // OnDestroy.
    if (auto* store = Store()) store->SetInt(MyPlayerPrefs::_rateCount, _rateCount);
}

// Reads every value that SaveData writes, under the same keys. After the key come the default for
// a missing entry and, where given, the lowest and highest value accepted. The max(1, ...) on the
// level keeps that range valid even if _maxLevel is 0 or less.
void ManagerData::LoadData() {
    const PrefReader prefs(Store());
    // Winning the last level unlocks the one after it (which has no scene yet): the highest
    // level the game itself can save is _maxLevel + 1.
    _levelUnlocked = prefs.Int(MyPlayerPrefs::_level, 1, 1, std::max(1, _maxLevel + 1));
    // The current level is not saved; each start resumes at the highest unlocked one.
    _currentLevel = _levelUnlocked;

    _coin = prefs.Int(MyPlayerPrefs::_coin, 0, 0, kIntMax);
    _gem = prefs.Int(MyPlayerPrefs::_gem, 0, 0, kIntMax);
    // A new player starts with 10 energy, but with no coins or gems.
    _energy = prefs.Int(MyPlayerPrefs::_energy, 10, 0, kIntMax);
    // -1: never rated; otherwise the index of the star chosen, 0..4.
    _rateStar = prefs.Int(MyPlayerPrefs::_rateStar, -1, -1, 4);
    _rateActive = prefs.Int(MyPlayerPrefs::_rateActive, 0, 0, 1);
    _rateCount = prefs.Int(MyPlayerPrefs::_rateCount, 0, 0, kIntMax);

    _dailyGiftData.CurrentIndex = prefs.Int(MyPlayerPrefs::_dailyGiftCurrentIndex, 0, 0, kIntMax);
    // Any value but 0 counts as collected, so no range is needed; SaveData writes just 1 or 0.
    _dailyGiftData.Collected = prefs.Int(MyPlayerPrefs::_dailyGiftCollected, 0) != 0;
    // Time points are 64-bit; a save from before that holds them as 32-bit integers.
    _dailyGiftData.TimePoint = prefs.Long(MyPlayerPrefs::_dailyGiftTimePoint, 0, 0, kLongMax);
    _hourlyGiftData.CurrentIndex = prefs.Int(MyPlayerPrefs::_hourlyGiftCurrentIndex, 0, 0, kIntMax);
    _hourlyGiftData.Collected = prefs.Int(MyPlayerPrefs::_hourlyGiftCollected, 0) != 0;
    _hourlyGiftData.TimePoint = prefs.Long(MyPlayerPrefs::_hourlyGiftTimePoint, 0, 0, kLongMax);
    _luckyWheelData.TimePointClickAds =
        prefs.Long(MyPlayerPrefs::_luckyWheelTimePointClickAds, 0, 0, kLongMax);
    _luckyWheelData.TimePointClickFree =
        prefs.Long(MyPlayerPrefs::_luckyWheelTimePointClickFree, 0, 0, kLongMax);
    _luckyWheelData.SpinCount = prefs.Int(MyPlayerPrefs::_luckyWheelSpinCount, 0, 0, kIntMax);

    // The offer table comes from remote configuration (or its text resource), not this store;
    // whatever is wrong with it is logged and never stops the load half-way.
    _isShowRewardedInterstitial = false;
    _rewardedInterstitialData = RewardedInterstitialData::Load();

    _soundVolume = prefs.Float(MyPlayerPrefs::_soundVolume, 1, 0, 1);
    _musicVolume = prefs.Float(MyPlayerPrefs::_musicVolume, 1, 0, 1);

    // The list of ships does not come from the store: only ships already in _shipData load their
    // saved values.
    for (auto& ship : _shipData)
        ship.Load();

    // The ship is stored by name, so the numbers behind ShipType can change without breaking a
    // save. A missing entry quietly becomes Hammer, while an unknown name is logged first.
    const std::string shipName = prefs.String(MyPlayerPrefs::_shipSelected, "Hammer");
    if (auto type = ParseShipType(shipName)) {
        _shipSelected = *type;
    } else {
        Engine::Log::Error("Saved \"" + std::string(MyPlayerPrefs::_shipSelected) + "\" is " +
                           Engine::QuoteText(shipName) + ", not a ship; using Hammer");
        _shipSelected = ShipType::Hammer;
    }

    // The default "{}" doubles as the sign of a first run, tested below.
    const std::string stars = prefs.String(kStarKey, "{}");
    auto parsed = AllLevelStar::Parse(stars, _maxLevel);
    if (!parsed.problems.empty()) {
        // When nothing can be kept the text goes into the log: it is overwritten below.
        Engine::Log::Error(
            "Saved \"" + std::string(kStarKey) + "\" is damaged (" + parsed.problems + ")" +
            (parsed.ok
                 ? "; the readable levels are kept"
                 : "; starting a fresh star table. It read: " + Engine::QuoteText(stars, 200)));
    }
    // The test is on the exact text. With _maxLevel 2, "{}" becomes
    // {"stars":{"1":{"star":0},"2":{"star":0}}} and is stored. A text like {"stars":{}} takes the
    // other branch and leaves the table empty.
    if (stars == "{}" || !parsed.ok) {
        // First run (or nothing readable): every level starts at 0 stars, written back at once.
        for (int level = 1; level <= _maxLevel; ++level)
            parsed.table.stars[level].star = 0;
        _allStar = std::move(parsed.table);
        if (auto* store = Store()) store->SetString(kStarKey, _allStar.ToJson());
    } else {
        // Levels absent from the text get no entry, and a partly damaged text stays in the store
        // until SaveData replaces it.
        _allStar = std::move(parsed.table);
    }
}

// The counterpart of LoadData: a value added to one must be added to the other under the same key,
// or it is lost at the next start. Boosters are left to SaveBooster.
void ManagerData::SaveData() {
    auto* store = Store();
    if (!store) return;
    store->SetInt(MyPlayerPrefs::_level, _levelUnlocked);
    store->SetInt(MyPlayerPrefs::_coin, _coin);
    store->SetInt(MyPlayerPrefs::_gem, _gem);
    store->SetInt(MyPlayerPrefs::_energy, _energy);
    store->SetInt(MyPlayerPrefs::_rateStar, _rateStar);
    store->SetInt(MyPlayerPrefs::_rateActive, _rateActive);
    store->SetInt(MyPlayerPrefs::_rateCount, _rateCount);
    store->SetFloat(MyPlayerPrefs::_soundVolume, _soundVolume);
    store->SetFloat(MyPlayerPrefs::_musicVolume, _musicVolume);
    store->SetString(MyPlayerPrefs::_shipSelected, std::string(ShipTypeName(_shipSelected)));
    store->SetInt(MyPlayerPrefs::_dailyGiftCurrentIndex, _dailyGiftData.CurrentIndex);
    store->SetInt(MyPlayerPrefs::_dailyGiftCollected, _dailyGiftData.Collected ? 1 : 0);
    // SetLong, because SetInt could not hold a time point past 2147483647 seconds.
    store->SetLong(MyPlayerPrefs::_dailyGiftTimePoint, _dailyGiftData.TimePoint);
    store->SetInt(MyPlayerPrefs::_hourlyGiftCurrentIndex, _hourlyGiftData.CurrentIndex);
    store->SetInt(MyPlayerPrefs::_hourlyGiftCollected, _hourlyGiftData.Collected ? 1 : 0);
    store->SetLong(MyPlayerPrefs::_hourlyGiftTimePoint, _hourlyGiftData.TimePoint);
    store->SetLong(MyPlayerPrefs::_luckyWheelTimePointClickAds, _luckyWheelData.TimePointClickAds);
    store->SetLong(MyPlayerPrefs::_luckyWheelTimePointClickFree,
                   _luckyWheelData.TimePointClickFree);
    store->SetInt(MyPlayerPrefs::_luckyWheelSpinCount, _luckyWheelData.SpinCount);
    for (const auto& ship : _shipData)
        ship.Save();
    store->SetString(kStarKey, _allStar.ToJson());
}

// Gives each booster in kAllBoosters an entry in _boosterAmount, with 0 for one never saved.
void ManagerData::LoadBooster() {
    const PrefReader prefs(Store());
    for (Booster booster : kAllBoosters)
        _boosterAmount[booster] = prefs.Int(std::string(BoosterName(booster)), 0, 0, kIntMax);
}

// Walks the map and not kAllBoosters, so a booster without an entry keeps its stored count. After
// LoadBooster none is without one.
void ManagerData::SaveBooster() {
    auto* store = Store();
    if (!store) return;
    for (const auto& [booster, amount] : _boosterAmount)
        store->SetInt(std::string(BoosterName(booster)), amount);
}

void ManagerData::LoadJsonData() {
    const auto text = Engine::Resources::LoadText(kLevelDataResource);
    if (!text) {
        Engine::Log::Error(std::string("Can't read the text resource ") + kLevelDataResource +
                           "; no level rewards");
        // Emptied, so that RewardOf answers null for every level and does not serve an older
        // table.
        _allData = AllLevelData();
        return;
    }
    _allData = AllLevelData::Parse(*text, Engine::Resources::TextFile(kLevelDataResource));
}

// ---- progress --------------------------------------------------------------------------------

void ManagerData::ResetBoosterState() {
    // Assigning through [] also creates missing entries, so every booster has a state afterwards.
    // The owned counts in _boosterAmount are untouched.
    for (Booster booster : kAllBoosters)
        _boosterState[booster] = false;
}

// Moves to the next level and raises the unlocked level only when that one is new. Winning 3 with
// 3 unlocked makes both 4; replaying 2 with 5 unlocked gives current 3 and leaves 5.
void ManagerData::Won() {
    ++_currentLevel;
    if (_levelUnlocked < _currentLevel) _levelUnlocked = _currentLevel;
}

// Returns a copy, so changes to the result do not reach _shipData; use UpgradeShip for that.
ShipData ManagerData::GetShipData(ShipType shipType) const {
    for (const auto& ship : _shipData) {
        if (ship._shipType == shipType) return ship;
    }
    // A type not in the list yields an unlocked Tinker with default values, so callers can't tell
    // a miss by a null or an error.
    ShipData none;
    none._shipType = ShipType::Tinker;
    none._lockShip = false;
    return none;
}

// Raises either level, both or neither on the first ship of this type; an unknown type changes
// nothing. Coins are not touched here, so paying is up to the caller.
void ManagerData::UpgradeShip(ShipType shipType, bool upgradeDamage, bool upgradeBullet) {
    for (auto& ship : _shipData) {
        if (ship._shipType != shipType) continue;
        if (upgradeDamage) ++ship._levelDamage;
        if (upgradeBullet) ++ship._levelBullet;
        return;
    }
}

// Asks each ship separately against the full _coin and stops at the first yes; it does not mean
// that several upgrades can be paid for together. An empty list gives false.
bool ManagerData::IsCanUpgradeShip() const {
    return std::any_of(_shipData.begin(), _shipData.end(),
                       [this](const ShipData& ship) { return ship.IsCanUpgrade(_coin); });
}

// Builds a JSON snapshot of the fields without changing them. Enums appear as names, and the
// nested tables are built first so that the final list can refer to them. LoadData does not read
// this format.
nlohmann::json ManagerData::RunFields() const {
    using Json = nlohmann::json;
    // Generic because it serves two maps: _boosterState gives true or false, _boosterAmount gives
    // numbers.
    auto boosters = [](const auto& map) {
        // Made an object explicitly, since a default Json is null and an empty map would then show
        // as null and not {}.
        Json out = Json::object();
        for (const auto& [booster, value] : map)
            out[std::string(BoosterName(booster))] = value;
        return out;
    };
    // Likewise an explicit array, so that no ships shows as [].
    Json ships = Json::array();
    for (const ShipData& ship : _shipData) {
        ships.push_back({{"_shipType", ShipTypeName(ship._shipType)},
                         {"_baseDamge", ship._baseDamge},
                         {"_baseBullet", ship._baseBullet},
                         {"_levelDamage", ship._levelDamage},
                         {"_levelBullet", ship._levelBullet},
                         {"_lockShip", ship._lockShip}});
    }
    Json rewards = Json::array();
    for (const LevelRewards& reward : _allData.rewards)
        rewards.push_back({{"level", reward.level}, {"amount", reward.amount}});
    Json offers = Json::object();
    for (const auto& [booster, item] : _rewardedInterstitialData.BoosterTypes)
        offers[std::string(BoosterName(booster))] = {{"Amount", item.Amount},
                                                     {"Percent", item.Percent}};
    // JSON object keys are strings, so level 1 is listed under "1", the same shape as the saved
    // star table.
    Json stars = Json::object();
    for (const auto& [level, entry] : _allStar.stars)
        stars[std::to_string(level)] = {{"star", entry.star}};
    // Every field, in declaration order, under its own name.
    return {
        {"_gameState", GameStateName(_gameState)},
        {"_levelUnlocked", _levelUnlocked},
        {"_currentLevel", _currentLevel},
        {"_maxLevel", _maxLevel},
        {"_soundVolume", _soundVolume},
        {"_musicVolume", _musicVolume},
        {"_popupCount", _popupCount},
        {"_coin", _coin},
        {"_gem", _gem},
        {"_energy", _energy},
        {"_rateStar", _rateStar},
        {"_rateActive", _rateActive},
        {"_rateCount", _rateCount},
        {"_lastDailyGiftDate", _lastDailyGiftDate},
        {"_hourlyGiftBegin", _hourlyGiftBegin},
        {"isShowingPromotion", isShowingPromotion},
        {"_shipData", ships},
        {"_shipSelected", ShipTypeName(_shipSelected)},
        {"_waveState", WaveStateName(_waveState)},
        {"_touching", _touching},
        {"_slowing", _slowing},
        {"_isSuper", _isSuper},
        {"_isRewardedHeart", _isRewardedHeart},
        {"_isRewardedBullet", _isRewardedBullet},
        {"_maxWave", _maxWave},
        {"_currentWave", _currentWave},
        {"_bulletCurrentLevel", _bulletCurrentLevel},
        {"_earnCoin", _earnCoin},
        {"_earnGem", _earnGem},
        {"_earnScore", _earnScore},
        {"_earnTime", _earnTime},
        {"_timeScale", _timeScale},
        {"_reviveCount", _reviveCount},
        {"_reviveIsShowed", _reviveIsShowed},
        {"_reviveGemCost", _reviveGemCost},
        {"_useHeartCount", _useHeartCount},
        {"_boosterState", boosters(_boosterState)},
        {"_boosterAmount", boosters(_boosterAmount)},
        {"_showUpgrade", _showUpgrade},
        {"_needFix", _needFix},
        {"_sceneName", _sceneName},
        {"_isLose", _isLose},
        {"_allData", {{"rewards", rewards}}},
        {"_effectBombExploded",
         _effectBombExploded.IsSet() ? Json(_effectBombExploded.path()) : Json(nullptr)},
        {"_dailyGiftData",
         {{"TimePoint", _dailyGiftData.TimePoint},
          {"Collected", _dailyGiftData.Collected},
          {"CurrentIndex", _dailyGiftData.CurrentIndex}}},
        {"_hourlyGiftData",
         {{"TimePoint", _hourlyGiftData.TimePoint},
          {"Collected", _hourlyGiftData.Collected},
          {"CurrentIndex", _hourlyGiftData.CurrentIndex}}},
        {"_luckyWheelData",
         {{"TimePointClickFree", _luckyWheelData.TimePointClickFree},
          {"TimePointClickAds", _luckyWheelData.TimePointClickAds},
          {"SpinCount", _luckyWheelData.SpinCount}}},
        {"_rewardedInterstitialData",
         {{"Coins", _rewardedInterstitialData.Coins}, {"BoosterTypes", offers}}},
        {"_isShowRewardedInterstitial", _isShowRewardedInterstitial},
        {"_allStar", {{"stars", stars}}},
        {"earnStar", earnStar},
    };
}

}  // namespace App
