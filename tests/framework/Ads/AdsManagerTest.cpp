/*
 * Runs the ads manager against fake ad units and a fake network on simulated time, and checks its
 * loading, showing, locking and reporting. A test usually builds a manager from a map of formats
 * to units, initializes it, lets time run so that the units load, then shows an ad and runs until
 * its task is done. Results are read from that task, from the units' own counters and from the
 * calls and log lines the fixture records. Time moves only when a test runs it, so what is checked
 * before the next run is what the manager answered at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Ads/AdsManagerExtension.h"
#include "framework/Ads/AdsTestSupport.h"
#include "framework/Ads/NullAdsManager.h"
#include "framework/Services/ServiceLocator.h"

namespace {

using Halvorin::AdFormat;
using Halvorin::AdResult;
using Halvorin::AdShowResult;
using Strings = std::vector<std::string>;

class AdsManagerTest : public AdsFixture {};

// Builds a unit that fails its first loads with the message and succeeds from then on. Attempts
// count from 1: with 7 failures, attempts 1 to 7 fail and attempt 8 loads. The lambda copies both
// values because it outlives this call.
std::shared_ptr<FakeAdUnit> FailingUnit(int failures, const std::string& message) {
    auto unit = std::make_shared<FakeAdUnit>();
    unit->loadAnswer = [failures, message](int attempt) {
        return std::pair<bool, std::string>(attempt > failures, attempt > failures ? "" : message);
    };
    return unit;
}

TEST_F(AdsManagerTest, FailedLoadsAreRetriedAfter2To64SecondsUntilOneLoads) {
    auto unit = FailingUnit(7, "No fill");
    auto manager = Manager({{AdFormat::Interstitial, unit}});
    manager->Initialize(1, nullptr);
    // The waits add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 seconds, so 400 leaves ample time
    // for a ninth load to show up if success did not end the retries.
    RunTo(400);

    ASSERT_EQ(unit->loadTimes.size(), 8u) << "seven failures, then the load that succeeds";
    // The wait doubles after each failure up to 64; the seventh would be 128 without that cap.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(unit->loadTimes[i + 1] - unit->loadTimes[i], expected[i], 0.06) << i;
    }
    EXPECT_TRUE(manager->IsAdLoaded(AdFormat::Interstitial));
    int failures = 0;
    for (const std::string& line : *_logLines)
        failures += line.find("Load: message=No fill") != std::string::npos;
    EXPECT_EQ(failures, 7) << "each failed load is logged with the network's message";
    EXPECT_TRUE(ShowReports().empty()) << "load failures never reach the caller";
}

TEST_F(AdsManagerTest, OneShowAtATimeAndNoneWithinASecondOfTheLast) {
    auto unit = std::make_shared<FakeAdUnit>();
    auto manager = Manager({{AdFormat::Interstitial, unit}});
    manager->Initialize(1, nullptr);
    RunFor(0.2);

    auto first = manager->ShowFullScreenAd(AdFormat::Interstitial);
    // Rewarded has no unit here, yet the answer is Capped and not NotConfigured: the lock is
    // checked before the format's unit is looked up.
    auto second = manager->ShowFullScreenAd(AdFormat::Rewarded);
    ASSERT_TRUE(second.IsDone()) << "a refusal answers at once";
    EXPECT_EQ(second.Result(), (AdShowResult{AdResult::Capped, "Capped"}));
    EXPECT_FALSE(first.IsDone());
    RunFor(0.1);
    EXPECT_TRUE(ShowReports().empty()) << "a refusal while an ad is up is not reported";

    RunUntilDone(first);
    EXPECT_EQ(first.Result().first, AdResult::Completed);
    const double closedAt = Now();
    // Half a second after the close no ad is up any more, but the lock still holds. Unlike the
    // refusal during the show, this one is reported.
    RunTo(closedAt + 0.5);
    auto third = manager->ShowFullScreenAd(AdFormat::Interstitial);
    ASSERT_TRUE(third.IsDone());
    EXPECT_EQ(third.Result(), (AdShowResult{AdResult::Capped, "Capped"}));
    // Three lines for three calls so far: two for the completed show and one for the refusal after
    // it. The second call left no trace.
    EXPECT_EQ(ShowReports(),
              (Strings{"event conv_interstitial_completed",
                       "event track_ad ad_format=interstitial ad_result=completed message=",
                       "event track_ad ad_format=interstitial ad_result=capped message=Capped"}));

    RunTo(closedAt + 1.05);
    EXPECT_FALSE(manager->IsAdLocked());
    auto fourth = manager->ShowFullScreenAd(AdFormat::Interstitial);
    RunUntilDone(fourth);
    EXPECT_EQ(fourth.Result().first, AdResult::Completed);
    // Four calls but two shows: the refused ones never reached the unit.
    EXPECT_EQ(unit->shows, 2);
}

// Music and sound go off for the show and come back as they were, the block dialog covers the
// game for it; both however the show ends.
TEST_F(AdsManagerTest, AudioAndTheBlockDialogComeBackHoweverTheShowEnds) {
    // One way for a show to end. An empty reports list doubles as the mark of the case that
    // throws, and the check on IsFaulted relies on that.
    struct Case {
        std::string label;
        std::function<Engine::Task<AdShowResult>()> show;
        Strings reports;  // none for an error
    };
    const Case cases[] = {
        {"completed",
         [] {
             // The delay is passed as a parameter, not captured. A coroutine copies its parameters
             // into its own frame, while captures stay in the lambda object, which is a temporary
             // here and is gone before the task resumes.
             return [](double s) -> Engine::Task<AdShowResult> {
                 co_await Engine::Delay(s);
                 co_return AdShowResult{AdResult::Completed, ""};
             }(0.5);
         },
         {"event conv_interstitial_completed",
          "event track_ad ad_format=interstitial ad_result=completed message="}},
        {"failed to present",
         [] {
             return [](double s) -> Engine::Task<AdShowResult> {
                 co_await Engine::Delay(s);
                 co_return AdShowResult{AdResult::Failed, "Internal error"};
             }(0.5);
         },
         {"event track_ad ad_format=interstitial ad_result=failed message=Internal error"}},
        {"error",
         [] {
             return [](double s) -> Engine::Task<AdShowResult> {
                 co_await Engine::Delay(s);
                 // Thrown after a suspension, so the error ends up in the task and has to travel
                 // through the manager's own awaiting code, which must still restore the audio and
                 // remove the dialog.
                 throw std::runtime_error("the network crashed");
             }(0.5);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The framework has already called SetUp once and calls TearDown after the body, so
        // tearing down first keeps the two paired. A fresh fixture also keeps the last case's
        // reports out of the exact comparison below.
        TearDown();
        SetUp();
        auto unit = std::make_shared<FakeAdUnit>();
        unit->show = c.show;
        auto manager = Manager({{AdFormat::Interstitial, unit}});
        manager->Initialize(1, nullptr);
        // Music on and sound off: with different settings, a manager that simply switched both
        // back on would fail.
        _audio->SetIsMusicEnabled(true);
        _audio->SetIsSoundEnabled(false);
        RunFor(0.2);

        auto show = manager->ShowFullScreenAd(AdFormat::Interstitial);
        // The show takes 0.5 seconds, so 0.2 lands in the middle of it.
        RunFor(0.2);
        EXPECT_FALSE(_audio->IsMusicEnabled());
        EXPECT_FALSE(_audio->IsSoundEnabled());
        EXPECT_EQ(CountObjects("BlockDialog"), 1);
        EXPECT_TRUE(manager->IsDisplayingAd());

        RunUntilDone(show);
        RunFor(0.1);
        EXPECT_TRUE(_audio->IsMusicEnabled());
        EXPECT_FALSE(_audio->IsSoundEnabled());
        EXPECT_EQ(CountObjects("BlockDialog"), 0);
        EXPECT_FALSE(manager->IsDisplayingAd());
        EXPECT_TRUE(manager->IsAdLocked()) << "the lock outlasts the show by a second";
        EXPECT_EQ(show.IsFaulted(), c.reports.empty()) << "an error reaches the caller";
        EXPECT_EQ(ShowReports(), c.reports);
        // Together with the 0.1 above, this is 1.1 seconds after the end, just past the one-second
        // lock.
        RunFor(1);
        EXPECT_FALSE(manager->IsAdLocked());
    }
}

TEST_F(AdsManagerTest, CompletedShowsLogTheirFormatsCompletionEventBeforeTrackAd) {
    // Both names are spelt out because one does not follow from the other: the completion event
    // says interstitial_rewarded where track_ad says rewarded_interstitial.
    struct Case {
        AdFormat format;
        std::string completion;
        std::string name;
    };
    const Case cases[] = {
        {AdFormat::AppOpen, "conv_app_open_completed", "app_open"},
        {AdFormat::Interstitial, "conv_interstitial_completed", "interstitial"},
        {AdFormat::RewardedInterstitial, "conv_interstitial_rewarded_completed",
         "rewarded_interstitial"},
        {AdFormat::Rewarded, "conv_rewarded_completed", "rewarded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto manager = Manager({{c.format, std::make_shared<FakeAdUnit>()}});
        manager->Initialize(1, nullptr);
        RunFor(0.2);
        auto show = manager->ShowFullScreenAd(c.format);
        RunUntilDone(show);
        EXPECT_EQ(ShowReports(),
                  (Strings{"event " + c.completion, "event track_ad ad_format=" + c.name +
                                                        " ad_result=completed message="}));
    }
}

TEST_F(AdsManagerTest, FormatWithoutAnAdUnitIsNotConfiguredAndNeverLoaded) {
    auto interstitial = std::make_shared<FakeAdUnit>();
    auto manager = Manager({{AdFormat::Interstitial, interstitial}});
    manager->Initialize(1, nullptr);
    RunFor(0.5);
    auto show = Halvorin::AdsManagerExtension::ShowRewardedAd(*manager);
    ASSERT_TRUE(show.IsDone());
    EXPECT_EQ(show.Result(), (AdShowResult{AdResult::NotConfigured, "No ads"}));
    // Ten seconds would be long enough for the first retries, after 2 and 4 more seconds, if the
    // refused show had started a loading run.
    RunFor(10);
    EXPECT_FALSE(manager->IsAdLoaded(AdFormat::Rewarded));
    EXPECT_TRUE(manager->IsAdLoaded(AdFormat::Interstitial));
    EXPECT_EQ(interstitial->loadTimes.size(), 1u) << "a refused show reloads nothing else";
    EXPECT_EQ(ShowReports(),
              Strings{"event track_ad ad_format=rewarded ad_result=not_configured message=No ads"});
}

TEST_F(AdsManagerTest, NullManagerAnswersNotConfiguredForEveryFormatAndStartsAtOnce) {
    Halvorin::NullAdsManager manager(_analytics, _audio);
    // Starts out false, so finding it true proves that the callback ran.
    bool answer = false;
    auto init = manager.Initialize(1, [&answer](bool ok) { answer = ok; });
    EXPECT_TRUE(init.IsDone());
    RunFor(0.1);
    EXPECT_TRUE(answer);
    for (AdFormat format : {AdFormat::AppOpen, AdFormat::Interstitial,
                            AdFormat::RewardedInterstitial, AdFormat::Rewarded}) {
        auto show = manager.ShowFullScreenAd(format);
        ASSERT_TRUE(show.IsDone());
        EXPECT_EQ(show.Result(), (AdShowResult{AdResult::NotConfigured, "No ads"}));
        EXPECT_FALSE(manager.IsAdLoaded(format));
        // Without this wait the next format would be answered Capped instead of NotConfigured.
        RunFor(1.05);  // even a refused show holds the lock
    }
    EXPECT_FALSE(manager.IsBannerAdLoaded());
    EXPECT_FALSE(manager.IsRectAdLoaded());
    EXPECT_EQ(manager.RectAdSize(), Engine::Vec2());
}

// A show before the network is ready answers NotInitialized and starts a loading run whose first
// attempt fails at once; the ad's own start then joins that run, so the first real load is the
// run's second attempt, two seconds after the show.
TEST_F(AdsManagerTest, ShowBeforeTheNetworkStartsJoinsItsLoadingRunToTheStart) {
    auto unit = std::make_shared<FakeAdUnit>();
    // The network answers one second in, well after the show at about 0.1.
    auto manager = Manager({{AdFormat::Interstitial, unit}}, 1.0);
    auto init = manager->Initialize(5, nullptr);
    RunFor(0.1);
    const double shownAt = Now();
    auto show = manager->ShowFullScreenAd(AdFormat::Interstitial);
    ASSERT_TRUE(show.IsDone());
    EXPECT_EQ(show.Result(), (AdShowResult{AdResult::NotInitialized, "No ads"}));
    EXPECT_EQ(ShowReports(), Strings{"event track_ad ad_format=interstitial "
                                     "ad_result=not_initialized message=No ads"});

    // By now the network has been up for half a second: the unit is initialized but has not been
    // asked to load.
    RunTo(1.5);
    EXPECT_EQ(unit->initializes, 1);
    EXPECT_TRUE(unit->loadTimes.empty()) << "the start joined the run instead of loading now";
    RunTo(shownAt + 2.5);
    // One entry, not two: the run's first attempt failed before it reached the unit.
    ASSERT_EQ(unit->loadTimes.size(), 1u);
    EXPECT_NEAR(unit->loadTimes[0], shownAt + 2, 0.06);
    EXPECT_TRUE(manager->IsAdLoaded(AdFormat::Interstitial));
}

TEST_F(AdsManagerTest, InitializeCallsItsCallbackOnceWithTheFirstAnswer) {
    struct Case {
        double networkAnswersAt;  // < 0: never
        float timeOut;
        bool expected;
    };
    // The network answers in time, then after the two-second limit, then never. In the second case
    // the limit gives false, and the answer at 3 seconds must not call back again, though it still
    // initializes the unit.
    for (const Case& c : {Case{0.5, 2, true}, Case{3, 2, false}, Case{-1, 2, false}}) {
        SCOPED_TRACE(c.networkAnswersAt);
        TearDown();
        SetUp();
        auto unit = std::make_shared<FakeAdUnit>();
        auto manager = Manager({{AdFormat::Rewarded, unit}}, c.networkAnswersAt);
        std::vector<bool> answers;
        int secondCalls = 0;
        auto init = manager->Initialize(c.timeOut, [&answers](bool ok) { answers.push_back(ok); });
        // A second call while the first is under way starts nothing new, and its callback stays
        // silent even when the network answers at 0.5.
        auto again = manager->Initialize(9, [&secondCalls](bool) { ++secondCalls; });
        EXPECT_TRUE(init.IsDone()) << "the audio manager is ready at once, so is the start";
        EXPECT_TRUE(again.IsDone());
        // Past both the limit and the latest network answer, so a surplus callback would have been
        // recorded by now.
        RunTo(5);
        EXPECT_EQ(answers, std::vector<bool>{c.expected});
        EXPECT_EQ(secondCalls, 0);
        EXPECT_EQ(unit->initializes, c.networkAnswersAt >= 0 ? 1 : 0)
            << "the ads start when the network does, late or not";
    }
}

TEST_F(AdsManagerTest, RevenueGoesToTheAnalyticsManagerUnchanged) {
    FakeAdBridge* bridge = nullptr;
    // The last argument hands back the fake bridge, through which the test plays the network's
    // part.
    auto manager = Manager({}, 0, &bridge);
    manager->Initialize(1, nullptr);
    RunFor(0.1);
    // The listener is in place once the manager has started. The assertion ends the test here if
    // it is not, before the pointer is used.
    ASSERT_NE(bridge->_listener, nullptr);
    bridge->_listener->OnAdPaid(Halvorin::AdNetwork::AdMob, "house", 0.25, "EUR",
                                AdFormat::Rewarded, "unit-7");
    // Network, source, amount, currency, format and unit arrive in the order they were given, with
    // 0.25 EUR neither converted nor rounded.
    EXPECT_EQ(_calls->back(), "revenue AdMob house 0.25 EUR Rewarded unit-7");
    manager->OpenInspector();
    EXPECT_EQ(bridge->_inspectorOpened, 1);
}

TEST_F(AdsManagerTest, BannerFormatsAreNoFullScreenAds) {
    auto manager = Manager({});
    EXPECT_THROW(manager->IsAdLoaded(AdFormat::Banner), std::out_of_range);
    // IsAdLoaded throws straight away, but the show hands back a finished task, and the error
    // appears only when its result is read.
    auto show = manager->ShowFullScreenAd(AdFormat::Rect);
    ASSERT_TRUE(show.IsDone());
    EXPECT_THROW(show.Result(), std::out_of_range);
    EXPECT_FALSE(manager->IsAdLocked()) << "misuse takes no lock";
}

TEST_F(AdsManagerTest, IsFoundAsHalvorinIAdsManager) {
    Halvorin::ServiceLocator locator;
    auto manager = std::make_shared<Halvorin::NullAdsManager>(_analytics, _audio);
    locator.Provide(manager);
    // Provided as the concrete class but found by its interface, and it must be the very same
    // object.
    EXPECT_EQ(locator.Resolve<Halvorin::IAdsManager>().get(), manager.get());
    // The service name joins namespace and type with a dot, not with the :: of C++.
    EXPECT_EQ(locator.GetServiceName(Halvorin::Type::Of<Halvorin::IAdsManager>()),
              "Halvorin.IAdsManager");
}

}  // namespace
