/*
 * Fills the service locator with whichever of Firebase analytics, remote configuration and ads it
 * does not yet hold. Each service is probed first, so registrations made elsewhere stay in place.
 * The order counts: the ads are built with the remote configuration resolved from the locator, so
 * that one must be there before them. Initialization is started but not awaited, so a service can
 * be provided while it is still starting up.
 */
#include "game/services/GameServices.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "bridges/appsflyer/AppsFlyerManager.h"
#include "bridges/firebase/FirebaseAnalyticsManager.h"
#include "bridges/local/LocalServices.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "framework/Analytics/MultiAnalyticsManager.h"
#include "framework/Services/ServiceLocator.h"
#include "game/ads/ManagerMultiAds.h"
#include "game/services/GameRemoteConfigManager.h"
#include "game/tracking/FirebaseAnalytics.h"

namespace App {

namespace {

// Passed to the analytics and remote configuration managers; the ads' Initialize is given no
// timeout.
constexpr float kTimeOut = 1;

template <class I>
bool Registered(Halvorin::IServiceLocator& locator) {
    // The probe is a real Resolve whose result is dropped; a std::exception from it counts as not
    // registered.
    try {
        locator.Resolve<I>();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The analytics managers the ads report to, as start-up builds them: Firebase, then install
// attribution when its developer key is set.
std::shared_ptr<Halvorin::IAnalyticsManager> FanOut(
    std::shared_ptr<Halvorin::IAnalyticsManager> firebase) {
    std::vector<std::shared_ptr<Halvorin::IAnalyticsManager>> items = {std::move(firebase)};
    const auto& settings = Halvorin::LocalServices::Settings();
    if (!settings._attributionDevKey.empty()) {
        items.push_back(Halvorin::AppsFlyerManager::Builder()
                            .SetDevKey(settings._attributionDevKey)
                            .SetAppId(settings._attributionAppId)
                            .SetIsDebug(false)
                            .Build());
    }
    auto analytics = std::make_shared<Halvorin::MultiAnalyticsManager>(std::move(items));
    analytics->Initialize(kTimeOut).Forget();
    return analytics;
}

}  // namespace

void GameServices::ProvideMissing() {
    Halvorin::IServiceLocator& locator = Halvorin::ServiceLocator::Instance();
    std::shared_ptr<Halvorin::IAnalyticsManager> firebase;
    // Builds the Firebase manager on first use and returns the same one after that, so the game's
    // analytics and the ads share it; when neither needs it, none is built.
    auto Firebase = [&firebase] {
        if (!firebase) {
            firebase = Halvorin::FirebaseAnalyticsManager::Builder().Build();
            firebase->Initialize(kTimeOut).Forget();
        }
        return firebase;
    };
    if (!Registered<IFirebaseAnalytics>(locator)) {
        locator.Provide(std::make_shared<FirebaseAnalytics>(Firebase()));
    }
    if (!Registered<Halvorin::IRemoteConfigManager>(locator)) {
        const auto defaults = Engine::Resources::LoadText(kRemoteConfigDefaults);
        if (!defaults) {
            Engine::Log::Error(std::string("Can't read the text resource ") +
                               kRemoteConfigDefaults +
                               "; remote configuration starts without defaults");
        }
        // An unreadable resource falls back to "{}", which parses to an object with no keys, so
        // the error above is the only one logged.
        auto remoteConfig = std::make_shared<GameRemoteConfigManager>(defaults.value_or("{}"));
        remoteConfig->Initialize(kTimeOut).Forget();
        locator.Provide(remoteConfig);
    }
    if (!Registered<IMultiAdsManager>(locator)) {
        auto ads = std::make_shared<ManagerMultiAds>(
            FanOut(Firebase()), locator.Resolve<Halvorin::IRemoteConfigManager>());
        ads->Initialize().Forget();
        locator.Provide(ads);
    }
}

}  // namespace App
