#pragma once

#include <memory>
#include <source_location>
#include <string>

#include "engine/core/Component.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Services/ServiceLocator.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/tracking/Track.h"

namespace App {

// The steps every screen handler shares: a button handler logs an empty message from where it
// is written, then reports the click with the current level; screens resolve their injected
// services before use.
class ScreenHandler {
public:
    // `log` is the screen's injected log manager; without one the shared locator's is used, and
    // without that the click is only reported (ManagerFirebase.TrackClick).
    static void Click(const std::shared_ptr<Halvorin::ILogManager>& log, Track::Category category,
                      const std::string& buttonName,
                      std::source_location caller = std::source_location::current());

    // Plays one of ManagerAudio's clips once on the effect channel (`&ManagerAudio::_buy`);
    // nothing without the audio manager.
    static void PlaySound(ManagerAudio::Clip ManagerAudio::*clip);

    // Fills the screen's injected members. A service that is not registered leaves its member
    // empty (the screen then skips what needs it) and is reported once per screen class as a
    // warning, until start-up registers every service before the first scene.
    template <class T>
    static void ResolveInjection(T& screen) {
        try {
            Halvorin::ServiceLocator::Instance().ResolveInjection(screen);
        } catch (const std::exception& e) {
            ReportMissingService(screen, e.what());
        }
    }

private:
    static void ReportMissingService(const Engine::Component& screen, const std::string& why);
};

}  // namespace App
