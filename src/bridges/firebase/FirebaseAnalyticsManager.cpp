/*
 * Build makes a new manager on each call, its bridge using the analytics client that LocalServices
 * holds then.
 */
#include "bridges/firebase/FirebaseAnalyticsManager.h"

#include "bridges/firebase/FirebaseAnalyticsBridge.h"

namespace Halvorin {

std::shared_ptr<Internal::BaseAnalyticsManager> FirebaseAnalyticsManager::Builder::Build() const {
    return std::make_shared<Internal::BaseAnalyticsManager>(
        std::make_unique<Internal::FirebaseAnalyticsBridge>());
}

}  // namespace Halvorin
