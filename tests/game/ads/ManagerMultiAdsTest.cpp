/*
 * Drives ManagerMultiAds, the policy that decides when ads run, over the local ad network or a
 * scripted one, and checks what comes of each request: its answer, the tracked events and the
 * music. A test sets the remote values and the current level, calls Policy() to build a started
 * policy, makes a request and runs frames until its task is done. Shows share one lock that
 * outlives a show by a second, so requests meant to succeed in a row are spaced out. Two tests
 * build the policy by hand instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridges/AdNetworkFixture.h"
#include "bridges/firebase/FirebaseAnalyticsManager.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/store/PrefStore.h"
#include "framework/Services/ObserverHandle.h"
#include "game/GameTestSupport.h"
#include "game/ads/ManagerMultiAds.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/core/GameComponents.h"
#include "game/progress/ManagerData.h"
#include "game/tracking/FirebaseAnalytics.h"
#include "game/tracking/ManagerConversion.h"

using namespace App;
using Halvorin::AdResult;
using Halvorin::AdShowResult;
using Strings = std::vector<std::string>;
using ::testing::ElementsAre;

namespace {

// Remote values the test sets; a key it does not hold raises, as a missing default does.
class Remote final : public Halvorin::IRemoteConfigManager {
public:
    // No "ads_setting" here: without a test adding it, reading that key raises.
    std::map<std::string, std::string> values = {{"gift_config_v2", "{}"},
                                                 {"reward_interstitial_data", "{}"}};
    Engine::Task<void> Initialize(float) override { return Engine::CompletedTask(); }
    bool GetBool(const std::string& key) override { throw Missing(key); }
    std::int64_t GetLong(const std::string& key) override { throw Missing(key); }
    double GetDouble(const std::string& key) override { throw Missing(key); }
    std::string GetString(const std::string& key) override {
        const auto found = values.find(key);
        if (found == values.end()) throw Missing(key);
        return found->second;
    }

private:
    // Returns the exception instead of throwing it, so each getter ends in a throw the compiler
    // can see and needs no dummy return.
    static std::invalid_argument Missing(const std::string& key) {
        return std::invalid_argument("no value for " + key);
    }
};

// An ads manager whose banner never changes its mind and whose shows the test writes.
class ScriptedAdsManager final : public Halvorin::IAdsManager {
public:
    // Must be set before a full-screen show is asked for: calling an empty std::function throws
    // std::bad_function_call instead.
    std::function<Engine::Task<AdShowResult>()> show;
    int bannerRequests = 0;

    bool IsBannerAdLoaded() const override { return false; }
    bool IsBannerAdVisible() const override { return false; }
    // Counts the request and changes nothing, so IsBannerAdVisible stays false and a caller
    // waiting for it to turn true needs its own limit.
    void SetIsBannerAdVisible(bool) override { ++bannerRequests; }
    Halvorin::AdPosition BannerAdRelativePosition() const override {
        return Halvorin::AdPosition::Bottom;
    }
    void SetBannerAdRelativePosition(Halvorin::AdPosition) override {}
    Engine::Vec2 BannerAdPosition() const override { return {}; }
    void SetBannerAdPosition(Engine::Vec2) override {}
    Engine::Vec2 BannerAdAnchor() const override { return {}; }
    void SetBannerAdAnchor(Engine::Vec2) override {}
    Engine::Vec2 BannerAdSize() const override { return {}; }
    bool IsRectAdLoaded() const override { return false; }
    bool IsRectAdVisible() const override { return false; }
    void SetIsRectAdVisible(bool) override {}
    Engine::Vec2 RectAdPosition() const override { return {}; }
    void SetRectAdPosition(Engine::Vec2) override {}
    Engine::Vec2 RectAdAnchor() const override { return {}; }
    void SetRectAdAnchor(Engine::Vec2) override {}
    Engine::Vec2 RectAdSize() const override { return {}; }
    Engine::Task<void> Initialize(float, std::function<void(bool)>) override {
        return Engine::CompletedTask();
    }
    Engine::Task<void> OpenInspector() override { return Engine::CompletedTask(); }
    bool IsAdLoaded(Halvorin::AdFormat) const override { return true; }
    Engine::Task<AdShowResult> ShowFullScreenAd(Halvorin::AdFormat) override { return show(); }
};

}  // namespace

// A specialization has to stand in a namespace enclosing Halvorin, so the unnamed namespace closes
// above and opens again below. It must also come before the first code that uses
// Implements<Remote>, which would otherwise take the primary template.
template <>
struct Halvorin::Implements<Remote> : Interfaces<Halvorin::IRemoteConfigManager> {};

namespace {

// The local ad network with every format loading in 100 ms and showing for a second, the
// game's persistent managers (current level, music), the game's event tracking over the local
// Firebase stand-in, and a policy over all of it.
class MultiAdsTest : public AdNetworkFixture {
protected:
    void SetUp() override {
        AdNetworkFixture::SetUp();
        RegisterGameComponents();
        GameTest::UseSourceResources();
        Engine::PrefStore::SetCurrent(nullptr);
        // In place before the managers exist, so whatever they play is recorded and MusicStarts
        // can count it.
        Engine::Audio::SetBackend(std::make_unique<Engine::SilentAudio>());
        Halvorin::ServiceLocator::Instance().Provide(remote);
        Engine::Instantiate("Prefabs/Managers");
        Frame();
        data = ManagerData::Instance();
        audio = ManagerAudio::Instance();
        ASSERT_NE(data, nullptr);
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override {
        // The policy is released before the base fixture tears down the network under it, and the
        // audio backend is removed last.
        policy.reset();
        AdNetworkFixture::TearDown();
        Engine::Audio::SetBackend(nullptr);
    }

    // For each case of a table: the previous case's policy gone before its trace is cleared.
    void FreshPolicyCase() {
        policy.reset();
        FreshAdCase();
    }
    // A fresh policy over the network these settings describe, started, its ads loaded.
    ManagerMultiAds& Policy(const Settings& settings) {
        // The old policy goes before Install replaces the services it was built on.
        policy.reset();
        Install(settings);
        auto firebase = Halvorin::FirebaseAnalyticsManager::Builder().Build();
        firebase->Initialize(1).Forget();
        Halvorin::ServiceLocator::Instance().Provide(std::make_shared<FirebaseAnalytics>(firebase));
        // Static data that outlives a policy: without the reset the second watched ad of a table
        // would not track as "conversion_watched_ad_1_times" again.
        ManagerConversion::Data = {};
        policy = std::make_shared<ManagerMultiAds>(_analytics, remote);
        policy->Initialize().Forget();
        RunFor(0.5);
        return *policy;
    }
    ManagerMultiAds& Policy() { return Policy(AdSettings()); }

    // Runs frames until the task is done, then reads Result(), which rethrows if the task ended in
    // an exception.
    template <class T>
    T Await(const Engine::Task<T>& task) {
        RunUntilDone(task);
        return task.Result();
    }
    void Await(const Engine::Task<void>& task) { RunUntilDone(task); }

    // The game's events so far: "category level format result" for ad watches, else the name.
    Strings Tracked() {
        Frame();
        Strings out;
        for (const auto& line : Traced("analytics")) {
            if (line.value("backend", "") != "firebase") continue;
            const auto& p = line["params"];
            if (line["name"] == "track_watch") {
                out.push_back(p["category"].get<std::string>() + " " +
                              std::to_string(p["level"].get<int>()) + " " +
                              p["ad_format"].get<std::string>() + " " +
                              p["ad_result"].get<std::string>());
            } else {
                out.push_back(line["name"]);
            }
        }
        return out;
    }

    Engine::AudioSource& Music() { return *audio->_music.Get(); }
    // How often the music track was started: a restart would count again.
    int MusicStarts() const {
        int n = 0;
        // Counts over the whole test, so a table case compares with the count taken at its own
        // start.
        for (const auto& p : Engine::Audio::Recorder()->played())
            n += p.clip == "Audio/Music/home";
        return n;
    }

    std::shared_ptr<Remote> remote = std::make_shared<Remote>();
    std::shared_ptr<ManagerMultiAds> policy;
    ManagerData* data = nullptr;
    ManagerAudio* audio = nullptr;
};

}  // namespace

TEST_F(MultiAdsTest, AdsSettingDecidesTheInterstitialsOfLevelStartsAndEndsAtEveryRequest) {
    struct Case {
        const char* what;
        const char* setting;  // null: the remote configuration has no "ads_setting"
        Strings shown;        // "start 4": an interstitial when level 4 starts
        bool error;
    };
    // What any unusable setting comes down to: no interstitial at starts, and one at the ends of
    // levels 4 and 5 of the five played.
    const Strings fallback = {"end 4", "end 5"};
    const std::vector<Case> cases = {
        {"start only", R"({"interstitial_start_game": true})", {"start 4", "start 5"}, false},
        {"end, and level 2's end",
         R"({"interstitial_end_game": true, "interstitial_end_game_level_2": true})",
         {"end 2", "end 4", "end 5"},
         false},
        {"not JSON", "{interstitial_start_game: true", fallback, true},
        {"no key", nullptr, fallback, true},
        {"null", "null", fallback, true},
        {"a member that is no bool", R"({"interstitial_start_game": "yes"})", fallback, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshPolicyCase();
        // The remote object outlives each case, so the last case's setting is removed; the "no
        // key" case then leaves it absent, which differs from the text "null".
        remote->values.erase("ads_setting");
        if (c.setting) remote->values["ads_setting"] = c.setting;
        ManagerMultiAds& ads = Policy();
        // Begun after the policy has started, so only the requests' messages are counted.
        Engine::LogCapture log;
        for (int level = 1; level <= 5; ++level) {
            // The policy reads the level from ManagerData when asked; it also ends up in the
            // tracked events.
            data->_currentLevel = level;
            Await(ads.ShowInterstitialStartGame());
            RunFor(1.2);  // the lock's second, and the next ad loads
            Await(ads.ShowInterstitialEndGame(Track::Category::dialog_level_fail));
            RunFor(1.2);
        }
        Strings shown;
        int done = 0;
        for (const std::string& t : Tracked()) {
            // One character after the first space: "scene_playing 4 interstitial watch_start"
            // gives "4". This holds while levels have one digit and categories no space.
            const std::string level = t.substr(t.find(' ') + 1, 1);
            if (t.ends_with("interstitial watch_start")) {
                shown.push_back((t.starts_with("scene_playing") ? "start " : "end ") + level);
            }
            done += t.ends_with("interstitial watch_done");
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(done, int(c.shown.size())) << "every interstitial shown ran to its close";
        // Five levels with two requests each make 10: the setting is read anew each time, and a
        // bad one is reported even where no interstitial is due.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.error ? 10 : 0) << "once per request";
        for (const auto& line : log.Lines()) {
            if (line.level != Engine::LogLevel::Error) continue;
            EXPECT_THAT(line.message, ::testing::StartsWith("Error: remote \"ads_setting\""));
        }
    }
}

TEST_F(MultiAdsTest, RewardedShowsAnswerWhetherTheRewardWasEarnedAndHoldTheMusicAsItWas) {
    using Track::Category;
    enum class Show { Video, RewardedInterstitial };
    struct Case {
        const char* what;
        Show show;
        Settings::AdRewardWhen reward;
        bool loaded;
        bool musicOn;
        bool earned;
        Strings tracked;
    };
    // In this table watch_start marks the request and is tracked even with no ad loaded;
    // watch_show and watch_done appear only once the reward is earned, and the conversion events
    // only for the video.
    const std::vector<Case> cases = {
        {"watched to the end",
         Show::Video,
         Settings::AdRewardWhen::BeforeClose,
         true,
         true,
         true,
         {"dialog_shop_coins 3 rewarded watch_start", "conversion_watched_ad",
          "conversion_watched_ad_1_times", "dialog_shop_coins 3 rewarded watch_show",
          "dialog_shop_coins 3 rewarded watch_done"}},
        {"closed early",
         Show::Video,
         Settings::AdRewardWhen::Never,
         true,
         true,
         false,
         {"dialog_shop_coins 3 rewarded watch_start"}},
        {"no ad loaded",
         Show::Video,
         Settings::AdRewardWhen::BeforeClose,
         false,
         true,
         false,
         {"dialog_shop_coins 3 rewarded watch_start"}},
        {"with the music off",
         Show::Video,
         Settings::AdRewardWhen::BeforeClose,
         true,
         false,
         true,
         {"dialog_shop_coins 3 rewarded watch_start", "conversion_watched_ad",
          "conversion_watched_ad_1_times", "dialog_shop_coins 3 rewarded watch_show",
          "dialog_shop_coins 3 rewarded watch_done"}},
        {"rewarded interstitial",
         Show::RewardedInterstitial,
         Settings::AdRewardWhen::BeforeClose,
         true,
         true,
         true,
         {"dialog_intro_screen 3 rewarded_interstitial watch_start",
          "dialog_intro_screen 3 rewarded_interstitial watch_show",
          "dialog_intro_screen 3 rewarded_interstitial watch_done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshPolicyCase();
        Settings settings = AdSettings();
        // Set on the Rewarded unit for both kinds of show, because a rewarded interstitial is
        // expected to play through that unit too; the last check of the loop holds it to that.
        settings._ads.Unit(AdFormat::Rewarded)._rewardWhen = c.reward;
        if (!c.loaded)
            settings._ads.Unit(AdFormat::Rewarded)._loadAnswer = Settings::AdLoadAnswer::Error;
        ManagerMultiAds& ads = Policy(settings);
        data->_currentLevel = 3;
        // Without a clip nothing plays, so the off case begins silent and must stay so after the
        // ad.
        audio->PlayMusic(c.musicOn ? audio->_home : nullptr);
        const int starts = MusicStarts();
        const auto show = c.show == Show::Video
                              ? ads.ShowRewardedVideoAd(Category::dialog_shop_coins)
                              : ads.ShowRewardedInterstitial(Category::dialog_intro_screen);
        // Half a second is the middle of the one-second show. With no ad loaded there is none to
        // be up, so the check is left out.
        if (c.loaded) {
            RunFor(0.5);
            EXPECT_FALSE(Music().isPlaying()) << "no music while the ad is up";
        }
        EXPECT_EQ(Await(show), c.earned);
        EXPECT_EQ(Music().isPlaying(), c.musicOn) << "the music as it was before the ad";
        EXPECT_EQ(MusicStarts(), starts) << "carried on, not restarted nor started";
        EXPECT_EQ(Tracked(), c.tracked);
        EXPECT_EQ(Steps(AdFormat::RewardedInterstitial), Strings({"load", "load_result"}))
            << "the rewarded-interstitial unit is loaded but never shown";
    }
}

TEST_F(MultiAdsTest, TwoRewardTapsAtOnceGiveOneShowAndTheSecondAnswersFalseAtOnce) {
    ManagerMultiAds& ads = Policy();
    data->_currentLevel = 2;
    audio->PlayMusic(audio->_home);
    const auto first = ads.ShowRewardedVideoAd(Track::Category::dialog_lucky_wheel);
    const auto second = ads.ShowRewardedVideoAd(Track::Category::dialog_daily_gift);
    // Done without a frame in between: the refusal neither queues nor waits for the first show.
    ASSERT_TRUE(second.IsDone());
    EXPECT_FALSE(second.Result());
    RunFor(0.5);
    EXPECT_FALSE(Music().isPlaying()) << "the refused tap did not bring the music back";
    EXPECT_TRUE(Await(first));
    EXPECT_TRUE(Music().isPlaying());

    // Within the second the lock outlives the show, a request is refused at once too, and the
    // music plays on untouched.
    const auto third = ads.ShowRewardedVideoAd(Track::Category::dialog_hourly_gift);
    ASSERT_TRUE(third.IsDone());
    EXPECT_FALSE(third.Result());
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(MusicStarts(), 1);

    int shows = 0;
    for (const std::string& step : Steps(AdFormat::Rewarded))
        shows += step == "show";
    EXPECT_EQ(shows, 1);
    // The second watch_start precedes the first show's reward events, since that tap came while
    // the ad was up; both refused taps leave only their watch_start.
    EXPECT_THAT(Tracked(), ElementsAre("dialog_lucky_wheel 2 rewarded watch_start",
                                       "dialog_daily_gift 2 rewarded watch_start",
                                       "conversion_watched_ad", "conversion_watched_ad_1_times",
                                       "dialog_lucky_wheel 2 rewarded watch_show",
                                       "dialog_lucky_wheel 2 rewarded watch_done",
                                       "dialog_hourly_gift 2 rewarded watch_start"));
}

TEST_F(MultiAdsTest, AShowThatRaisesGivesTheMusicBackAndPassesTheErrorOn) {
    // Done by hand, as Policy() would build over the local network; here the policy gets the
    // scripted manager and the event tracking is set up the same way.
    Install(AdSettings());
    auto firebase = Halvorin::FirebaseAnalyticsManager::Builder().Build();
    firebase->Initialize(1).Forget();
    Halvorin::ServiceLocator::Instance().Provide(std::make_shared<FirebaseAnalytics>(firebase));
    auto scripted = std::make_shared<ScriptedAdsManager>();
    // A coroutine, so the throw after half a second is held in the task and surfaces where the
    // task's result is read, not inside a frame.
    scripted->show = []() -> Engine::Task<AdShowResult> {
        co_await Engine::Delay(0.5);
        throw std::runtime_error("the network fell over");
    };
    ManagerMultiAds ads(scripted, remote);
    audio->PlayMusic(audio->_home);
    const auto show = ads.ShowRewardedVideoAd(Track::Category::scene_menu);
    EXPECT_FALSE(Music().isPlaying());
    RunUntilDone(show);
    EXPECT_THROW(show.Result(), std::runtime_error);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(MusicStarts(), 1);
    // Level 1 is the value ManagerData starts with here. The show raised, so nothing follows the
    // request.
    EXPECT_THAT(Tracked(), ElementsAre("scene_menu 1 rewarded watch_start"));
}

TEST_F(MultiAdsTest, TheBannerSwitchIsOnOrOffWhateverCameBeforeAndTellsObserversOfLoads) {
    Install(AdSettings());
    // Built without Policy(), which initializes at once: the observer must be attached before
    // Initialize to see the first load.
    auto ads = std::make_shared<ManagerMultiAds>(_analytics, remote);
    int loads = 0;
    Halvorin::ObserverHandle handle;
    handle.AddObserver<AdObserver>(*ads, {.OnBannerAdLoaded = [&loads] { ++loads; }});
    ads->Initialize().Forget();
    RunFor(0.5);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(ads->IsBannerAdLoaded());
    EXPECT_GT(ads->BannerAdSize().y, 0);
    // Repeated hides must not add up: a single show afterwards has to be enough, and the same the
    // other way round.
    for (int i = 0; i < 3; ++i)
        ads->HideBannerAd();
    EXPECT_FALSE(ads->IsBannerAdVisible());
    ads->ShowBannerAd();
    EXPECT_TRUE(ads->IsBannerAdVisible()) << "after three hides";
    for (int i = 0; i < 3; ++i)
        ads->ShowBannerAd();
    ads->HideBannerAd();
    EXPECT_FALSE(ads->IsBannerAdVisible()) << "after three more shows";
    handle.Dispose();

    // An ads manager whose banner never turns visible stops the switch after a bounded number
    // of requests, with one error.
    auto stuck = std::make_shared<ScriptedAdsManager>();
    ManagerMultiAds overStuck(stuck, remote);
    Engine::LogCapture log;
    // One call keeps asking, as the banner never reports itself visible, and gives up at
    // kMaxBannerRequests.
    overStuck.ShowBannerAd();
    EXPECT_EQ(stuck->bannerRequests, ManagerMultiAds::kMaxBannerRequests);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(MultiAdsTest, WithoutAnApplicationIdAdsAreOffAndEveryRequestStillEnds) {
    Settings settings = AdSettings();
    settings._ads._applicationId.clear();
    // Started before the policy, unlike in the level table, because the message about ads being
    // off comes while it starts.
    Engine::LogCapture log;
    ManagerMultiAds& ads = Policy(settings);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains("applicationId"));
    EXPECT_FALSE(Await(ads.ShowRewardedVideoAd(Track::Category::scene_menu)));
    // Past level 3, where the table above expects end interstitials without a setting. The task
    // has no value, so the check is that it finishes.
    data->_currentLevel = 7;
    Await(ads.ShowInterstitialEndGame(Track::Category::scene_win_lose));
}
