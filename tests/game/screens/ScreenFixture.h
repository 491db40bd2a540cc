#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "common/TempFolder.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioBackend.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Display.h"
#include "engine/platform/HeadlessScript.h"
#include "engine/platform/Input.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextInput.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Services/Implements.h"
#include "framework/Services/ObserverManager.h"
#include "framework/Services/ServiceLocator.h"
#include "game/GameTestSupport.h"
#include "game/ads/NullMultiAdsManager.h"
#include "game/core/GameComponents.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"
#include "game/tracking/IFirebaseAnalytics.h"
#include "game/tracking/Track.h"

namespace ScreenTest {

// Log lines as the framework log manager receives them.
class RecordingLog : public Halvorin::ILogManager {
public:
    struct Line {
        std::string message, member, file;
    };
    std::vector<Line> lines;
    Engine::Task<void> Initialize(float) override { return Engine::CompletedTask(); }
    using ILogManager::Log;
    void Log(const std::string& message, const std::string& member, const std::string& file,
             int) override {
        lines.push_back({message, member, file});
    }
};

// An advertising policy the test sets: a banner loaded or not, of a given size (it tells its
// observers); the interstitials asked for at a level's end, by category; rewarded videos that
// answer `rewarded`, or stay open until the test answers `video` when `holdVideos` is set.
class FakeAds : public App::NullMultiAdsManager {
public:
    bool loaded = false;
    Engine::Vec2 size;
    std::vector<Track::Category> endGame;
    std::vector<Track::Category> videos;
    bool rewarded = false;
    bool holdVideos = false;
    bool holdInterstitials = false;
    Engine::CompletionSource<bool> video;
    Engine::CompletionSource<> interstitial;
    bool IsBannerAdLoaded() const override { return loaded; }
    bool IsBannerAdVisible() const override { return loaded; }
    Engine::Vec2 BannerAdSize() const override { return size; }
    Engine::Task<void> ShowInterstitialEndGame(Track::Category category) override {
        endGame.push_back(category);
        if (holdInterstitials) return interstitial.Task();
        return Engine::CompletedTask();
    }
    Engine::Task<bool> ShowRewardedVideoAd(Track::Category category) override {
        videos.push_back(category);
        if (holdVideos) return video.Task();
        return Engine::FromResult(rewarded);
    }
    void BannerLoaded() {
        loaded = true;
        DispatchEvent([](const AdObserver& o) {
            if (o.OnBannerAdLoaded) o.OnBannerAdLoaded();
        });
    }
};

// The game's event tracking, kept: each event by name with its parameters by the keys sent.
class RecordingTracking : public App::IFirebaseAnalytics {
public:
    struct Event {
        std::string name;
        nlohmann::json params;
    };
    std::vector<Event> events;
    void LogEvent(const std::string& name) override { events.push_back({name, {}}); }
    void LogEvent(const std::string& name, Halvorin::AnalyticsParameters& parameters) override {
        nlohmann::json params = nlohmann::json::object();
        for (const auto& [key, value] : parameters)
            std::visit([&](const auto& v) { params[key] = v; }, value);
        events.push_back({name, params});
    }
    void LogEvent(const Halvorin::IAnalyticsEvent& e) override {
        nlohmann::json params = nlohmann::json::object();
        for (const auto& m : e.TaggedMembers())
            std::visit(
                [&](const auto& v) { params[Halvorin::AnalyticsParameterAttribute::KeyOf(m)] = v; },
                m.value);
        events.push_back({e.Name(), params});
    }
    // The parameters of every event of that name, in order.
    std::vector<nlohmann::json> Of(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events) {
            if (e.name == name) out.push_back(e.params);
        }
        return out;
    }
    // The names of the events sent, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(e.name);
        return out;
    }
};

}  // namespace ScreenTest

template <>
struct Halvorin::Implements<ScreenTest::RecordingLog> : Interfaces<Halvorin::ILogManager> {};
template <>
struct Halvorin::Implements<ScreenTest::RecordingTracking> : Interfaces<App::IFirebaseAnalytics> {};
template <>
struct Halvorin::Implements<ScreenTest::FakeAds> : Interfaces<App::NullMultiAdsManager> {};

