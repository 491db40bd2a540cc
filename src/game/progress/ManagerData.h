#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "game/core/Singleton.h"
#include "game/progress/AllLevelData.h"
#include "game/progress/AllLevelStar.h"
#include "game/progress/Booster.h"
#include "game/progress/DailyGiftData.h"
#include "game/progress/GameState.h"
#include "game/progress/HourlyGiftData.h"
#include "game/progress/LuckyWheelData.h"
#include "game/progress/RewardedInterstitialData.h"
#include "game/progress/ShipData.h"
#include "game/progress/ShipType.h"
#include "game/progress/WaveState.h"

namespace App {

// The one store of the player's saved progress and of the battle in progress. Everything reads
// and writes its fields directly; Save() puts the saved ones into the preference store and
// flushes it. Lives on the persistent manager object for the whole run of the application.
class ManagerData : public Singleton<ManagerData> {
public:
    static constexpr int DefaultLifeTimeClaimHourlyGift = 10800;
    static constexpr int DefaultLifeTimeClickFreeLuckyWheel = 3600;
    static constexpr int DefaultLifeTimeClickAdsLuckyWheel = 43200;

    // ---- fields, in their fixed order ----
    GameState _gameState = GameState::Home;
    int _levelUnlocked = 1;
    int _currentLevel = 1;
    int _maxLevel = 30;
    float _soundVolume = 1;
    float _musicVolume = 1;
    int _popupCount = 0;
    int _coin = 0;
    int _gem = 0;
    int _energy = 0;
    int _rateStar = 0;
    int _rateActive = 0;
    int _rateCount = 0;
    int _lastDailyGiftDate = 0;
    int _hourlyGiftBegin = 0;
    bool isShowingPromotion = true;
    std::vector<ShipData> _shipData;
    ShipType _shipSelected = ShipType::Tinker;
    WaveState _waveState = WaveState::Waiting;
    bool _touching = false;
    bool _slowing = false;
    bool _isSuper = false;
    bool _isRewardedHeart = false;
    bool _isRewardedBullet = false;
    int _maxWave = 0;
    int _currentWave = 0;
    int _bulletCurrentLevel = 0;
    int _earnCoin = 0;
    int _earnGem = 0;
    int _earnScore = 0;
    float _earnTime = 0;
    float _timeScale = 1;
    int _reviveCount = 0;
    bool _reviveIsShowed = false;
    int _reviveGemCost = 20;
    int _useHeartCount = 0;
    std::map<Booster, bool> _boosterState;
    std::map<Booster, int> _boosterAmount;
    bool _showUpgrade = false;
    bool _needFix = true;
    std::string _sceneName;
    bool _isLose = false;
    AllLevelData _allData;
    Engine::TemplateRef _effectBombExploded;
    DailyGiftData _dailyGiftData;
    HourlyGiftData _hourlyGiftData;
    LuckyWheelData _luckyWheelData;
    RewardedInterstitialData _rewardedInterstitialData;
    bool _isShowRewardedInterstitial = true;
    AllLevelStar _allStar;
    int earnStar = 0;

    // ---- lifecycle ----
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // ---- persistence ----
    // LoadData, LoadBooster, LoadJsonData, then the conversion counters (ManagerConversion).
    void Load();
    void Save();
    virtual void LoadJsonData();
    virtual void LoadData();
    virtual void SaveData();
    void LoadBooster();
    void SaveBooster();
    static bool IsNewVersion();
    static void ResetRate();
    void IncreaseRateCount();

    // ---- progress ----
    void ResetBoosterState();
    virtual void Won();
    virtual ShipData GetShipData(ShipType shipType) const;
    void UpgradeShip(ShipType shipType, bool upgradeDamage, bool upgradeBullet);
    bool IsCanUpgradeShip() const;

    // Every field by its name, saved or not, for the headless state dump's "run".
    nlohmann::json RunFields() const;

    // Authored on the persistent manager template.
    static void Fields(Engine::FieldTable<ManagerData>& f) {
        f.Field("_maxLevel", &ManagerData::_maxLevel)
            .Field("_shipData", &ManagerData::_shipData)
            .Field("_effectBombExploded", &ManagerData::_effectBombExploded);
    }

    // The resource that holds the level rewards.
    static constexpr const char* kLevelDataResource = "Json/Data";
    static constexpr const char* kStarKey = "star_manager";
};

}  // namespace App
