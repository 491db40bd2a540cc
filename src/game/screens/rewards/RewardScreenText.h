#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace App {

// The texts the reward screens build: amounts, countdowns and the claim message, which shows
// in the confirmation dialog with only its OK button.
class RewardScreenText {
public:
    // "{0}" for coins, "x{0}" for anything else.
    static std::string Amount(bool coin, int amount);
    // "{0:00}:{1:00}:{2:00}": hours, minutes, seconds; negative reads as 0.
    static std::string Timer(std::int64_t seconds);
    // "{0} {1} {2}!": the "YouGot" text, the amount and the reward's name.
    static std::string ClaimMessage(int amount, std::string_view name);
    // The "YouGot" text followed by "1 turn!".
    static std::string TurnMessage();
    // The language text of `key` ("" without a language manager).
    static std::string Get(std::string_view key);
    // Shows `message` in the confirmation dialog with only OK.
    static void ShowMessage(const std::string& message);
};

}  // namespace App
