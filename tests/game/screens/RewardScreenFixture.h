#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "bridges/firebase/FirebaseAnalyticsManager.h"
#include "bridges/local/LocalServiceSettings.h"
#include "bridges/local/LocalServices.h"
#include "common/TempFolder.h"
#include "engine/core/Async.h"
#include "engine/core/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/store/PrefStore.h"
#include "framework/RemoteConfig/EditorRemoteConfigManager.h"
#include "game/ads/ManagerMultiAds.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/common/UIConfirm.h"
#include "game/tracking/IFirebaseAnalytics.h"

namespace ScreenTest {

// A rewarded-ad policy whose answers the test scripts: watched to the end, cancelled, or held
// until the test completes it. Every request is noted as "<format> <category>".
class ScriptedAds : public FakeAds {
public:
    enum class Answer { Watched, Cancelled, Held };
    Answer answer = Answer::Watched;
    std::vector<std::string> asked;
    std::vector<Engine::CompletionSource<bool>> held;

    Engine::Task<bool> ShowRewardedVideoAd(Track::Category category) override {
        return Ask("rewarded", category);
    }
    Engine::Task<bool> ShowRewardedInterstitial(Track::Category category) override {
        return Ask("rewarded_interstitial", category);
    }

private:
    Engine::Task<bool> Ask(const char* format, Track::Category category) {
        asked.push_back(std::string(format) + " " + std::string(Track::NameOf(category)));
        if (answer != Answer::Held) return Engine::FromResult(answer == Answer::Watched);
        held.emplace_back();
        return held.back().Task();
    }
};

// The game's events as one line each: the name, then every parameter by value
// ("track_soft_currency dialog_daily_gift 1 sink_free source_not_set 1").
class RecordingAnalytics : public App::IFirebaseAnalytics {
public:
    std::vector<std::string> events;
    void LogEvent(const std::string& name) override { events.push_back(name); }
    void LogEvent(const std::string& name, Halvorin::AnalyticsParameters&) override {
        events.push_back(name);
    }
    void LogEvent(const Halvorin::IAnalyticsEvent& e) override {
        std::string line = e.Name();
        for (const auto& m : e.TaggedMembers()) {
            line += ' ';
            line += std::visit(
                [](const auto& v) -> std::string {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                        return v;
                    } else {
                        return std::to_string(v);
                    }
                },
                m.value);
        }
        events.push_back(line);
    }
};

}  // namespace ScreenTest

template <>
struct Halvorin::Implements<ScreenTest::ScriptedAds> : Interfaces<ScreenTest::FakeAds> {};
template <>
struct Halvorin::Implements<ScreenTest::RecordingAnalytics> : Interfaces<App::IFirebaseAnalytics> {
};

namespace ScreenTest {

// The screens with a player's store, the shipped reward tables, a scripted ad policy, recorded
// events and the calendar clock pinned at kNow (it moves only when the test moves it).
struct RewardScreenFixture : ScreenFixture {
    static constexpr std::int64_t kNow = 1700000000;  // 2023-11-14T22:13:20Z

    TempFolder dir{"velmora-reward-screens"};
    std::unique_ptr<Engine::PrefStore> store;
    std::shared_ptr<ScriptedAds> policy = std::make_shared<ScriptedAds>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<Halvorin::EditorRemoteConfigManager> remote =
        std::make_shared<Halvorin::EditorRemoteConfigManager>(
            Halvorin::RemoteConfigDefaults{{"gift_config_v2", std::string("{}")},
                                           {"reward_interstitial_data", std::string("{}")}});

    void BeforeManagers() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::AsyncLoop::Reset();
        Engine::WallClock::SetElapsedSource([] { return 0.0; });
        Engine::WallClock::Set(kNow);
        store = std::make_unique<Engine::PrefStore>(dir.path());
        Engine::PrefStore::SetCurrent(store.get());
        auto& locator = Halvorin::ServiceLocator::Instance();
        locator.Provide(policy);
        locator.Provide(analytics);
        locator.Provide(remote);
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        Engine::AsyncLoop::Reset();
        Halvorin::LocalServices::Install(Halvorin::LocalServiceSettings());
        Engine::PrefStore::SetCurrent(nullptr);
        store.reset();
        Engine::WallClock::SetElapsedSource(nullptr);
        Engine::WallClock::UseSystemClock();
        Engine::Log::SetStderrEnabled(true);
    }

    // The game's own advertising policy over the local ad network in place of the scripted one:
    // its rewarded ads load at once, run for a second and grant their reward as `when` says
    // (Never: the player closes them before the end).
    void UseLocalAdNetwork(Halvorin::LocalServiceSettings::AdRewardWhen when) {
        Halvorin::LocalServiceSettings settings;
        settings._dataDir = dir.path();
        settings._ads._applicationId = "local-app~1";
        for (auto format :
             {Halvorin::AdFormat::Rewarded, Halvorin::AdFormat::RewardedInterstitial}) {
            auto& unit = settings._ads.Unit(format);
            unit._adUnitId = "local-" + std::string(Halvorin::AdFormatName(format));
            unit._loadDelayMs = 0;
            unit._durationMs = 1000;
            unit._rewardWhen = when;
        }
        Halvorin::LocalServices::Install(settings);
        auto firebase = Halvorin::FirebaseAnalyticsManager::Builder().Build();
        firebase->Initialize(1).Forget();
        auto real = std::make_shared<App::ManagerMultiAds>(firebase, remote);
        real->Initialize().Forget();
        Halvorin::ServiceLocator::Instance().Provide(real);
        Seconds(0.5);
    }

    // Opens a popup as the home screen does (or shows it again when it was dimmed).
    template <class T>
    T* Open() {
        T* popup = App::UIBase<T>::GetInstance();
        EXPECT_NE(popup, nullptr);
        if (popup) popup->gameObject().SetActive(true);
        Frame(2);
        return popup;
    }
    // The claim message on screen, or "" when none is.
    std::string Message() const {
        if (!App::UIBase<App::UIConfirm>::IsActived()) return "";
        const App::UIConfirm* confirm = App::UIBase<App::UIConfirm>::GetInstance();
        return confirm->_title ? confirm->_title->text() : "";
    }
    void CloseMessage() {
        if (!Message().empty()) Press("UIConfirm.OnClickOk");
    }
    // A tap on the dim behind a popup, below its panel.
    void TapOutside() { Tap({540, 40}); }
    static bool Active(const Engine::Handle<Engine::GameObject>& o) {
        return o && o->activeInHierarchy();
    }
    std::vector<std::string> Events(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : analytics->events) {
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        }
        return out;
    }
    // Seeds the random generator so that the next Range(0, end) answers `wanted`.
    static void SeedForNext(int end, int wanted) {
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            Engine::Random::Seed(seed);
            if (Engine::Random::Range(0, end) == wanted) {
                Engine::Random::Seed(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << wanted;
    }
};

}  // namespace ScreenTest
