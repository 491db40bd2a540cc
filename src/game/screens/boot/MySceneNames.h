#pragma once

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
};

}  // namespace App
