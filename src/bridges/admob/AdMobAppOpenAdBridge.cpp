/*
 * Requests an app-open ad in the orientation the screen has when the load is requested.
 */
#include "bridges/admob/AdMobAppOpenAdBridge.h"

#include <utility>

#include "engine/platform/Display.h"

namespace Halvorin::Internal {

void AdMobAppOpenAdBridge::RequestAd(LocalAdNetwork::LoadCallback callback) {
    _network->LoadAd(Format(), _id, std::move(callback), Engine::Screen::IsPortrait());
}

}  // namespace Halvorin::Internal
