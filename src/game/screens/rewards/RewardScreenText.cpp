/*
 * Builds the short texts of the reward screens and shows messages through the shared confirm
 * popup. Translated parts come from ManagerLanguage by key and are empty when it is missing.
 */
#include "game/screens/rewards/RewardScreenText.h"

#include <algorithm>
#include <cstdio>

#include "game/language/ManagerLanguage.h"
#include "game/progress/TitleKey.h"
#include "game/screens/common/UIConfirm.h"

namespace App {

namespace {

// "You got " ends in a space of its own; the message puts one between its parts.
std::string WithoutTrailingSpace(std::string text) {
    // The empty check comes first, since back() on an empty string is undefined.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace

std::string RewardScreenText::Amount(bool coin, int amount) {
    std::string text = std::to_string(amount);
    // Coins read "500", other rewards "x5".
    if (!coin) text.insert(text.begin(), 'x');
    return text;
}

std::string RewardScreenText::Timer(std::int64_t seconds) {
    // A time already past shows as "00:00:00"; 3725 seconds gives "01:02:05".
    seconds = std::max<std::int64_t>(0, seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string RewardScreenText::ClaimMessage(int amount, std::string_view name) {
    return WithoutTrailingSpace(Get(TitleKey::YouGot)) + " " + std::to_string(amount) + " " +
           std::string(name) + "!";
}

std::string RewardScreenText::TurnMessage() {
    // Relies on the translated text ending in its own space, so none is added.
    return Get(TitleKey::YouGot) + "1 turn!";
}

std::string RewardScreenText::Get(std::string_view key) {
    const ManagerLanguage* language = ManagerLanguage::Instance();
    return language ? language->GetText(key) : std::string();
}

void RewardScreenText::ShowMessage(const std::string& message) {
    // Without a popup instance the message is dropped.
    if (UIConfirm* confirm = UIBase<UIConfirm>::GetInstance())
        confirm->Show(message, nullptr, nullptr, [] {});
}

}  // namespace App
