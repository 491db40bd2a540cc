#include "game/services/GameServices.h"

#include <exception>
#include <memory>
#include <string>

#include "bridges/firebase/FirebaseAnalyticsManager.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "framework/Services/ServiceLocator.h"
#include "game/services/GameRemoteConfigManager.h"
#include "game/tracking/FirebaseAnalytics.h"

namespace App {

namespace {

constexpr float kTimeOut = 1;

template <class I>
bool Registered(Halvorin::IServiceLocator& locator) {
    try {
        locator.Resolve<I>();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void GameServices::ProvideMissing() {
    Halvorin::IServiceLocator& locator = Halvorin::ServiceLocator::Instance();
    if (!Registered<IFirebaseAnalytics>(locator)) {
        auto analytics = Halvorin::FirebaseAnalyticsManager::Builder().Build();
        analytics->Initialize(kTimeOut).Forget();
        locator.Provide(std::make_shared<FirebaseAnalytics>(analytics));
    }
    if (!Registered<Halvorin::IRemoteConfigManager>(locator)) {
        const auto defaults = Engine::Resources::LoadText(kRemoteConfigDefaults);
        if (!defaults) {
            Engine::Log::Error(std::string("Can't read the text resource ") +
                               kRemoteConfigDefaults +
                               "; remote configuration starts without defaults");
        }
        auto remoteConfig = std::make_shared<GameRemoteConfigManager>(defaults.value_or("{}"));
        remoteConfig->Initialize(kTimeOut).Forget();
        locator.Provide(remoteConfig);
    }
}

}  // namespace App
