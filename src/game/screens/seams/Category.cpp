/*
 * Turns a tracking category into its text by using the enum value as an index, so the array has to
 * keep the enum's order and length.
 */
#include "game/screens/seams/Category.h"

#include <array>

namespace App::Seams {

std::string_view CategoryName(Category category) {
    static constexpr std::array<std::string_view, 26> kNames = {
        "scene_menu",          "scene_playing",       "scene_level",
        "scene_win_lose",      "dialog_shop_coins",   "dialog_shop_booster",
        "dialog_shop_gem",     "dialog_pause",        "dialog_level_completed",
        "dialog_level_fail",   "dialog_level_revive", "dialog_rate",
        "dialog_upgrade_ship", "dialog_hourly_gift",  "dialog_lucky_wheel",
        "dialog_daily_gift",   "dialog_unlock",       "dialog_intro_screen",
        "dialog_info_item",    "dialog_confirm",      "dialog_not_set",
        "dialog_setting",      "dialog_shop",         "dialog_gift",
        "top_asset",           "dialog_promotion"};
    const auto i = static_cast<std::size_t>(category);
    // The unsigned cast makes a negative value a huge index, so one check covers both ends: 26 and
    // -1 both give "unknown".
    return i < kNames.size() ? kNames[i] : "unknown";
}

}  // namespace App::Seams
