/*
 * Runs the AdMob bridges against a local ad network whose answers are set through Settings, and
 * checks results, traced steps, logs and analytics calls. Some tests go through a whole manager
 * and its shows; others build an ad bridge on LocalServices::AdNetwork() and load a format's
 * bridge on top of it. In both kinds the settings are in place before the network is fetched or
 * the manager initialized, and the ad bridge has finished Initialize before a format's bridge
 * loads. Answers arrive while RunFor or RunUntilDone runs, so a check placed before such a call
 * sees the state before the answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridges/AdNetworkFixture.h"
#include "bridges/admob/AdMobAdBridge.h"
#include "bridges/admob/AdMobAppOpenAdBridge.h"
#include "bridges/admob/AdMobBannerAdBridge.h"
#include "bridges/admob/AdMobInterstitialAdBridge.h"
#include "bridges/local/LocalBannerView.h"
#include "bridges/local/LocalServices.h"
#include "engine/core/Log.h"
#include "framework/Services/ServiceLocator.h"

namespace {

using Halvorin::AdResult;
using Halvorin::AdShowResult;
using Strings = std::vector<std::string>;

// Adds nothing to the fixture; the name of its own groups these tests in a separate suite.
class AdMobBridgeTest : public AdNetworkFixture {};

// Records the revenue reports it receives.
struct RecordingListener : Halvorin::Internal::IAdListener {
    // Holds its strings by value, so a report can be read after the call that delivered it has
    // returned.
    struct Report {
        Halvorin::AdNetwork network;
        std::string source;
        double revenue;
        std::string currency;
        Halvorin::AdFormat format;
        std::string adUnit;
    };
    void OnAdPaid(Halvorin::AdNetwork network, const std::string& source, double revenue,
                  const std::string& currency, Halvorin::AdFormat format,
                  const std::string& adUnit) override {
        // The braces fill Report by position. Source, currency and ad unit are all strings, so
        // swapping two of them would still compile and show up as a wrong report.
        reports.push_back({network, source, revenue, currency, format, adUnit});
    }
    // In order of arrival; an empty list shows that a paid event was dropped.
    std::vector<Report> reports;
};

// Takes the network by value and moves it on, so a test that passes a named pointer keeps its own
// share. The device id given here is the one a test later reads back from the network.
Halvorin::Internal::AdMobAdBridge MakeBridge(std::shared_ptr<Halvorin::LocalAdNetwork> network) {
    return Halvorin::Internal::AdMobAdBridge(std::make_unique<Halvorin::ServiceLocator>(), {},
                                             false, {"test-device"}, std::move(network));
}

// The close of a rewarded ad completes its show half a second later, as earned only if the
// reward has come by then.
TEST_F(AdMobBridgeTest, RewardAfterTheCloseCountsOnlyWithinHalfASecond) {
    struct Case {
        int rewardDelayMs;
        AdShowResult expected;
    };
    // The two delays lie on either side of the 500 ms limit: 300 ms is 200 ms early, 600 ms is 100
    // ms late.
    for (const Case& c :
         {Case{300, {AdResult::Completed, ""}}, Case{600, {AdResult::Canceled, "Canceled"}}}) {
        SCOPED_TRACE(c.rewardDelayMs);
        // Each case compares a whole list of steps, so it must not begin with the steps of the
        // case before.
        FreshAdCase();
        Settings settings = AdSettings();
        auto& rewarded = settings._ads.Unit(AdFormat::Rewarded);
        rewarded._rewardWhen = Settings::AdRewardWhen::AfterClose;
        rewarded._rewardDelayMs = c.rewardDelayMs;
        auto manager = Started(settings);
        // Taken before the request, so the measured time covers the ad on screen as well as the
        // wait after its close.
        const double shownAt = Now();
        auto show = manager->ShowFullScreenAd(AdFormat::Rewarded);
        RunUntilDone(show);
        EXPECT_EQ(show.Result(), c.expected);
        // An early reward does not shorten the wait: if the show ended with the 300 ms reward it
        // would take about 1.3 s, outside the accepted 1.39 to 1.61 s.
        EXPECT_NEAR(Now() - shownAt, 1.5, 0.11) << "a second on screen, then the 500 ms wait";
        // The show ends about 1.5 s after the request, while the late reward would be due at 1.6
        // s. This second gives it the time to appear in the steps if it were still delivered, and
        // lets the reload answer.
        RunFor(1);
        const Strings steps = Steps(AdFormat::Rewarded);
        // The lists differ in the reward alone. In both, the old ad is destroyed and the next load
        // requested before the show answers, and that load's result comes last.
        const Strings expected =
            c.rewardDelayMs < 500
                ? Strings{"load",   "load_result", "show_request", "show",
                          "opened", "closed",      "reward",       "destroyed",
                          "load",   "show_result", "load_result"}
                : Strings{"load",   "load_result", "show_request", "show",        "opened",
                          "closed", "destroyed",   "load",         "show_result", "load_result"};
        EXPECT_EQ(steps, expected) << "a late reward of a destroyed ad never comes";
    }
}

TEST_F(AdMobBridgeTest, PaidValuesBecomeSinglePrecisionRevenueOnceTheNetworkHasStarted) {
    Settings settings = AdSettings();
    // An error answer must still end in a successful Initialize, as the result below shows.
    settings._ads._initialize._answer = Settings::Answer::Error;  // adapters not ready
    Install(settings);
    auto bridge = MakeBridge(Halvorin::LocalServices::AdNetwork());
    RecordingListener listener;
    // Sent before Initialize, when the bridge has not been given a listener yet; the same event
    // follows once more while the start is still pending.
    bridge.OnAdPaid(12345, "USD", AdFormat::Interstitial, "unit-1", "house");
    auto init = bridge.Initialize(listener);
    bridge.OnAdPaid(12345, "USD", AdFormat::Interstitial, "unit-1", "house");
    EXPECT_TRUE(listener.reports.empty()) << "dropped until the network has started";
    RunUntilDone(init);
    EXPECT_TRUE(init.Result()) << "whatever status the network reports";
    EXPECT_TRUE(Halvorin::LocalServices::AdNetwork()->RaisesAdEventsOnMainThread());
    EXPECT_EQ(Halvorin::LocalServices::AdNetwork()->TestDeviceIds(), Strings{"test-device"});

    bridge.OnAdPaid(12345, "USD", AdFormat::Interstitial, "unit-1", "house");
    ASSERT_EQ(listener.reports.size(), 1u);
    const auto& report = listener.reports[0];
    // The value arrives in millionths. Both operands are exact as floats, so the quotient is
    // rounded once to float, and widening it to double keeps that rounding error. Hence the exact
    // comparison here and the difference from the double 0.012345 below.
    EXPECT_EQ(report.revenue, static_cast<double>(12345.0f / 1000000.0f));
    EXPECT_NE(report.revenue, 0.012345) << "computed in single precision";
    EXPECT_EQ(report.network, Halvorin::AdNetwork::AdMob);
    EXPECT_EQ(report.source, "house");
    EXPECT_EQ(report.currency, "USD");
    EXPECT_EQ(report.format, AdFormat::Interstitial);
    EXPECT_EQ(report.adUnit, "unit-1");
}

TEST_F(AdMobBridgeTest, AnImpressionsPaidEventReachesTheAnalyticsManager) {
    Settings settings = AdSettings();
    settings._ads.Unit(AdFormat::Interstitial)._paid =
        Settings::AdPaid{12345, "EUR", "Local House Ads"};
    auto manager = Started(settings);
    auto show = manager->ShowFullScreenAd(AdFormat::Interstitial);
    RunUntilDone(show);
    bool reported = false;
    // The list holds other calls too, so one match anywhere is enough.
    for (const std::string& call : *_calls) {
        // Start and end are matched separately because the revenue comes from single precision:
        // the digits printed after 0.012345 are left open.
        reported = reported || (call.starts_with("revenue AdMob Local House Ads 0.012345") &&
                                call.ends_with("EUR Interstitial " + IdOf(AdFormat::Interstitial)));
    }
    EXPECT_TRUE(reported) << ::testing::PrintToString(*_calls);
}

TEST_F(AdMobBridgeTest, FormatsWithoutAnIdAreNotConfiguredAndNeverLoaded) {
    Install(AdSettings());
    int bannerLoads = 0;
    // Built here with a banner id alone, so every other format stays without one.
    auto manager = Halvorin::AdMobAdsManager::Builder()
                       .SetBannerAdId(IdOf(AdFormat::Banner))
                       .SetAnalyticsManager(_analytics)
                       .SetBannerAdLoadedCallback([&bannerLoads] { ++bannerLoads; })
                       .Build();
    manager->Initialize(2, nullptr);
    RunFor(0.5);
    for (AdFormat format : {AdFormat::AppOpen, AdFormat::Interstitial,
                            AdFormat::RewardedInterstitial, AdFormat::Rewarded}) {
        SCOPED_TRACE(Halvorin::AdFormatName(format));
        auto show = manager->ShowFullScreenAd(format);
        // Done with no frame run since the request: the refusal is decided within the call.
        ASSERT_TRUE(show.IsDone());
        EXPECT_EQ(show.Result(), (AdShowResult{AdResult::NotConfigured, "No ads"}));
        RunFor(1.05);
        // An attempt to load would add a "load" step to this list.
        EXPECT_EQ(Steps(format), (Strings{"show_request", "show_result"})) << "never loaded";
    }
    // The banner does load, exactly once, which shows that the network was working and that the
    // other formats were refused for want of an id.
    EXPECT_TRUE(manager->IsBannerAdLoaded());
    EXPECT_EQ(bannerLoads, 1);
    EXPECT_FALSE(manager->IsRectAdLoaded());
}

// A show from the paused battle (time scale 0) ends, and so does the lock after it.
TEST_F(AdMobBridgeTest, AShowWhileTheGameIsPausedCompletes) {
    Install(AdSettings());
    auto manager = Builder().Build();
    manager->Initialize(2, nullptr);
    // Paused before the first frames run, so start, load, show and lock all have to pass without
    // world time, and the last check can compare that time with exactly 0.
    _world->time().timeScale = 0;
    RunFor(0.5);
    auto first = manager->ShowFullScreenAd(AdFormat::Rewarded);
    RunUntilDone(first, 5);
    EXPECT_EQ(first.Result(), (AdShowResult{AdResult::Completed, ""}));
    // The second show needs both the lock to have ended and another ad to have loaded.
    RunFor(1.2);
    auto second = manager->ShowFullScreenAd(AdFormat::Rewarded);
    RunUntilDone(second, 5);
    EXPECT_EQ(second.Result(), (AdShowResult{AdResult::Completed, ""})) << "reloaded, unlocked";
    EXPECT_EQ(_world->time().time, 0) << "the game stayed paused throughout";
}

TEST_F(AdMobBridgeTest, LoadsAnswerAsTheNetworkIsSetUp) {
    using Load = Settings::AdLoadAnswer;
    // The first failFirst loads fail, then answer applies; expected has one entry for each Load
    // call, in order.
    struct Case {
        std::string label;
        Load answer;
        int failFirst;
        std::vector<std::pair<bool, std::string>> expected;
    };
    // With failFirst 2 and Ok, loads one and two answer "No fill" and the third succeeds. An
    // answer with neither ad nor error counts as a failure with an empty message.
    const Case cases[] = {
        {"ok", Load::Ok, 0, {{true, ""}}},
        {"error", Load::Error, 0, {{false, "No fill"}, {false, "No fill"}}},
        {"neither ad nor error", Load::Empty, 0, {{false, ""}}},
        {"first two fail", Load::Ok, 2, {{false, "No fill"}, {false, "No fill"}, {true, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FreshAdCase();
        Settings settings = AdSettings();
        settings._ads.Unit(AdFormat::Interstitial)._loadAnswer = c.answer;
        settings._ads.Unit(AdFormat::Interstitial)._failFirst = c.failFirst;
        Install(settings);
        auto network = Halvorin::LocalServices::AdNetwork();
        auto adBridge = MakeBridge(network);
        RecordingListener listener;
        RunUntilDone(adBridge.Initialize(listener));
        Halvorin::Internal::AdMobInterstitialAdBridge bridge(IdOf(AdFormat::Interstitial), adBridge,
                                                             network);
        // One bridge serves all loads of a case, so a failed load must leave it able to load
        // again.
        for (const auto& expected : c.expected) {
            auto load = bridge.Load();
            RunUntilDone(load);
            EXPECT_EQ(load.Result(), expected);
            EXPECT_EQ(bridge.IsLoaded(), expected.first);
        }
    }
}

TEST_F(AdMobBridgeTest, AppOpenAdsLoadForTheScreensOrientation) {
    Install(AdSettings());
    auto network = Halvorin::LocalServices::AdNetwork();
    auto adBridge = MakeBridge(network);
    RecordingListener listener;
    RunUntilDone(adBridge.Initialize(listener));
    Halvorin::Internal::AdMobAppOpenAdBridge bridge(IdOf(AdFormat::AppOpen), adBridge, network);
    auto load = bridge.Load();
    RunUntilDone(load);
    EXPECT_TRUE(load.Result().first);
    const auto lines = Traced("ad");
    // operator[] on a const json needs the key to exist: each "ad" line must have a name, and &&
    // keeps the format lookup to the load lines.
    const auto request = std::find_if(lines.begin(), lines.end(), [](const nlohmann::json& l) {
        return l["name"] == "load" && l["format"] == "AppOpen";
    });
    // Must stop the test here, as the next line dereferences the iterator.
    ASSERT_NE(request, lines.end());
    EXPECT_EQ((*request)["orientation"], "portrait");
}

TEST_F(AdMobBridgeTest, ShowsAnswerAsTheNetworkIsSetUp) {
    struct Case {
        std::string label;
        bool canShow;
        Settings::AdShowAnswer answer;
        AdShowResult expected;
        std::string reported;
    };
    const Case cases[] = {
        {"shown", true, Settings::AdShowAnswer::Ok, {AdResult::Completed, ""}, "completed"},
        {"cannot be shown",
         false,
         Settings::AdShowAnswer::Ok,
         {AdResult::Failed, "Failed to show"},
         "failed message=Failed to show"},
        {"fails to present",
         true,
         Settings::AdShowAnswer::Error,
         {AdResult::Failed, "Internal error"},
         "failed message=Internal error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FreshAdCase();
        Settings settings = AdSettings();
        auto& unit = settings._ads.Unit(AdFormat::Interstitial);
        unit._canShow = c.canShow;
        unit._showAnswer = c.answer;
        // Set in every case but expected only where presenting fails; an ad that cannot be shown
        // answers with "Failed to show" instead.
        unit._showMessage = "Internal error";
        auto manager = Started(settings);
        auto show = manager->ShowFullScreenAd(AdFormat::Interstitial);
        RunUntilDone(show);
        EXPECT_EQ(show.Result(), c.expected);
        const Strings reports = ShowReports();
        ASSERT_FALSE(reports.empty()) << ::testing::PrintToString(*_calls);
        // Searched for, not compared, since the report may carry other fields around the result.
        EXPECT_NE(reports.back().find("ad_result=" + c.reported), std::string::npos)
            << reports.back();
    }
}

TEST_F(AdMobBridgeTest, ANetworkThatDoesNotStartLeavesEveryShowNotInitialized) {
    struct Case {
        std::string label;
        std::string applicationId;
        Settings::Answer answer;
        bool errorLogged;
    };
    // In the first case no answer ever comes, so the manager has to give up by itself and logs no
    // error about the id; in the second the missing id is logged.
    for (const Case& c : {Case{"never answers", "local-app~1", Settings::Answer::Never, false},
                          Case{"no application id", "", Settings::Answer::Ok, true}}) {
        SCOPED_TRACE(c.label);
        FreshAdCase();
        Settings settings = AdSettings();
        settings._ads._applicationId = c.applicationId;
        settings._ads._initialize._answer = c.answer;
        Install(settings);
        // Opened before the manager exists, so that it catches what is logged during the start,
        // and anew for each case.
        Engine::LogCapture log;
        auto manager = Builder().Build();
        std::vector<bool> answers;
        manager->Initialize(1, [&answers](bool ok) { answers.push_back(ok); });
        RunFor(3);
        // Exactly one answer, even though the run goes on for 3 s.
        EXPECT_EQ(answers, std::vector<bool>{false});
        auto show = manager->ShowFullScreenAd(AdFormat::Interstitial);
        ASSERT_TRUE(show.IsDone());
        EXPECT_EQ(show.Result(), (AdShowResult{AdResult::NotInitialized, "No ads"}));
        EXPECT_EQ(log.Contains("without an application id"), c.errorLogged);
    }
}

TEST_F(AdMobBridgeTest, BannerSizesComeInPixelsAndPositionsGoInDensityUnits) {
    struct Case {
        std::string label;
        bool adaptive;
        bool rect;
        int widthDp, heightDp;
    };
    // The adaptive width follows from the 1080 pixel screen: 1080 / 1.7778 is 607.5, cut to 607
    // units.
    const Case cases[] = {{"standard", false, false, 320, 50},
                          {"medium rectangle", false, true, 300, 250},
                          {"adaptive at full width", true, false, 607, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FreshAdCase();
        Install(AdSettings());
        auto network = Halvorin::LocalServices::AdNetwork();
        auto adBridge = MakeBridge(network);
        RecordingListener listener;
        RunUntilDone(adBridge.Initialize(listener));
        const AdFormat format = c.rect ? AdFormat::Rect : AdFormat::Banner;
        Halvorin::Internal::AdMobBannerAdBridge bridge(IdOf(format), c.adaptive, c.rect, adBridge,
                                                       network);
        std::vector<std::pair<bool, std::string>> results;
        bridge.Initialize([&results](bool loaded, const std::string& message) {
            results.emplace_back(loaded, message);
        });
        RunFor(0.5);
        ASSERT_EQ(results, (std::vector<std::pair<bool, std::string>>{{true, ""}}));
        // Pixels per density unit, about 1.78; a standard banner of 320 x 50 units is about 568.9
        // x 88.9 pixels.
        const float scale = 1920.0f / 1080.0f;
        EXPECT_FLOAT_EQ(bridge.Size().x, c.widthDp * scale);
        EXPECT_FLOAT_EQ(bridge.Size().y, c.heightDp * scale);
        Halvorin::LocalBannerView* view = bridge.View();
        ASSERT_NE(view, nullptr);
        // The position is that of the top edge: for 50 units, 1920 - 88.9 is about 1831.1.
        EXPECT_FLOAT_EQ(view->PixelPosition().y, 1920 - c.heightDp * scale) << "bottom edge";

        bridge.SetPosition(Engine::Vec2(100, 201));
        // 100 pixels are 56.25 units and 201 are 113.06. The fractions are cut, so the view lands
        // at about 99.6 and 200.9 pixels, slightly short of the position asked for.
        EXPECT_EQ(view->PixelPosition(), Engine::Vec2(56, 113) * scale) << "truncated to units";
        bridge.SetPosition(Halvorin::AdPosition::Top);
        EXPECT_EQ(view->PixelPosition().y, 0);
        // 7 stands for a position outside the enumeration, which must be refused and not mapped to
        // some edge.
        EXPECT_THROW(bridge.SetPosition(static_cast<Halvorin::AdPosition>(7)), std::out_of_range);
        bridge.SetVisible(false);
        EXPECT_FALSE(view->IsVisible());
    }
}

TEST_F(AdMobBridgeTest, BannerReloadsAndFailuresReachTheSlot) {
    Settings settings = AdSettings();
    auto& banner = settings._ads.Unit(AdFormat::Banner);
    banner._failFirst = 1;
    banner._loadMessage = "No fill";
    // With the first load failing and a reload each second, ads arrive at about 1 s and 2 s. The
    // run ends at 2.7 s, before a third, so two are announced.
    banner._reloadMs = 1000;
    Install(settings);
    int loads = 0;
    auto manager = Builder().SetBannerAdLoadedCallback([&loads] { ++loads; }).Build();
    // Asked for before there is a banner; the wish must survive the start and the failed first
    // load.
    manager->SetIsBannerAdVisible(true);
    manager->Initialize(2, nullptr);
    RunFor(0.5);
    EXPECT_FALSE(manager->IsBannerAdLoaded()) << "the first load failed";
    RunFor(2.2);
    EXPECT_TRUE(manager->IsBannerAdLoaded());
    EXPECT_EQ(loads, 2) << "each reload that brings an ad is announced";
    EXPECT_TRUE(manager->IsBannerAdVisible());
    EXPECT_FLOAT_EQ(manager->BannerAdSize().y, 50 * 1920.0f / 1080.0f);
}

}  // namespace
