/*
 * Gathers the attribution settings and builds an analytics manager from copies of them, so a
 * builder can be used again. Only the key is checked, for being empty, and only in Build.
 */
#include "bridges/appsflyer/AppsFlyerManager.h"

#include <stdexcept>
#include <utility>

#include "bridges/appsflyer/AppsFlyerBridge.h"

namespace Halvorin {

AppsFlyerManager::Builder& AppsFlyerManager::Builder::SetDevKey(std::string devKey) {
    _devKey = std::move(devKey);
    return *this;
}

AppsFlyerManager::Builder& AppsFlyerManager::Builder::SetAppId(std::string appId) {
    _appId = std::move(appId);
    return *this;
}

AppsFlyerManager::Builder& AppsFlyerManager::Builder::SetIsDebug(bool isDebug) {
    _isDebug = isDebug;
    return *this;
}

std::shared_ptr<Internal::BaseAnalyticsManager> AppsFlyerManager::Builder::Build() const {
    if (_devKey.empty()) throw std::invalid_argument("DevKey is null");
    // No client is passed, so the bridge falls back to the local services' one.
    return std::make_shared<Internal::BaseAnalyticsManager>(
        std::make_unique<Internal::AppsFlyerBridge>(_devKey, _appId, _isDebug));
}

}  // namespace Halvorin
