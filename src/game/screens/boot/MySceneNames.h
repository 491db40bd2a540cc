#pragma once

#include <optional>
#include <string_view>

namespace App {

// The names of the scenes the screens load by name ("Level" + n are the battles).
struct MySceneNames {
    static constexpr const char* Loading = "Loading";
    // The boot scene the program starts with.
    static constexpr const char* Splash = "Splash";
    static constexpr const char* Home = "Home";
    static constexpr const char* LevelScene = "LevelScene";
    static constexpr const char* PlayScene = "PlayScene";
    static constexpr const char* WinLoseScene = "WinLoseScene";
    static constexpr const char* UpgradeScene = "UpgradeScene";
    static constexpr const char* LevelPrefix = "Level";

    // n for a battle's name "Level" + n (1 to 4 digits, no leading zero), else none. Text that
    // becomes a scene name, and so a resource path, is read through this.
    static constexpr std::optional<int> LevelOf(std::string_view scene) {
        const std::string_view prefix = LevelPrefix;
        if (!scene.starts_with(prefix)) return std::nullopt;
        const std::string_view digits = scene.substr(prefix.size());
        if (digits.empty() || digits.size() > 4 || digits[0] == '0') return std::nullopt;
        int level = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            level = level * 10 + (c - '0');
        }
        return level;
    }
};

}  // namespace App
