#pragma once

#include <cstdint>
#include <memory>

#include "framework/RemoteConfig/IRemoteConfigManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/core/Singleton.h"
#include "game/rewards/ConfigGift.h"

namespace App {

// The login gift the home screen offers: once every lifeTime seconds, from the sessionCanShow-th
// application start on; its reward grows by increaseReward with each claim of the same run, at
// most rewardCountMax - 1 times. Settings come from remote "gift_config_v2", or "Json/gift_config"
// when that is "{}", unreadable or not there; without either the gift is off. The time point
// and start counter are the store's "gifttimepoint" and "giftsessioncashow".
class ManagerGift : public Singleton<ManagerGift> {
public:
    static constexpr const char* kRemoteKey = "gift_config_v2";
    static constexpr const char* kResource = "Json/gift_config";

    ConfigGift config;
    std::int64_t lifeTime = 0;
    int RewardCount = 0;  // claims of this run, while below rewardCountMax - 1
    std::shared_ptr<Halvorin::IRemoteConfigManager> _remoteConfigManager;

    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&ManagerGift::_remoteConfigManager);
    }

    // Injection, settings, the gift's clock, and one more application start counted.
    void Start() override;

    int SessionCanShow() const;
    void SessionCanShow(int value);  // written to the store at once
    std::int64_t TimePointGift() const;
    void TimePointGift(std::int64_t value);  // written to the store at once
    std::int64_t RemainTimeGift() const;
    bool CanCollect() const;
    int GetReward() const;

    // Whether the home screen offers the gift now.
    bool IsOffered() const;
    // Stamps the claim and lets the next one grow.
    void Collect();
    void IncreaseRewardCount();
    // The claim of the gift popup: GetReward × bonus (1, or 4 after a rewarded advertisement) by
    // kind, the claim stamped, then everything saved at once, so that a stop in between can
    // neither lose the reward nor let it be claimed twice. UpdateAssets is raised. Answers the
    // amount credited; 0 (nothing done) while the gift cannot be collected.
    int Claim(int bonus);

    void LoadData();
    void SetData();
    // A gift whose time has come forgets its time point.
    void CheckResetTime();
};

}  // namespace App
