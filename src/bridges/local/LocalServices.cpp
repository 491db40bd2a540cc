#include "bridges/local/LocalServices.h"

#include <utility>

#include "bridges/appsflyer/LocalAppsFlyer.h"
#include "bridges/firebase/FirebaseInitializer.h"
#include "bridges/firebase/LocalCrashlytics.h"
#include "bridges/firebase/LocalFirebaseAnalytics.h"
#include "bridges/firebase/LocalFirebaseApp.h"
#include "bridges/local/LocalAdNetwork.h"
#include "bridges/remoteconfig/LocalRemoteConfigService.h"

namespace Halvorin {

namespace {

struct Installed {
    LocalServiceSettings settings;
    std::shared_ptr<LocalFirebaseApp> firebaseApp;
    std::shared_ptr<LocalFirebaseAnalytics> firebaseAnalytics;
    std::shared_ptr<LocalCrashlytics> crashlytics;
    std::shared_ptr<LocalAppsFlyer> appsFlyer;
    std::shared_ptr<LocalRemoteConfigService> remoteConfig;
    std::shared_ptr<LocalAdNetwork> adNetwork;
};

Installed Make(LocalServiceSettings settings) {
    Installed installed;
    installed.firebaseApp = std::make_shared<LocalFirebaseApp>(settings._firebase);
    installed.firebaseAnalytics = std::make_shared<LocalFirebaseAnalytics>(settings._dataDir);
    installed.crashlytics = std::make_shared<LocalCrashlytics>(settings._dataDir);
    installed.appsFlyer =
        std::make_shared<LocalAppsFlyer>(settings._dataDir, settings._attribution);
    installed.remoteConfig =
        std::make_shared<LocalRemoteConfigService>(settings._dataDir, settings._remoteConfig);
    installed.adNetwork = std::make_shared<LocalAdNetwork>(settings._ads);
    installed.settings = std::move(settings);
    return installed;
}

Installed& Current() {
    static Installed installed = Make(LocalServiceSettings());
    return installed;
}

}  // namespace

void LocalServices::Install(LocalServiceSettings settings) {
    Current() = Make(std::move(settings));
    FirebaseInitializer::Reset();
}

const LocalServiceSettings& LocalServices::Settings() {
    return Current().settings;
}

std::shared_ptr<LocalFirebaseApp> LocalServices::FirebaseApp() {
    return Current().firebaseApp;
}

std::shared_ptr<LocalFirebaseAnalytics> LocalServices::FirebaseAnalytics() {
    return Current().firebaseAnalytics;
}

std::shared_ptr<LocalCrashlytics> LocalServices::Crashlytics() {
    return Current().crashlytics;
}

std::shared_ptr<LocalAppsFlyer> LocalServices::AppsFlyer() {
    return Current().appsFlyer;
}

std::shared_ptr<LocalRemoteConfigService> LocalServices::RemoteConfig() {
    return Current().remoteConfig;
}

std::shared_ptr<LocalAdNetwork> LocalServices::AdNetwork() {
    return Current().adNetwork;
}

}  // namespace Halvorin
