/*
 * Turns the reward text into a vector indexed by level and looks entries up in it. Parse never
 * fails outright: it logs each problem and returns what it has, so callers need only handle a null
 * from RewardOf.
 */
#include "game/progress/AllLevelData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace App {

const LevelRewards* AllLevelData::RewardOf(int level) const {
    // With 3 entries, level 3 gives element 2, and levels 0 and 4 give null. The first test
    // matters for 0, which would pass the second and then index before the start.
    if (level < 1 || static_cast<std::size_t>(level) > rewards.size()) return nullptr;
    return &rewards[static_cast<std::size_t>(level - 1)];
}

AllLevelData AllLevelData::Parse(std::string_view text, std::string_view source) {
    AllLevelData data;
    const std::string where(source);
    std::string error;
    const auto parsed = Engine::ParseJson(text, where, &error);
    if (!parsed) {
        Engine::Log::Error(error + "; no level rewards");
        return data;
    }
    const nlohmann::json& root = *parsed;
    if (!root.is_object() || !root.contains("rewards") || !root["rewards"].is_array()) {
        Engine::Log::Error(where + ": member \"rewards\" must be an array; no level rewards");
        return data;
    }
    const auto& list = root["rewards"];
    data.rewards.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        LevelRewards reward;
        // The position supplies the level when the member is absent or unreadable: element 0 is
        // level 1.
        reward.level = static_cast<int>(i) + 1;
        const std::string member = where + ": rewards[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            Engine::Log::Error(member + " must be an object; its amount is 0");
        } else {
            if (entry.contains("level")) {
                if (const auto level = Engine::JsonNumber<int>(entry["level"])) {
                    reward.level = *level;
                } else {
                    Engine::Log::Error(member + ".level must be an integer, not " +
                                       Engine::QuoteJson(entry["level"]));
                }
            }
            const auto amount = entry.contains("amount") ? Engine::JsonNumber<int>(entry["amount"])
                                                         : std::optional<int>();
            // An amount of -5, a missing one and one that is not an int are all logged and leave
            // the default 0.
            if (amount && *amount >= 0) {
                reward.amount = *amount;
            } else {
                Engine::Log::Error(member + ".amount must be a whole number of coins, not " +
                                   (entry.contains("amount") ? Engine::QuoteJson(entry["amount"])
                                                             : std::string("missing")) +
                                   "; using 0");
            }
        }
        // Damaged entries are added too; dropping one would shift every later level's reward.
        data.rewards.push_back(reward);
    }
    return data;
}

}  // namespace App
