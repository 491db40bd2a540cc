/*
 * Gives screens shared helper steps over managers that may not exist. Managers are looked up at
 * the moment of the call, and a missing one turns the step into nothing, or into an empty or zero
 * answer. The two advertising coroutines turn a standard exception into a log line and an ordinary
 * result, so the flow awaiting them can go on. The one state kept between calls is the set of
 * missing-service reports already logged.
 */
#include "game/screens/base/ScreenHandler.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "game/core/ManagerEvents.h"
#include "game/language/ManagerLanguage.h"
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
            // No log manager registered (a screen built outside the game): still reported.
        }
    }
    // The header's default argument is evaluated where Click is called, so caller points at the
    // button handler and the empty message still shows which one ran.
    if (logger) logger->Log("", caller);
    const ManagerData* data = ManagerData::Instance();
    ManagerFirebase::TrackClick(category, data ? data->_currentLevel : 0, buttonName);
}

void ScreenHandler::Raise(MyEventID id) {
    if (ManagerEvents* events = ManagerEvents::Instance()) events->DispatcherListener(id);
}

// A pointer to member lets the caller name a clip, such as &ManagerAudio::_respawn, without having
// an audio manager at hand.
void ScreenHandler::PlaySound(ManagerAudio::Clip ManagerAudio::*clip) {
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->PlayAudio(audio->*clip, false);
}

std::string ScreenHandler::Text(std::string_view key) {
    const ManagerLanguage* language = ManagerLanguage::Instance();
    return language ? language->GetText(key) : std::string();
}

void ScreenHandler::AssetsChanged() {
    Raise(MyEventID::UpdateAssets);
    if (ManagerData* data = ManagerData::Instance()) data->Save();
}

int ScreenHandler::Owned(const ManagerData& data, Booster booster) {
    // A booster without an entry counts as 0, and find leaves the map unchanged.
    const auto it = data._boosterAmount.find(booster);
    return it != data._boosterAmount.end() ? it->second : 0;
}

bool ScreenHandler::BackKeyFor(const Engine::Component* screen) {
    if (!Engine::Input::GetBackKeyDown()) return false;
    const std::string mine = screen ? OpenScreens::NameOf(*screen) : std::string();
    // The first open name other than the currency bar decides alone: with UITopAssets then
    // UISettings listed, only UISettings gets the key. A null screen gets it when no such name is
    // found.
    for (const std::string& open : OpenScreens::Names()) {
        if (open == "UITopAssets") continue;
        return open == mine;
    }
    return !screen;
}

void ScreenHandler::Show(const Engine::Handle<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* o = part.Get()) o->SetActive(shown);
}

Engine::Task<void> ScreenHandler::InterstitialEndGame(std::shared_ptr<IMultiAdsManager> ads,
                                                      Track::Category category) {
    if (!ads) co_return;
    try {
        co_await ads->ShowInterstitialEndGame(category);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("The interstitial (") +
                           std::string(Track::NameOf(category)) + ") failed: " + e.what());
    }
}

Engine::Task<bool> ScreenHandler::RewardedVideo(std::shared_ptr<IMultiAdsManager> ads,
                                                Track::Category category) {
    if (!ads) co_return false;
    try {
        // Awaited inside the try, so that a failure while the ad runs is caught here and becomes
        // false.
        co_return co_await ads->ShowRewardedVideoAd(category);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("The rewarded video (") +
                           std::string(Track::NameOf(category)) + ") failed: " + e.what());
    }
    co_return false;
}

void ScreenHandler::ReportMissingService(const Engine::Component& screen, const std::string& why) {
    static std::set<std::string> reported;
    const std::string name = OpenScreens::NameOf(screen);
    // The key joins screen and reason, so a second, different reason on the same screen is still
    // logged.
    if (reported.insert(name + why).second) Engine::Log::Error(name + ": " + why);
}

void ScreenHandler::NoSceneManager(const std::string& sceneName) {
    Engine::Log::Error("Cannot load the scene \"" + sceneName +
                       "\": no scene manager is registered");
}

}  // namespace App
