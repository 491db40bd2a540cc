/*
 * Declares one scoped enum for each label vocabulary and a NameOf overload for each enum. Event
 * constructors take the enumerators, so a sink cannot be passed where a source is expected, and
 * store the text NameOf returns. Enumerators have no explicit values: they count up from 0 and
 * serve as positions in the name tables of Track.cpp.
 */
#pragma once

#include <string_view>

// The label vocabularies of the game's analytics events. Events carry a label's name (the
// enumerator's own spelling); the integer values are never sent.
namespace Track {

// A new enumerator needs its name at the same position in kCategory and a larger array size there.
enum class Category {
    scene_menu,
    scene_playing,
    scene_level,
    scene_win_lose,
    dialog_shop_coins,
    dialog_shop_booster,
    dialog_shop_gem,
    dialog_pause,
    dialog_level_completed,
    dialog_level_fail,
    dialog_level_revive,
    dialog_rate,
    dialog_upgrade_ship,
    dialog_hourly_gift,
    dialog_lucky_wheel,
    dialog_daily_gift,
    dialog_unlock,
    dialog_intro_screen,
    dialog_info_item,
    dialog_confirm,
    dialog_not_set,
    dialog_setting,
    dialog_shop,
    dialog_gift,
    top_asset,
    dialog_promotion,
};

enum class LevelResult {
    level_start,
    level_completed,
    level_fail,
    level_quit,
    level_revive,
    level_restart,
};

// What was paid.
enum class SinkType {
    sink_gems,
    sink_coins,
    sink_booster,
    sink_free,
    sink_rewarded_ad,
    sink_not_set
};

// What was gained.
enum class SourceType {
    source_gems,
    source_coins,
    source_booster,
    source_revive,
    source_upgrade,
    source_spin_turn,
    source_not_set,
};

// The spelling differs from the other vocabularies, with no prefix on NotSet, and the name table
// repeats it exactly.
enum class BoosterName {
    BoosterHeart,
    BoosterBomb,
    BoosterBullet,
    BoosterSuper,
    BoosterShield,
    BoosterSlow,
    NotSet,
};

enum class UpgradeName { Bullet, Power };

enum class BoosterResult { booster_buy_done, booster_used, booster_rewarded };

// Only watch_start, watch_show and watch_done are ever sent.
enum class AdResult {
    watch_start,
    watch_not_initialized,
    watch_done,
    watch_show,
    watch_no_ads,
    watch_cancel,
    watch_error,
    watch_ads_no_internet,
};

enum class AdFormat { interstitial, rewarded, rewarded_interstitial };

// The result is a view, not a string; the event classes copy it into their own std::string fields.
std::string_view NameOf(Category value);
std::string_view NameOf(LevelResult value);
std::string_view NameOf(SinkType value);
std::string_view NameOf(SourceType value);
std::string_view NameOf(BoosterName value);
std::string_view NameOf(UpgradeName value);
std::string_view NameOf(BoosterResult value);
std::string_view NameOf(AdResult value);
std::string_view NameOf(AdFormat value);

}  // namespace Track
