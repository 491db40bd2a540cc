#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/Services/IServiceLocator.h"
#include "game/core/Singleton.h"
#include "game/progress/Booster.h"
#include "game/progress/ShipType.h"
#include "game/tracking/IFirebaseAnalytics.h"
#include "game/tracking/Track.h"

namespace App {

// The one object screens and managers report what the player does to. Each operation fills an
// event record and logs it through the event-tracking service, looked up in the shared service
// locator at the time of the call. It keeps no state, so the operations are static; the
// component only marks its place among the persistent managers.
//
// Reporting never stops the caller: without the service (the start-up sequence registers it)
// one error is logged and events go nowhere until it appears; a failing service is logged.
class ManagerFirebase : public Singleton<ManagerFirebase> {
public:
    static void TrackPlay(Track::Category category, int level, Track::LevelResult level_result);
    static void TrackClick(Track::Category category, int level, const std::string& button_name);
    static void TrackSoftCurrency(Track::Category category, int level, Track::SinkType sink_type,
                                  Track::SourceType source_type, int value);
    static void TrackBooster(Track::Category category, int level,
                             Track::BoosterResult booster_result, Track::BoosterName booster_name,
                             int value);
    static void TrackUpgrade(Track::Category category, int level, Track::UpgradeName upgrade_name,
                             ShipType ship, int level_upgrade, int value);
    static void TrackWatch(Track::Category category, int level, Track::AdResult ad_result,
                           Track::AdFormat ad_format);
    // An event of that name without parameters (the conversion milestones).
    static void TrackConversion(const std::string& eventName);

    static Track::BoosterName GetBoosterPack(Booster booster);

    // The event-tracking service of the locator, or a null one. A missing service is logged once
    // until a later lookup finds it again.
    static std::shared_ptr<IFirebaseAnalytics> Resolve(Halvorin::IServiceLocator& locator);

private:
    static void Log(const std::string& what, const std::function<void(IFirebaseAnalytics&)>& log);

    static inline bool _reportedMissing = false;
};

}  // namespace App
