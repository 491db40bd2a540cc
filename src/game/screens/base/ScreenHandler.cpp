#include "game/screens/base/ScreenHandler.h"

#include <set>

#include "engine/core/Log.h"

#include "game/progress/ManagerData.h"
#include "game/screens/base/OpenScreens.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

void ScreenHandler::Click(const std::shared_ptr<Halvorin::ILogManager>& log,
                          Track::Category category, const std::string& buttonName,
                          std::source_location caller) {
    std::shared_ptr<Halvorin::ILogManager> logger = log;
    if (!logger) {
        try {
            logger = Halvorin::ServiceLocator::Instance().Resolve<Halvorin::ILogManager>();
        } catch (const std::exception&) {
            // No log manager before start-up registers one: the click is still reported.
        }
    }
    if (logger) logger->Log("", caller);
    const ManagerData* data = ManagerData::Instance();
    ManagerFirebase::TrackClick(category, data ? data->_currentLevel : 0, buttonName);
}

void ScreenHandler::PlaySound(ManagerAudio::Clip ManagerAudio::*clip) {
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->PlayAudio(audio->*clip, false);
}

void ScreenHandler::ReportMissingService(const Engine::Component& screen, const std::string& why) {
    static std::set<std::string> reported;
    const std::string name = OpenScreens::NameOf(screen);
    if (reported.insert(name + why).second) Engine::Log::Warning(name + ": " + why);
}

}  // namespace App
