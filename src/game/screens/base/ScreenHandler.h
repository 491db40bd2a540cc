#pragma once

#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/ServiceLocator.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/core/MyEventID.h"
#include "game/progress/Booster.h"
#include "game/tracking/Track.h"

namespace App {

class ManagerData;

// The steps every screen handler shares: a button handler logs an empty message from where it
// is written, then reports the click with the current level; screens resolve their injected
// services before use, raise events and play their sounds only when the bus and the audio
// manager exist, and change scenes through the scene manager.
class ScreenHandler {
public:
    // `log` is the screen's injected log manager; without one the shared locator's is used, and
    // without that the click is only reported (ManagerFirebase.TrackClick).
    static void Click(const std::shared_ptr<Halvorin::ILogManager>& log, Track::Category category,
                      const std::string& buttonName,
                      std::source_location caller = std::source_location::current());

    // Fills the screen's injected members. Start-up registers every service before the first
    // scene, so a service that is missing is an error (once per screen class); its member stays
    // empty and the screen skips what needs it.
    template <class T>
    static void ResolveInjection(T& screen) {
        try {
            Halvorin::ServiceLocator::Instance().ResolveInjection(screen);
        } catch (const std::exception& e) {
            ReportMissingService(screen, e.what());
        }
    }

    // Dispatches on the live event bus; nothing without one.
    static void Raise(MyEventID id);
    // Plays one of ManagerAudio's clips once; nothing without the audio manager.
    static void PlaySound(ManagerAudio::Clip ManagerAudio::*clip);
    // The text of a language key; empty without the language manager.
    static std::string Text(std::string_view key);
    // After coins, gems or booster counts changed: UpdateAssets, then ManagerData saves.
    static void AssetsChanged();
    // How many of the booster the player owns.
    static int Owned(const ManagerData& data, Booster booster);
    // The back key was pressed for `screen` (null: for the scene itself): no popup but the
    // currency bar is open above it.
    static bool BackKeyFor(const Engine::Component* screen);
    // Shows or hides a part of a screen that may be missing from its template.
    static void Show(const Engine::Handle<Engine::GameObject>& part, bool shown);

    // The advertising policy's end-of-level interstitial and rewarded video, for flows that go
    // on whatever happens: a failure is logged, the interstitial then counts as over and the
    // video as not watched. Without a policy there is no ad.
    static Engine::Task<void> InterstitialEndGame(std::shared_ptr<IMultiAdsManager> ads,
                                                  Track::Category category);
    static Engine::Task<bool> RewardedVideo(std::shared_ptr<IMultiAdsManager> ads,
                                            Track::Category category);

    // Starts loading the scene and checks that it holds a T; the task is not awaited, so a
    // failure reaches the unobserved-error log. Without a scene manager the load is an error.
    template <class T>
    static void LoadScene(const std::shared_ptr<Halvorin::ISceneManager>& scenes,
                          const std::string& sceneName) {
        if (!scenes) {
            NoSceneManager(sceneName);
            return;
        }
        scenes->LoadScene<T>(sceneName).Forget();
    }

private:
    static void ReportMissingService(const Engine::Component& screen, const std::string& why);
    static void NoSceneManager(const std::string& sceneName);
};

}  // namespace App
