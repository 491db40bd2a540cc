/*
 * Logs which shop tab was asked for.
 */
#include "game/screens/seams/ShopTabs.h"

#include <string>

#include "engine/core/Log.h"

namespace App::Seams {

void ShopTabs::ShowTab(bool coin, bool gem, bool booster) {
    // The first flag set wins: coin and booster together log "coin", and none logs "no".
    const char* tab = coin ? "coin" : gem ? "gem" : booster ? "booster" : "no";
    Engine::Log::Warning(std::string("The shop screen is not built yet: its ") + tab +
                         " tab cannot open");
}

}  // namespace App::Seams
