#pragma once

#include <memory>

#include "bridges/local/LocalServiceSettings.h"

namespace Halvorin {

class LocalFirebaseApp;
class LocalFirebaseAnalytics;
class LocalCrashlytics;
class LocalAppsFlyer;
class LocalRemoteConfigService;
class LocalAdNetwork;
class LocalNotificationService;

// The local stand-ins for the outside services, one of each for the process, as the services'
// own SDKs keep one default instance. Until Install is called they run with default settings
// and no data folder (nothing written to disk).
class LocalServices {
public:
    // Replaces every stand-in by a fresh one over these settings and forgets the shared Firebase
    // start-up check; main calls it once, tests once per case. Bridges made earlier keep the
    // stand-ins they were made with. The notification stand-in reads what an earlier run left
    // in the data folder, so the wall clock is to be set first.
    static void Install(LocalServiceSettings settings);

    static const LocalServiceSettings& Settings();
    static std::shared_ptr<LocalFirebaseApp> FirebaseApp();
    static std::shared_ptr<LocalFirebaseAnalytics> FirebaseAnalytics();
    static std::shared_ptr<LocalCrashlytics> Crashlytics();
    static std::shared_ptr<LocalAppsFlyer> AppsFlyer();
    static std::shared_ptr<LocalRemoteConfigService> RemoteConfig();
    static std::shared_ptr<LocalAdNetwork> AdNetwork();
    // Also the process's NotificationService (Install sets it).
    static std::shared_ptr<LocalNotificationService> Notifications();
};

}  // namespace Halvorin
