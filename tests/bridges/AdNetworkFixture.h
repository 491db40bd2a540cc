#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridges/LocalServicesFixture.h"
#include "bridges/admob/AdMobAdsManager.h"
#include "bridges/local/LocalAdComponents.h"
#include "bridges/local/LocalAdNetwork.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "framework/Ads/AdsWorldClock.h"
#include "framework/Analytics/BaseAnalyticsManager.h"
#include "framework/Audio/NullAudioManager.h"
#include "framework/FakeBridges.h"
#include "framework/Services/FrameworkComponents.h"

// The local services over a fresh data folder, a headless world (for the block dialog and the
// pages) over the source tree's resources, and an analytics manager that records what it is
// sent.
class AdNetworkFixture : public LocalServicesFixture {
protected:
    using AdFormat = Halvorin::AdFormat;
    using Settings = Halvorin::LocalServiceSettings;

    void SetUp() override {
        LocalServicesFixture::SetUp();
        Engine::RegisterEngineComponents();
        Halvorin::RegisterFrameworkComponents();
        Halvorin::RegisterLocalAdComponents();
        _previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(VELMORA_SOURCE_RESOURCES);
        Configure(true);
        Engine::Screen::Set(1080, 1920, 96);
        Engine::Input::Reset();
        _world = std::make_unique<Engine::World>();
        FreshAnalytics();
    }
    // For each case of a table: a fresh loop, data folder and services, and a fresh record.
    void FreshAdCase() {
        FreshCase();
        FreshAnalytics();
    }
    void FreshAnalytics() {
        _calls->clear();
        _analytics = std::make_shared<Halvorin::Internal::BaseAnalyticsManager>(
            std::make_unique<FakeAnalyticsBridge>(FakeAnswer::After(0), _calls));
        _analytics->Initialize(0);
    }
    void TearDown() override {
        _world.reset();
        Configure(false);
        Engine::Resources::SetRoot(_previousRoot);
        LocalServicesFixture::TearDown();
    }

    static void Configure(bool headless) {
        Engine::Application::Settings settings;
        settings.headless = headless;
        Engine::Application::Configure(settings);
    }

    // A window draws the world: shown ads are pages.
    void AsWindow() {
        Configure(false);
        _world->System<Engine::Renderer>();
    }

    // An application id and an ad unit "local-<n>" for every format, loading in 100 ms and
    // showing for a second.
    Settings AdSettings() const {
        Settings settings = Settings();
        settings._dataDir = _dataDir;
        settings._ads._applicationId = "local-app~1";
        for (std::size_t i = 0; i < settings._ads._units.size(); ++i) {
            settings._ads._units[i]._adUnitId = "local-" + std::to_string(i);
            settings._ads._units[i]._loadDelayMs = 100;
            settings._ads._units[i]._durationMs = 1000;
        }
        return settings;
    }
    static std::string IdOf(AdFormat format) {
        return "local-" + std::to_string(static_cast<int>(format));
    }

    // The builder over every configured ad unit and the recording analytics manager.
    Halvorin::AdMobAdsManager::Builder Builder() const {
        const auto& ads = Halvorin::LocalServices::Settings()._ads;
        Halvorin::AdMobAdsManager::Builder builder;
        builder.SetBannerAdId(ads.Unit(AdFormat::Banner)._adUnitId)
            .SetRectAdId(ads.Unit(AdFormat::Rect)._adUnitId)
            .SetAppOpenAdId(ads.Unit(AdFormat::AppOpen)._adUnitId)
            .SetInterstitialAdId(ads.Unit(AdFormat::Interstitial)._adUnitId)
            .SetRewardedInterstitialAdId(ads.Unit(AdFormat::RewardedInterstitial)._adUnitId)
            .SetRewardedAdId(ads.Unit(AdFormat::Rewarded)._adUnitId)
            .SetAnalyticsManager(_analytics);
        return builder;
    }

    void Frame() { AdsWorldClock::Frame(*_world); }
    void RunTo(double seconds) { AdsWorldClock::RunTo(*_world, seconds); }
    void RunFor(double seconds) { RunTo(Now() + seconds); }
    double Now() const { return _world->time().unscaledTime; }
    template <class T>
    void RunUntilDone(const Engine::Task<T>& task, double limit = 60) {
        ASSERT_TRUE(AdsWorldClock::RunUntilDone(*_world, task, limit));
    }

    // The network installed over these settings, and an ads manager over all its ad units that
    // has started and had half a second to load.
    std::shared_ptr<Halvorin::IAdsManager> Started(const Settings& settings) {
        Install(settings);
        auto manager = Builder().Build();
        manager->Initialize(2, nullptr);
        RunFor(0.5);
        return manager;
    }

    // A press and release at a point of the screen (pixels, y up), a frame each.
    void Tap(Engine::Vec2 at) {
        Engine::Input::PointerDown(at);
        Frame();
        Engine::Input::PointerUp(at);
        Frame();
    }

    // The names of the "ad" trace lines of one format, in order.
    std::vector<std::string> Steps(AdFormat format) const {
        std::vector<std::string> steps;
        for (const auto& line : Traced("ad")) {
            if (line.value("format", "") == Halvorin::AdFormatName(format)) {
                steps.push_back(line["name"]);
            }
        }
        return steps;
    }
    std::vector<std::string> ShowReports() const { return AdsWorldClock::ShowReports(*_calls); }

    std::string _previousRoot;
    std::unique_ptr<Engine::World> _world;
    std::shared_ptr<std::vector<std::string>> _calls = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Halvorin::Internal::BaseAnalyticsManager> _analytics;
};
