#pragma once

#include "engine/content/Fields.h"
#include "game/rewards/GiftType.h"

namespace App {

// The login gift's settings: remote "gift_config_v2", or the text resource "Json/gift_config"
// when that is "{}".
struct ConfigGift {
    bool isActiveLoginGift = false;
    int sessionCanShow = 0;  // application starts before the gift is first offered
    int lifeTime = 0;        // seconds between gifts
    GiftType giftType = GiftType::Coin;
    int amount = 0;          // the first claim's reward
    int rewardCountMax = 0;  // the reward grows at most rewardCountMax - 1 times in a run
    int increaseReward = 0;  // added per earlier claim in the run

    static void Fields(Engine::FieldTable<ConfigGift>& f) {
        f.Field("isActiveLoginGift", &ConfigGift::isActiveLoginGift)
            .Field("sessionCanShow", &ConfigGift::sessionCanShow)
            .Field("lifeTime", &ConfigGift::lifeTime)
            .Field("giftType", &ConfigGift::giftType)
            .Field("amount", &ConfigGift::amount)
            .Field("rewardCountMax", &ConfigGift::rewardCountMax)
            .Field("increaseReward", &ConfigGift::increaseReward);
    }
};

}  // namespace App
