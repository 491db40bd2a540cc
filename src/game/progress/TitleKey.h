#pragma once

namespace App {

// Keys of language-table texts that the screens build messages from.
struct TitleKey {
    static constexpr const char* OutOf = "OutOf";
    static constexpr const char* YouGot = "YouGot";
    static constexpr const char* BuyMore = "BuyMore";
    static constexpr const char* FinalWave = "FinalWave";
    static constexpr const char* Level = "Level";
    static constexpr const char* Wave = "Wave";
    static constexpr const char* Privacy = "Privacy";
    static constexpr const char* Version = "Version";
};

}  // namespace App
