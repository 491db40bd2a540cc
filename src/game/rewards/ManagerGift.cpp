/*
 * Runs a gift that can be claimed again after a waiting time, with a reward that grows over the
 * claims of one run. Start resolves the remote settings service, LoadData merges the settings,
 * SetData copies the waiting time and CheckResetTime uses it, so their order matters. IsOffered
 * decides whether the gift is shown; Claim credits it, stamps the time and saves. The time point
 * and start counter are kept in the preference store, while RewardCount lives only in memory.
 */
#include "game/rewards/ManagerGift.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/store/PrefStore.h"
#include "framework/Services/ServiceLocator.h"
#include "game/progress/ManagerData.h"
#include "game/progress/MyPlayerPrefs.h"
#include "game/progress/PrefReader.h"
#include "game/rewards/ConfigReader.h"
#include "game/rewards/RewardCredit.h"

namespace App {

namespace {

const std::string kUseResource = std::string("using ") + ManagerGift::kResource;

int NotNegative(int value) {
    return std::max(0, value);
}

}  // namespace

void ManagerGift::Start() {
    if (!IsInstance()) return;
    try {
        Halvorin::ServiceLocator::Instance().ResolveInjection(*this);
    } catch (const std::exception& e) {
        // A null pointer makes LoadData skip the remote read and keep the resource's settings.
        _remoteConfigManager.reset();
        Engine::Log::Error(std::string("Login gift: ") + e.what() + ", so \"" + kRemoteKey +
                           "\" cannot be read; " + kUseResource);
    }
    LoadData();
    SetData();
    CheckResetTime();
    // The first start stores 1, so a sessionCanShow of 3 is met from the third start on.
    SessionCanShow(SessionCanShow() + 1);
}

void ManagerGift::LoadData() {
    ConfigGift fromResource;
    const bool haveResource = ConfigReader::ReadResource(
        kResource, fromResource, "the login gift is off unless remote \"gift_config_v2\" sets it");

    // Stays empty when there is no service or the read throws; the resource's settings then stand.
    std::optional<std::string> remote;
    if (_remoteConfigManager) {
        try {
            remote = _remoteConfigManager->GetString(kRemoteKey);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Remote \"") + kRemoteKey + "\" cannot be read (" +
                               e.what() + "); " + kUseResource);
        }
    }
    config = fromResource;
    bool haveConfig = haveResource;
    if (remote && *remote != "{}") {
        // The remote text overrides what it names; the resource fills in the rest.
        ConfigGift fromRemote = fromResource;
        const std::string origin = std::string("remote \"") + kRemoteKey + "\"";
        if (ConfigReader::ReadText(*remote, origin, fromRemote, kUseResource)) {
            config = fromRemote;
            // A readable remote object is enough by itself, even when the resource could not be
            // read.
            haveConfig = true;
        }
    }
    if (!haveConfig) config = ConfigGift();  // off
    // Negative amounts and times make no sense; they read as 0.
    config.sessionCanShow = NotNegative(config.sessionCanShow);
    config.lifeTime = NotNegative(config.lifeTime);
    config.amount = NotNegative(config.amount);
    config.rewardCountMax = NotNegative(config.rewardCountMax);
    config.increaseReward = NotNegative(config.increaseReward);
}

void ManagerGift::SetData() {
    lifeTime = config.lifeTime;
}

void ManagerGift::CheckResetTime() {
    // Same boundary as RemainTimeGift reaching 0: with a time point of 1000 and a lifeTime of
    // 3600, the point is kept at 4599 and cleared from 4600 on.
    if (TimePointGift() + lifeTime - Engine::WallClock::Now() < 1) TimePointGift(0);
}

int ManagerGift::SessionCanShow() const {
    return PrefReader(Engine::PrefStore::Current())
        .Int(MyPlayerPrefs::_giftSessionCanShow, 0, 0, std::numeric_limits<int>::max());
}

void ManagerGift::SessionCanShow(int value) {
    if (auto* store = Engine::PrefStore::Current()) {
        store->SetInt(MyPlayerPrefs::_giftSessionCanShow, value);
    }
}

std::int64_t ManagerGift::TimePointGift() const {
    return PrefReader(Engine::PrefStore::Current())
        .Long(MyPlayerPrefs::_giftTimePoint, 0, 0, std::numeric_limits<std::int64_t>::max());
}

void ManagerGift::TimePointGift(std::int64_t value) {
    if (auto* store = Engine::PrefStore::Current())
        store->SetLong(MyPlayerPrefs::_giftTimePoint, value);
}

std::int64_t ManagerGift::RemainTimeGift() const {
    // A deadline already passed reads as 0, not as a negative wait.
    return std::max<std::int64_t>(0, lifeTime + TimePointGift() - Engine::WallClock::Now());
}

bool ManagerGift::CanCollect() const {
    return RemainTimeGift() <= 0;
}

int ManagerGift::GetReward() const {
    // Worked out in 64 bits and capped at the int maximum, because large settings would overflow
    // an int. With amount 100, increaseReward 50 and RewardCount 2 the reward is 200.
    const long long reward = static_cast<long long>(config.amount) +
                             static_cast<long long>(config.increaseReward) * RewardCount;
    return static_cast<int>(std::min<long long>(reward, std::numeric_limits<int>::max()));
}

bool ManagerGift::IsOffered() const {
    return config.isActiveLoginGift && SessionCanShow() >= config.sessionCanShow && CanCollect();
}

void ManagerGift::Collect() {
    TimePointGift(Engine::WallClock::Now());
    IncreaseRewardCount();
}

void ManagerGift::IncreaseRewardCount() {
    // With rewardCountMax 4, RewardCount climbs to 3 and stays there. A maximum of 0 or 1 never
    // lets it leave 0, so the reward stays flat.
    if (RewardCount < config.rewardCountMax - 1) ++RewardCount;
}

int ManagerGift::Claim(int bonus) {
    ManagerData* data = ManagerData::Instance();
    if (!data || !CanCollect()) return 0;
    // The amount is fixed before Collect raises RewardCount; taken afterwards, it could be the
    // next claim's larger reward. A bonus below 1 counts as 1, and the product is capped like the
    // reward itself.
    const long long credited = static_cast<long long>(GetReward()) * std::max(1, bonus);
    const int amount =
        static_cast<int>(std::min<long long>(credited, std::numeric_limits<int>::max()));
    RewardCredit::Credit(*data, config.giftType, amount);
    Collect();
    RewardCredit::AssetsChanged();
    data->Save();
    return amount;
}

}  // namespace App
