/*
 * Checks how BaseBannerAd turns requests for visibility and position into calls to the network.
 * The fixture gives the banner a FakeBannerAdBridge, which writes each command as a line of text
 * into _calls, and keeps a raw pointer to it so a test can report load results. Tests compare the
 * lines, clearing them between steps to see what a single request caused. Two conditions run
 * through the cases: nothing is sent before Initialize, and a placement is sent only while the
 * banner is loaded and visible. The last test looks at the rect slot of NullAdsManager instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Display.h"
#include "framework/Ads/BaseBannerAd.h"
#include "framework/Ads/IBannerAdBridge.h"
#include "framework/Ads/NullAdsManager.h"
#include "framework/Analytics/BaseAnalyticsManager.h"
#include "framework/AsyncFixture.h"
#include "framework/Audio/NullAudioManager.h"
#include "framework/FakeBridges.h"
#include "framework/Logs/BaseLogManager.h"
#include "framework/Services/ServiceLocator.h"

namespace {

using Halvorin::AdPosition;
using Halvorin::Internal::BaseBannerAd;
using Strings = std::vector<std::string>;

// Records what the banner slot asks of the network, one line per call.
class FakeBannerAdBridge final : public Halvorin::Internal::IBannerAdBridge {
public:
    explicit FakeBannerAdBridge(std::shared_ptr<Strings> calls) : _calls(std::move(calls)) {}

    void Initialize(LoadCallback callback) override {
        // Report calls this, so a test has to initialise the banner before it reports a result.
        _callback = std::move(callback);
        _calls->push_back("initialize");
    }
    bool IsLoaded() const override { return _loaded; }
    Engine::Vec2 Size() const override { return _size; }
    void SetVisible(bool visible) override { _calls->push_back(visible ? "visible" : "hidden"); }
    // The two overloads write different words, \"dock\" for an edge and \"place\" for a pixel
    // position, so a test can tell which one the banner chose.
    void SetPosition(AdPosition position) override {
        _calls->push_back(position == AdPosition::Top ? "dock top" : "dock bottom");
    }
    void SetPosition(Engine::Vec2 position) override {
        // The cast drops the fraction towards zero, so 10.9 is written as 10 and -220.5 as -220.
        _calls->push_back("place " + std::to_string(static_cast<int>(position.x)) + "," +
                          std::to_string(static_cast<int>(position.y)));
    }
    void Dispose() override { _calls->push_back("dispose"); }

    // The network reports a load result.
    void Report(bool loaded, const std::string& message = "") {
        // Once loaded, the flag survives a later failure, as an ad already there stays. It is set
        // before the callback, so a banner asking IsLoaded from inside it sees the new state.
        _loaded = _loaded || loaded;
        _callback(loaded, message);
    }

    // Enters the placement arithmetic: the expected pixel positions below depend on 640 x 100.
    Engine::Vec2 _size{640, 100};

private:
    std::shared_ptr<Strings> _calls;
    LoadCallback _callback;
    bool _loaded = false;
};

class BannerAdTest : public AsyncFixture {
protected:
    void SetUp() override {
        AsyncFixture::SetUp();
        Engine::Screen::Set(1080, 1920, 96);
        auto log = std::make_shared<Halvorin::Internal::BaseLogManager>(
            std::make_unique<FakeLogBridge>(FakeAnswer::After(0), std::make_shared<Strings>()));
        _registry.Provide(log);
        auto bridge = std::make_unique<FakeBannerAdBridge>(_calls);
        // Taken before the move; the banner owns the bridge, so this pointer is good only while
        // _banner lives.
        _bridge = bridge.get();
        _banner = std::make_unique<BaseBannerAd>(_registry, std::move(bridge));
    }

    // Initialised and loaded, with the calls so far forgotten.
    void Ready() {
        // The order matters: Initialize hands over the callback that Report then calls.
        _banner->Initialize();
        _bridge->Report(true);
        _calls->clear();
    }

    Halvorin::ServiceLocator _registry;
    std::shared_ptr<Strings> _calls = std::make_shared<Strings>();
    FakeBannerAdBridge* _bridge = nullptr;
    std::unique_ptr<BaseBannerAd> _banner;
};

TEST_F(BannerAdTest, RequestsBeforeInitialisationReachTheNetworkWhenItStarts) {
    _banner->SetIsVisible(true);
    EXPECT_TRUE(_calls->empty()) << "nothing reaches the network before initialisation";
    int loaded = 0;
    std::vector<std::string> failures;
    Halvorin::Internal::AdObserver observer;
    observer.OnLoaded = [&loaded] { ++loaded; };
    observer.OnFailedToLoad = [&failures](const std::string& m) { failures.push_back(m); };
    _banner->AddObserver(observer);

    _banner->Initialize();
    // The show request made earlier was kept as a count and is sent right after the start. No
    // position follows yet, since nothing has loaded.
    EXPECT_EQ(*_calls, (Strings{"initialize", "visible"})) << "placed only once loaded";
    _bridge->Report(false, "No fill");
    _bridge->Report(true);
    // The failed load places nothing; the successful one docks the banner at the bottom, the edge
    // it has when no position was set.
    EXPECT_EQ(*_calls, (Strings{"initialize", "visible", "dock bottom"}));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failures, Strings{"No fill"});
    EXPECT_TRUE(_banner->Load().Result()) << "Load only says whether it is initialised";
}

// Visibility counts requests, without a floor.
TEST_F(BannerAdTest, VisibilityIsACountOfShowsAndHides) {
    Ready();
    struct Step {
        bool show;
        bool visible;
    };
    // The count runs 1, 2, 1, 0, -1, 0, 1 and the banner is visible only above zero. The sixth
    // step is the telling one: a show that merely pays back the extra hide leaves it hidden.
    const Step steps[] = {{true, true},   {true, true},  {false, true}, {false, false},
                          {false, false}, {true, false}, {true, true}};
    for (const Step& step : steps) {
        _banner->SetIsVisible(step.show);
        EXPECT_EQ(_banner->IsVisible(), step.visible) << "count " << _banner->Counter();
        // Only the first line is compared, because becoming visible may also send a placement.
        // Each request has to send at least one line, even when the visibility does not change.
        EXPECT_EQ(_calls->front(), step.visible ? "visible" : "hidden");
        _calls->clear();
    }
    EXPECT_EQ(_banner->Counter(), 1);
}

TEST_F(BannerAdTest, PositionAndAnchorPlaceTheBannersCornerInScreenPixels) {
    Ready();
    _banner->SetIsVisible(true);
    _calls->clear();
    _banner->SetPosition({100, 200});
    _banner->SetAnchor({0.5f, 0});
    // With x anchored at the middle, 100 - 0.5 * 640 = -220. The given y counts up from the bottom
    // of the screen while the network's counts down from the top, so 1920 - 200 - 100 = 1620.
    EXPECT_EQ(_calls->back(), "place -220,1620") << "640 x 100 banner on a 1920-pixel screen";
    _calls->clear();
    _banner->SetPosition({100, 200});
    EXPECT_TRUE(_calls->empty()) << "the same point again changes nothing";
    EXPECT_EQ(_banner->Position(), Engine::Vec2(100, 200));
    EXPECT_EQ(_banner->Anchor(), Engine::Vec2(0.5f, 0));
}

TEST_F(BannerAdTest, RelativePositionDocksAgainOnlyWhenItChanges) {
    Ready();
    _banner->SetIsVisible(true);
    _banner->SetRelativePosition(AdPosition::Bottom);
    // The pixel position takes over from docking, but the remembered edge stays Bottom. Asking for
    // Bottom again is therefore no change, and only Top docks the banner again.
    _banner->SetPosition({10, 20});
    _calls->clear();
    _banner->SetRelativePosition(AdPosition::Bottom);
    EXPECT_TRUE(_calls->empty()) << "the value it already held leaves the pixel position";
    _banner->SetRelativePosition(AdPosition::Top);
    EXPECT_EQ(*_calls, Strings{"dock top"});
    EXPECT_EQ(_banner->RelativePosition(), AdPosition::Top);
}

TEST_F(BannerAdTest, PlacementWaitsUntilTheBannerIsLoadedAndVisible) {
    _banner->Initialize();
    _banner->SetPosition({100, 200});
    _banner->SetIsVisible(true);
    // Initialize sends the current visibility, hidden at count 0, and the later show sends
    // \"visible\". The position set in between is only stored.
    EXPECT_EQ(*_calls, (Strings{"initialize", "hidden", "visible"}));
    _bridge->Report(true);
    // The load releases the stored position. With the default anchor x stays at 100, and y is 1920
    // - 200 - 100 = 1620.
    EXPECT_EQ(_calls->back(), "place 100,1620");
    _banner->SetIsVisible(false);
    _calls->clear();
    _banner->SetPosition({0, 0});
    EXPECT_TRUE(_calls->empty()) << "a hidden banner is not moved";
}

TEST_F(BannerAdTest, RectWithoutAnAdUnitIsANullBannerThatNeverLoads) {
    auto analytics = std::make_shared<Halvorin::Internal::BaseAnalyticsManager>(
        std::make_unique<FakeAnalyticsBridge>(FakeAnswer::After(0), std::make_shared<Strings>()));
    Halvorin::NullAdsManager manager(analytics, std::make_shared<Halvorin::NullAudioManager>());
    manager.Initialize(1, nullptr);
    AdvanceTo(1);
    manager.SetIsRectAdVisible(true);
    manager.SetRectAdPosition({5, 6});
    EXPECT_FALSE(manager.IsRectAdLoaded());
    EXPECT_EQ(manager.RectAdSize(), Engine::Vec2());
    EXPECT_TRUE(manager.IsRectAdVisible()) << "its settings are plain stored values";
    EXPECT_EQ(manager.RectAdPosition(), Engine::Vec2(5, 6));
    // Nothing here set this value: the null manager starts at Top, whereas the BaseBannerAd in the
    // first test docks at the bottom.
    EXPECT_EQ(manager.BannerAdRelativePosition(), AdPosition::Top);
}

}  // namespace
