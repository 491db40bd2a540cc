#include "game/progress/AllLevelData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace App {

const LevelRewards* AllLevelData::RewardOf(int level) const {
    if (level < 1 || static_cast<std::size_t>(level) > rewards.size()) return nullptr;
    return &rewards[static_cast<std::size_t>(level - 1)];
}

namespace {
bool IsInt(const nlohmann::json& v) {
    return v.is_number_integer() && v >= std::numeric_limits<int>::min() &&
           v <= std::numeric_limits<int>::max();
}
}  // namespace

AllLevelData AllLevelData::Parse(std::string_view text, std::string_view source) {
    AllLevelData data;
    const std::string where(source);
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        Engine::Log::Error(where + ": not valid JSON; no level rewards");
        return data;
    }
    if (!root.is_object() || !root.contains("rewards") || !root["rewards"].is_array()) {
        Engine::Log::Error(where + ": member \"rewards\" must be an array; no level rewards");
        return data;
    }
    const auto& list = root["rewards"];
    data.rewards.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        LevelRewards reward;
        reward.level = static_cast<int>(i) + 1;
        const std::string member = where + ": rewards[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            Engine::Log::Error(member + " must be an object; its amount is 0");
        } else {
            if (entry.contains("level")) {
                if (IsInt(entry["level"])) {
                    reward.level = entry["level"].get<int>();
                } else {
                    Engine::Log::Error(member + ".level must be an integer");
                }
            }
            if (entry.contains("amount") && IsInt(entry["amount"]) && entry["amount"] >= 0) {
                reward.amount = entry["amount"].get<int>();
            } else {
                Engine::Log::Error(member + ".amount must be a whole number of coins; using 0");
            }
        }
        data.rewards.push_back(reward);
    }
    return data;
}

}  // namespace App