namespace ScreenTest {

// The shipped managers and screens on a 1080x1920 screen with a camera and an event system,
// over a preference store in a fresh data folder; the framework log manager, the event tracking
// and the banner policy are fakes the test reads; trace lines and what the silent audio played
// are noted.
struct ScreenFixture : ::testing::Test {
    struct Click {
        Track::Category category;
        int level;
        std::string button;
        bool operator==(const Click&) const = default;
        friend void PrintTo(const Click& c, std::ostream* os) {
            *os << Track::NameOf(c.category) << " " << c.level << " \"" << c.button << "\"";
        }
    };

    std::unique_ptr<Engine::World> world;
    App::ManagerData* data = nullptr;
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<RecordingTracking> tracking = std::make_shared<RecordingTracking>();
    TempFolder dataDir{"velmora-screens"};
    std::unique_ptr<Engine::PrefStore> store;
    std::vector<nlohmann::json> trace;

    void SetUp() override {
        Engine::RegisterEngineComponents();
        App::RegisterGameComponents();
        GameTest::UseSourceResources();
        store = std::make_unique<Engine::PrefStore>(dataDir.string());
        Engine::PrefStore::SetCurrent(store.get());
        Engine::Screen::Set(1080, 1920, 96);
        Engine::Screen::SetSafeArea({0, 0, 1080, 1920});
        Engine::Input::Reset();
        Engine::TextInput::Reset();
        Engine::Audio::SetBackend(std::make_unique<Engine::SilentAudio>());
        Halvorin::ServiceLocator::Instance().Provide(log);
        Halvorin::ServiceLocator::Instance().Provide(ads);
        Halvorin::ServiceLocator::Instance().Provide(tracking);
        _previousObserver =
            Engine::Trace::SetObserver([this](const nlohmann::json& l) { trace.push_back(l); });
        BeforeManagers();
        world = std::make_unique<Engine::World>();
        Engine::Instantiate("Prefabs/Managers");
        data = App::ManagerData::Instance();
        Engine::GameObject* camera = world->CreateObject("Main Camera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<Engine::Camera>();
        world->CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
        Frame();
    }
    void TearDown() override {
        world.reset();
        Engine::PrefStore::SetCurrent(nullptr);
        store.reset();
        Engine::Trace::SetObserver(std::move(_previousObserver));
        Engine::Audio::SetBackend(nullptr);
        Engine::Screen::SetSafeArea({0, 0, 1080, 1920});
        Engine::Input::Reset();
    }

    // A fixture that needs a store or services for the managers sets them up here.
    virtual void BeforeManagers() {}

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Engine::Input::BeginFrame();
            world->Frame(GameTest::kFrame);
        }
    }
    void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }

    // The screens' clicks, as reported to the event tracking.
    std::vector<Click> Clicks() const {
        std::vector<Click> out;
        for (const auto& p : tracking->Of("track_click")) {
            Click c{Track::Category::dialog_not_set, p["level"], p["button_name"]};
            for (int i = 0; i <= static_cast<int>(Track::Category::dialog_promotion); ++i) {
                if (Track::NameOf(static_cast<Track::Category>(i)) ==
                    p["category"].get<std::string>())
                    c.category = static_cast<Track::Category>(i);
            }
            out.push_back(c);
        }
        return out;
    }

    // Presses as the --input line {"press": ...} does, then runs the frame that routes it.
    void Press(const std::string& target, const char* extra = "") {
        std::vector<Engine::InputEvent> events;
        std::string error;
        const std::string line = R"({"t": 0, "press": ")" + target + "\"" + extra + "}";
        ASSERT_TRUE(Engine::ParseInputScript(line, "test", events, error)) << error;
        Engine::InputTimeline(std::move(events)).DeliverUntil(1);
        Frame();
    }

    // A tap at a screen point (pixels, y up), down and up in one frame.
    void Tap(Engine::Vec2 at) {
        Engine::Input::PointerDown(at);
        Engine::Input::PointerUp(at);
        Frame();
    }

    // The "screen" trace lines as "UIConfirm open".
    std::vector<std::string> ScreenLines() const {
        std::vector<std::string> out;
        for (const auto& l : trace) {
            if (l.value("kind", "") == "screen")
                out.push_back(l.value("name", "") + " " + l.value("state", ""));
        }
        return out;
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& p : Engine::Audio::Recorder()->played())
            out.push_back(p.clip);
        return out;
    }
    template <class C>
    static C* At(Engine::GameObject* root, const char* path) {
        Engine::GameObject* o = Engine::FindByPath(*root, path);
        return o ? o->GetComponent<C>() : nullptr;
    }

private:
    Engine::Trace::Observer _previousObserver;
};

}  // namespace ScreenTest
