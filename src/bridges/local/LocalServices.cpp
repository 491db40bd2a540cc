#include "bridges/local/LocalServices.h"

#include <utility>

#include "bridges/appsflyer/LocalAppsFlyer.h"
#include "bridges/firebase/FirebaseInitializer.h"
#include "bridges/firebase/LocalCrashlytics.h"
#include "bridges/firebase/LocalFirebaseAnalytics.h"
#include "bridges/firebase/LocalFirebaseApp.h"
#include "bridges/local/LocalAdNetwork.h"
#include "bridges/local/LocalNotificationService.h"
#include "bridges/remoteconfig/LocalRemoteConfigService.h"
#include "framework/Platform/NotificationService.h"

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
    std::shared_ptr<LocalNotificationService> notifications;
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
    installed.notifications = std::make_shared<LocalNotificationService>(settings._dataDir);
    // Moved last because every constructor call above still reads from the settings.
    installed.settings = std::move(settings);
    return installed;
}

// The initialiser runs once, on first use, and also registers the notification service, so the
// process has one even if Install is never called.
Installed& Current() {
    static Installed installed = [] {
        Installed first = Make(LocalServiceSettings());
        NotificationService::Set(first.notifications);
        return first;
    }();
    return installed;
}

}  // namespace

void LocalServices::Install(LocalServiceSettings settings) {
    Current() = Make(std::move(settings));
    // Has to follow the assignment: when Install is the first use, Current() builds the default
    // set on the way and registers that set's notifications, which this call then replaces.
    NotificationService::Set(Current().notifications);
    FirebaseInitializer::Reset();
}

// The reference points into the static set, so one kept across an Install shows the new settings.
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

std::shared_ptr<LocalNotificationService> LocalServices::Notifications() {
    return Current().notifications;
}

}  // namespace Halvorin
