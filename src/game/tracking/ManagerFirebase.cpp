/*
 * Turns calls from the game into event records and hands them to the event-tracking service. Each
 * Track method builds its record, then passes Log a callback that sends it. Log looks the service
 * up anew for each event, so a service registered later is picked up without a restart. Lookup
 * failures end in a null service and sending failures in a logged error, which keeps both away
 * from the caller.
 */
#include "game/tracking/ManagerFirebase.h"

#include <exception>

#include "engine/core/Log.h"
#include "framework/Services/ServiceLocator.h"
#include "game/tracking/BoosterEvent.h"
#include "game/tracking/ClickEvent.h"
#include "game/tracking/NullFirebaseAnalytics.h"
#include "game/tracking/PlayEvent.h"
#include "game/tracking/SoftCurrencyEvent.h"
#include "game/tracking/UpgradeEvent.h"
#include "game/tracking/WatchEvent.h"

namespace App {

// Always returns an object on the paths it handles, so Log can dereference the result directly.
// The flag limits a missing service to one error per outage: a successful lookup clears it, and a
// later loss is logged again.
std::shared_ptr<IFirebaseAnalytics> ManagerFirebase::Resolve(Halvorin::IServiceLocator& locator) {
    try {
        auto service = locator.Resolve<IFirebaseAnalytics>();
        _reportedMissing = false;
        return service;
    } catch (const std::exception& e) {
        if (!_reportedMissing) {
            _reportedMissing = true;
            Engine::Log::Error(std::string("Event tracking is off: ") + e.what());
        }
        return std::make_shared<NullFirebaseAnalytics>();
    }
}

// Runs the callback before returning, which is why the Track methods can capture their local event
// by reference. `what` serves only the error text.
void ManagerFirebase::Log(const std::string& what,
                          const std::function<void(IFirebaseAnalytics&)>& log) {
    try {
        log(*Resolve(Halvorin::ServiceLocator::Instance()));
    } catch (const std::exception& e) {
        Engine::Log::Error("Tracking \"" + what + "\" failed: " + e.what());
    }
}

void ManagerFirebase::TrackPlay(Track::Category category, int level,
                                Track::LevelResult level_result) {
    const PlayEvent event(category, level, level_result);
    Log(event.Name(), [&](IFirebaseAnalytics& a) { a.LogEvent(event); });
}

void ManagerFirebase::TrackClick(Track::Category category, int level,
                                 const std::string& button_name) {
    const ClickEvent event(category, level, button_name);
    Log(event.Name(), [&](IFirebaseAnalytics& a) { a.LogEvent(event); });
}

void ManagerFirebase::TrackSoftCurrency(Track::Category category, int level,
                                        Track::SinkType sink_type, Track::SourceType source_type,
                                        int value) {
    const SoftCurrencyEvent event(category, level, sink_type, source_type, value);
    Log(event.Name(), [&](IFirebaseAnalytics& a) { a.LogEvent(event); });
}

void ManagerFirebase::TrackBooster(Track::Category category, int level,
                                   Track::BoosterResult booster_result,
                                   Track::BoosterName booster_name, int value) {
    const BoosterEvent event(category, level, booster_result, booster_name, value);
    Log(event.Name(), [&](IFirebaseAnalytics& a) { a.LogEvent(event); });
}

void ManagerFirebase::TrackUpgrade(Track::Category category, int level,
                                   Track::UpgradeName upgrade_name, ShipType ship,
                                   int level_upgrade, int value) {
    const UpgradeEvent event(category, level, upgrade_name, ship, level_upgrade, value);
    Log(event.Name(), [&](IFirebaseAnalytics& a) { a.LogEvent(event); });
}

// The record takes the format before the result, the reverse of this method's parameters.
void ManagerFirebase::TrackWatch(Track::Category category, int level, Track::AdResult ad_result,
                                 Track::AdFormat ad_format) {
    const WatchEvent event(category, level, ad_format, ad_result);
    Log(event.Name(), [&](IFirebaseAnalytics& a) { a.LogEvent(event); });
}

// Sends the bare name through the overload without parameters; the name also labels a failure in
// the log.
void ManagerFirebase::TrackConversion(const std::string& eventName) {
    Log(eventName, [&](IFirebaseAnalytics& a) { a.LogEvent(eventName); });
}

// Maps the progress enum to the tracking enum case by case, so neither depends on the other's
// numeric values. A value outside the cases gives NotSet.
Track::BoosterName ManagerFirebase::GetBoosterPack(Booster booster) {
    switch (booster) {
        case Booster::BoosterBullet:
            return Track::BoosterName::BoosterBullet;
        case Booster::BoosterSuper:
            return Track::BoosterName::BoosterSuper;
        case Booster::BoosterBom:
            return Track::BoosterName::BoosterBomb;
        case Booster::BoosterSlow:
            return Track::BoosterName::BoosterSlow;
        case Booster::BoosterShield:
            return Track::BoosterName::BoosterShield;
        case Booster::BoosterHeart:
            return Track::BoosterName::BoosterHeart;
    }
    return Track::BoosterName::NotSet;
}

}  // namespace App
