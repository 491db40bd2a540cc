#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/progress/Booster.h"

namespace Halvorin {
class IRemoteConfigManager;
}

namespace App {

// What the rewarded-interstitial offer before a level gives.
struct RewardedInterstitialData {
    static constexpr const char* kRemoteKey = "reward_interstitial_data";
    static constexpr const char* kResource = "Json/reward_interstitial_data";

    struct ItemData {
        int Amount = 1;
        int Percent = 100;
    };
    int Coins = 2000;
    // Kept in table order: the offer draw walks it in that order.
    std::vector<std::pair<Booster, ItemData>> BoosterTypes;

    // The offer table of remote "reward_interstitial_data", or of the text resource when that
    // is "{}". A remote value that cannot be used (no remote configuration, no such key, bad
    // JSON, a member of the wrong kind, an unknown booster name) is one error naming the key,
    // and the resource is read instead; a resource that cannot be used is one error too, and the
    // record's defaults stay. Negative amounts and percentages read as 0. Never throws.
    static RewardedInterstitialData Load(Halvorin::IRemoteConfigManager* remoteConfigManager);
    // The same with the remote configuration of the shared service locator.
    static RewardedInterstitialData Load();

    // Decodes one text; false with the reason when it cannot be used (the record is then
    // unchanged).
    static bool Parse(std::string_view text, RewardedInterstitialData& record, std::string& why);

    // The booster a draw r (0..99) offers: walking the table in order and adding up the
    // percentages, the first whose running sum exceeds r, with its amount; none when the
    // percentages add up to no more than r.
    std::optional<std::pair<Booster, int>> DrawBooster(int r) const;
};

}  // namespace App
