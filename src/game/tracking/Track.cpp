/*
 * Translates label enumerators into the text that analytics events carry. Each enum has a constant
 * table of names, and its NameOf overload hands that table and the value to the shared EnumText
 * lookup. The tables hold no enumerator, only text, so a name belongs to its enumerator by
 * position alone.
 */
#include "game/tracking/Track.h"

#include <array>

#include "game/core/EnumText.h"

namespace Track {

namespace {

// Must follow the order of Category in Track.h: dialog_not_set is the 21st enumerator, value 20,
// and kCategory[20] is "dialog_not_set". An entry added to one list in the middle shifts each
// later label. Too many names for the stated size do not compile, but too few do, leaving empty
// names at the end.
constexpr std::array<std::string_view, 26> kCategory = {
    "scene_menu",          "scene_playing",       "scene_level",
    "scene_win_lose",      "dialog_shop_coins",   "dialog_shop_booster",
    "dialog_shop_gem",     "dialog_pause",        "dialog_level_completed",
    "dialog_level_fail",   "dialog_level_revive", "dialog_rate",
    "dialog_upgrade_ship", "dialog_hourly_gift",  "dialog_lucky_wheel",
    "dialog_daily_gift",   "dialog_unlock",       "dialog_intro_screen",
    "dialog_info_item",    "dialog_confirm",      "dialog_not_set",
    "dialog_setting",      "dialog_shop",         "dialog_gift",
    "top_asset",           "dialog_promotion",
};
constexpr std::array<std::string_view, 6> kLevelResult = {
    "level_start", "level_completed", "level_fail", "level_quit", "level_revive", "level_restart",
};
constexpr std::array<std::string_view, 6> kSinkType = {
    "sink_gems", "sink_coins", "sink_booster", "sink_free", "sink_rewarded_ad", "sink_not_set",
};
constexpr std::array<std::string_view, 7> kSourceType = {
    "source_gems",    "source_coins",     "source_booster", "source_revive",
    "source_upgrade", "source_spin_turn", "source_not_set",
};
constexpr std::array<std::string_view, 7> kBoosterName = {
    "BoosterHeart",  "BoosterBomb", "BoosterBullet", "BoosterSuper",
    "BoosterShield", "BoosterSlow", "NotSet",
};
constexpr std::array<std::string_view, 2> kUpgradeName = {"Bullet", "Power"};
constexpr std::array<std::string_view, 3> kBoosterResult = {"booster_buy_done", "booster_used",
                                                            "booster_rewarded"};
// The order is the enum's, not that of an ad's life: watch_done has value 2 and comes before
// watch_show with value 3.
constexpr std::array<std::string_view, 8> kAdResult = {
    "watch_start",  "watch_not_initialized", "watch_done",  "watch_show",
    "watch_no_ads", "watch_cancel",          "watch_error", "watch_ads_no_internet",
};
constexpr std::array<std::string_view, 3> kAdFormat = {"interstitial", "rewarded",
                                                       "rewarded_interstitial"};

}  // namespace

// The overload is picked by the enum's type, so callers write NameOf(value) for any of these
// vocabularies.
std::string_view NameOf(Category value) {
    return App::EnumText::NameOf(kCategory, value);
}
std::string_view NameOf(LevelResult value) {
    return App::EnumText::NameOf(kLevelResult, value);
}
std::string_view NameOf(SinkType value) {
    return App::EnumText::NameOf(kSinkType, value);
}
std::string_view NameOf(SourceType value) {
    return App::EnumText::NameOf(kSourceType, value);
}
std::string_view NameOf(BoosterName value) {
    return App::EnumText::NameOf(kBoosterName, value);
}
std::string_view NameOf(UpgradeName value) {
    return App::EnumText::NameOf(kUpgradeName, value);
}
std::string_view NameOf(BoosterResult value) {
    return App::EnumText::NameOf(kBoosterResult, value);
}
std::string_view NameOf(AdResult value) {
    return App::EnumText::NameOf(kAdResult, value);
}
std::string_view NameOf(AdFormat value) {
    return App::EnumText::NameOf(kAdFormat, value);
}

}  // namespace Track
