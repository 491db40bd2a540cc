#pragma once

#include <cstdint>
#include <string_view>

namespace App::Seams {

// SEAM (event tracking): the tracking categories, in their order, until the game's event
// tracking lands with its own; the later step swaps this for that one.
enum class Category : int32_t {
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

std::string_view CategoryName(Category category);

}  // namespace App::Seams
