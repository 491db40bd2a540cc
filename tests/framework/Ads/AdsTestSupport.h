/*
 * Puts the real BaseAdsManager over a scripted ad network, in simulated time. A test describes a
 * FakeAdUnit for each format it wants and hands the map to AdsFixture::Manager, which builds a
 * FakeAdBridge; for a format in the map, that bridge puts a FakeFullScreenAdBridge under a
 * BaseFullScreenAd. Units are shared, so the test can change answers and read load times and show
 * counts while the manager owns the bridges. Running world frames moves the delays for start, load
 * and show forward. Analytics calls are recorded in a vector held by the fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "framework/Ads/AdExtensions.h"
#include "framework/Ads/AdsWorldClock.h"
#include "framework/Ads/BaseAdsManager.h"
#include "framework/Ads/BaseBannerAd.h"
#include "framework/Ads/BaseFullScreenAd.h"
#include "framework/Ads/IAdBridge.h"
#include "framework/Ads/NullBannerAd.h"
#include "framework/Ads/NullFullScreenAd.h"
#include "framework/Analytics/BaseAnalyticsManager.h"
#include "framework/AsyncFixture.h"
#include "framework/Audio/NullAudioManager.h"
#include "framework/FakeBridges.h"
#include "framework/Logs/BaseLogManager.h"
#include "framework/Services/FrameworkComponents.h"
#include "framework/Services/ServiceLocator.h"

// How a fake network ad unit of a full-screen format answers, and what it was asked.
struct FakeAdUnit {
    // The n-th load (from 1) answers this, after loadSeconds.
    std::function<std::pair<bool, std::string>(int attempt)> loadAnswer = [](int) {
        // Succeeds on each attempt unless a test replaces it; returning attempt > 2, for example,
        // would fail loads 1 and 2 and let the third through.
        return std::pair<bool, std::string>(true, "");
    };
    // Read when a load begins to wait, so a new value affects later loads, not one already
    // waiting.
    double loadSeconds = 0;
    // A show's answer; by default Completed after a second on screen.
    std::function<Engine::Task<Halvorin::AdShowResult>()> show = [] {
        // The inner lambda is a coroutine and its closure is gone once this returns, so the
        // seconds are passed as a parameter, which the coroutine frame keeps, and not as a
        // capture.
        return [](double seconds) -> Engine::Task<Halvorin::AdShowResult> {
            co_await Engine::Delay(seconds);
            co_return Halvorin::AdShowResult{Halvorin::AdResult::Completed, ""};
        }(1.0);
    };
    std::vector<double> loadTimes;  // real seconds at which loads started
    int initializes = 0;
    int shows = 0;
};

// Plays one FakeAdUnit as a network ad. Only the loaded flag belongs to the bridge; answers and
// counters stay in the unit, where the test can see them.
class FakeFullScreenAdBridge final : public Halvorin::Internal::IFullScreenAdBridge {
public:
    explicit FakeFullScreenAdBridge(std::shared_ptr<FakeAdUnit> unit) : _unit(std::move(unit)) {}

    void Initialize() override { ++_unit->initializes; }
    bool IsLoaded() const override { return _loaded; }
    Engine::Task<std::pair<bool, std::string>> Load() override {
        // A new load drops the ad at hand at once, so IsLoaded is false during the whole delay,
        // even after an earlier success.
        _loaded = false;
        _unit->loadTimes.push_back(Engine::AsyncLoop::Current().RealNow());
        // The size after the push is the attempt number, so the first load gets 1. The count lives
        // in the unit and runs on across bridges that share it.
        const int attempt = static_cast<int>(_unit->loadTimes.size());
        std::shared_ptr<FakeAdUnit> unit = _unit;
        co_await Engine::Delay(unit->loadSeconds);
        // The answer is asked for after the delay, so a test may swap loadAnswer while a load is
        // still waiting.
        const auto answer = unit->loadAnswer(attempt);
        _loaded = answer.first;
        co_return answer;
    }
    Engine::Task<Halvorin::AdShowResult> Show() override {
        // Counted before the scripted show runs, so a show that never finishes still counts. The
        // loaded flag stays as it is until the next Load or Dispose.
        ++_unit->shows;
        return _unit->show();
    }
    void Dispose() override { _loaded = false; }

private:
    std::shared_ptr<FakeAdUnit> _unit;
    bool _loaded = false;
};

// A network whose start answers after `initializeSeconds` (never when negative), with an ad unit
// for each format given and null ads for the others.
class FakeAdBridge final : public Halvorin::Internal::IAdBridge {
public:
    FakeAdBridge(std::map<Halvorin::AdFormat, std::shared_ptr<FakeAdUnit>> units,
                 double initializeSeconds, std::shared_ptr<std::vector<std::string>> logLines)
        : _units(std::move(units)), _initializeSeconds(initializeSeconds) {
        // Ads made by Create get their services from _registry, so the log manager has to be
        // provided before the first ad is built.
        auto log = std::make_shared<Halvorin::Internal::BaseLogManager>(
            std::make_unique<FakeLogBridge>(FakeAnswer::After(0), std::move(logLines)));
        log->Initialize(0);
        _registry.Provide(log);
    }

    Engine::Task<bool> Initialize(Halvorin::Internal::IAdListener& listener) override {
        // Kept before the first wait, so a test can raise network events through the listener even
        // when the start never answers. The bridge does not own it.
        _listener = &listener;
        // Nothing completes this source, so with -1 the start stays suspended here; with 2.5 it
        // goes on to the delay and answers true after 2.5 seconds.
        if (_initializeSeconds < 0) co_await Engine::CompletionSource<void>().Task();
        co_await Engine::Delay(_initializeSeconds);
        co_return true;
    }
    Engine::Task<void> OpenInspector() override {
        ++_inspectorOpened;
        return Engine::CompletedTask();
    }
    // Banner and rect slots do not look at the unit map: an entry for a banner format would have
    // no effect.
    std::unique_ptr<Halvorin::Internal::IBannerAd> CreateBannerAd() override {
        return std::make_unique<Halvorin::Internal::NullBannerAd>();
    }
    std::unique_ptr<Halvorin::Internal::IBannerAd> CreateRectAd() override {
        return std::make_unique<Halvorin::Internal::NullBannerAd>();
    }
    std::unique_ptr<Halvorin::Internal::IFullScreenAd> CreateAppOpenAd() override {
        return Create(Halvorin::AdFormat::AppOpen);
    }
    std::unique_ptr<Halvorin::Internal::IFullScreenAd> CreateInterstitialAd() override {
        return Create(Halvorin::AdFormat::Interstitial);
    }
    std::unique_ptr<Halvorin::Internal::IFullScreenAd> CreateRewardedInterstitialAd() override {
        return Create(Halvorin::AdFormat::RewardedInterstitial);
    }
    std::unique_ptr<Halvorin::Internal::IFullScreenAd> CreateRewardedAd() override {
        return Create(Halvorin::AdFormat::Rewarded);
    }

    Halvorin::Internal::IAdListener* _listener = nullptr;
    int _inspectorOpened = 0;

private:
    // Two calls for the same format give two separate bridges that count into the same unit.
    std::unique_ptr<Halvorin::Internal::IFullScreenAd> Create(Halvorin::AdFormat format) {
        const auto found = _units.find(format);
        if (found == _units.end()) return std::make_unique<Halvorin::Internal::NullFullScreenAd>();
        return Halvorin::Internal::AdExtensions::AutoLoad(
            std::make_unique<Halvorin::Internal::BaseFullScreenAd>(
                _registry, std::make_unique<FakeFullScreenAdBridge>(found->second)));
    }

    Halvorin::ServiceLocator _registry;
    std::map<Halvorin::AdFormat, std::shared_ptr<FakeAdUnit>> _units;
    double _initializeSeconds;
};

// A world (for the block dialog) over the source tree's resources, an async loop, an analytics
// manager that records what it is sent, and a null audio manager whose settings a test can read.
class AdsFixture : public AsyncFixture {
protected:
    void SetUp() override {
        AsyncFixture::SetUp();
        Engine::RegisterEngineComponents();
        Halvorin::RegisterFrameworkComponents();
        // Saved before the root is replaced, so that TearDown can put it back for the tests that
        // follow.
        _previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(VELMORA_SOURCE_RESOURCES);
        Engine::Log::SetStderrEnabled(false);
        Engine::Screen::Set(1080, 1920, 96);
        _calls->clear();
        _logLines->clear();
        _world = std::make_unique<Engine::World>();
        _analytics = std::make_shared<Halvorin::Internal::BaseAnalyticsManager>(
            std::make_unique<FakeAnalyticsBridge>(FakeAnswer::After(0), _calls));
        // The bridge answers after 0 seconds, but only once the loop runs; until then the manager
        // queues its calls and later passes them on in order.
        _analytics->Initialize(0);
        _audio = std::make_shared<Halvorin::NullAudioManager>();
    }
    void TearDown() override {
        // The world goes first, while the resource root and async loop it was set up with are
        // still in place.
        _world.reset();
        Engine::Log::SetStderrEnabled(true);
        Engine::Resources::SetRoot(_previousRoot);
        AsyncFixture::TearDown();
    }

    void RunTo(double seconds) { AdsWorldClock::RunTo(*_world, seconds); }
    // Whole frames only: from 0, RunFor(0.12) runs three frames of 50 ms and ends at 0.15.
    void RunFor(double seconds) { RunTo(Now() + seconds); }
    // Hides AsyncFixture::Now and reads the world's unscaled clock, the one RunTo compares its
    // target with.
    double Now() const { return _world->time().unscaledTime; }
    // A failed ASSERT leaves only this helper, so the calling test carries on after the failure is
    // recorded.
    template <class T>
    void RunUntilDone(const Engine::Task<T>& task, double limit = 60) {
        ASSERT_TRUE(AdsWorldClock::RunUntilDone(*_world, task, limit));
    }

    std::unique_ptr<Halvorin::Internal::BaseAdsManager> Manager(
        std::map<Halvorin::AdFormat, std::shared_ptr<FakeAdUnit>> units,
        double initializeSeconds = 0, FakeAdBridge** bridge = nullptr) {
        auto fake = std::make_unique<FakeAdBridge>(std::move(units), initializeSeconds, _logLines);
        // The pointer is taken before ownership moves to the manager, so it is valid only as long
        // as the manager keeps the bridge.
        if (bridge) *bridge = fake.get();
        return std::make_unique<Halvorin::Internal::BaseAdsManager>(std::move(fake), nullptr,
                                                                    _analytics, _audio);
    }

    std::vector<std::string> ShowReports() const { return AdsWorldClock::ShowReports(*_calls); }
    int CountObjects(const std::string& name) const {
        int n = 0;
        // Looks at root objects only, and skips those already asked to be destroyed but still in
        // the list.
        for (const Engine::GameObject* o : _world->Roots())
            n += o->name() == name && !o->IsDestroyRequested();
        return n;
    }

    std::string _previousRoot;
    std::unique_ptr<Engine::World> _world;
    std::shared_ptr<std::vector<std::string>> _calls = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<std::string>> _logLines =
        std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Halvorin::Internal::BaseAnalyticsManager> _analytics;
    std::shared_ptr<Halvorin::NullAudioManager> _audio;
};
