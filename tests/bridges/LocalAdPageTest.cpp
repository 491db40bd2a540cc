/*
 * Shows ads as pages and strips in a world drawn by a window and checks what the player sees and
 * can do. Ads load and play on the world's clock, so the tests run frames to let a countdown pass,
 * then tap or close the page and read the result of the show. Taps and rectangles share screen
 * pixels with y pointing up, which is why a measured centre can be tapped directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bridges/AdNetworkFixture.h"
#include "bridges/local/LocalAdPage.h"
#include "bridges/local/LocalBannerStrip.h"
#include "engine/ui/RectTransform.h"

namespace {

using Halvorin::AdResult;
using Halvorin::AdShowResult;
using Halvorin::LocalAdPage;

// In a window a shown ad is a page of ours that the player closes.
class LocalAdPageTest : public AdNetworkFixture {
protected:
    // The base set-up configures a headless run and creates the world. AsWindow overrides the
    // first and uses the second, so it has to come after.
    void SetUp() override {
        AdNetworkFixture::SetUp();
        AsWindow();
    }

    LocalAdPage* Page() const { return _world->FindObjectOfType<LocalAdPage>(); }
    static Engine::Vec2 CentreOf(const Engine::Component* component) {
        const Engine::Rect r =
            component->gameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Looks at the whole chain of parents, so a button under a hidden parent does not count as
    // shown.
    static bool Shown(const Engine::Component* component) {
        return component != nullptr && component->gameObject().activeInHierarchy();
    }
};

TEST_F(LocalAdPageTest, AnInterstitialCanBeClosedOnceItsCountdownHasRunOut) {
    Settings settings = AdSettings();
    settings._ads.Unit(AdFormat::Interstitial)._durationMs = 2000;
    auto manager = Started(settings);
    auto show = manager->ShowFullScreenAd(AdFormat::Interstitial);
    RunFor(0.1);

    LocalAdPage* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_badge->text(), "Ad");
    EXPECT_EQ(page->_headline->text(), "VELMORA");
    EXPECT_EQ(page->_countdown->text(), "2");
    EXPECT_FALSE(Shown(page->_closeButton.Get()));
    EXPECT_FALSE(Shown(page->_rewardStatus.Get())) << "an interstitial promises no reward";
    // The centre is measured while the button is hidden. A tap there must do nothing now, and the
    // same point closes the page later.
    const Engine::Vec2 close = CentreOf(page->_closeButton.Get());
    Tap(close);
    EXPECT_FALSE(show.IsDone());

    // Together with the frames already run this passes the 2000 ms duration, so the countdown has
    // ended, but the page stays up.
    RunFor(2);
    ASSERT_EQ(Page(), page);
    EXPECT_TRUE(page->IsWatched());
    EXPECT_TRUE(Shown(page->_closeButton.Get()));
    EXPECT_FALSE(page->_countdownBadge->activeInHierarchy());
    RunFor(3);
    EXPECT_FALSE(show.IsDone()) << "a page waits for the player";

    Tap(close);
    RunUntilDone(show);
    EXPECT_EQ(show.Result(), (AdShowResult{AdResult::Completed, ""}));
    EXPECT_EQ(Page(), nullptr);
}

// A rewarded ad earns only when watched to its end. Its network leaves the opened event out
// here, so the reward flag must be cleared when a show starts: the second show, closed early,
// must not inherit the first one's reward.
TEST_F(LocalAdPageTest, ARewardedPageEarnsOnlyWhenWatchedToItsEnd) {
    Settings settings = AdSettings();
    auto& rewarded = settings._ads.Unit(AdFormat::Rewarded);
    rewarded._durationMs = 2000;
    rewarded._opened = false;
    settings._ads._language = "vi";
    auto manager = Started(settings);

    auto watched = manager->ShowFullScreenAd(AdFormat::Rewarded);
    RunFor(0.1);
    LocalAdPage* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_badge->text(), "Quảng cáo");
    EXPECT_EQ(page->_rewardStatus->text(), "Nhận thưởng sau 2 giây");
    EXPECT_TRUE(Shown(page->_closeButton.Get())) << "a rewarded page can always be closed";
    // About 2.2 s in all since the show began, past the 2 s needed for the reward.
    RunFor(2.1);
    EXPECT_EQ(page->_rewardStatus->text(), "Đã nhận thưởng");
    page->Close();
    RunUntilDone(watched);
    EXPECT_EQ(watched.Result(), (AdShowResult{AdResult::Completed, ""}));

    // Leaves time for the next rewarded ad to load, which takes 100 ms, before it is shown.
    RunFor(1.5);
    ASSERT_TRUE(manager->IsAdLoaded(AdFormat::Rewarded));
    auto skipped = manager->ShowFullScreenAd(AdFormat::Rewarded);
    // Half a second of a two-second ad: the close button works, but the reward is not earned and
    // the show ends as Canceled.
    RunFor(0.5);
    ASSERT_NE(Page(), nullptr);
    Tap(CentreOf(Page()->_closeButton.Get()));
    RunUntilDone(skipped);
    EXPECT_EQ(skipped.Result(), (AdShowResult{AdResult::Canceled, "Canceled"}));
}

TEST_F(LocalAdPageTest, TheBannerIsAStripAtTheBottomWhileItIsVisible) {
    Install(AdSettings());
    auto manager = Builder().Build();
    manager->Initialize(2, nullptr);
    // Asked for before the banner has loaded, so the strip has to appear by itself once the load
    // is done.
    manager->SetIsBannerAdVisible(true);
    RunFor(0.5);
    auto* strip = _world->FindObjectOfType<Halvorin::LocalBannerStrip>();
    ASSERT_NE(strip, nullptr);
    const Engine::Rect rect = strip->ScreenRect();
    const Engine::Vec2 size = manager->BannerAdSize();
    EXPECT_NEAR(rect.width, size.x, 0.01);
    EXPECT_NEAR(rect.height, size.y, 0.01);
    EXPECT_NEAR(rect.y, 0, 0.01) << "docked at the bottom edge";
    // Centred across the 1080 pixel width, with the same margin on both sides.
    EXPECT_NEAR(rect.x, (1080 - size.x) / 2, 0.01);
    EXPECT_EQ(strip->_badge->text(), "Ad");

    manager->SetIsBannerAdVisible(false);
    // No frame runs in between, so hiding, showing and moving the strip take effect within the
    // call.
    EXPECT_FALSE(strip->gameObject().activeInHierarchy());
    manager->SetIsBannerAdVisible(true);
    manager->SetBannerAdRelativePosition(Halvorin::AdPosition::Top);
    EXPECT_TRUE(strip->gameObject().activeInHierarchy());
    EXPECT_NEAR(strip->ScreenRect().y + size.y, 1920, 0.01) << "docked at the top edge";

    Engine::Screen::Set(720, 1280, 96);
    // Unlike those calls, a new screen size is picked up only when a frame runs.
    Frame();
    EXPECT_NEAR(strip->ScreenRect().y + strip->ScreenRect().height, 1280, 0.01)
        << "a resized screen places it anew";
    // The height follows the screen's height: 50 * 1280 / 1080 is about 59.3 pixels.
    EXPECT_NEAR(strip->ScreenRect().height, 50 * 1280.0 / 1080, 0.01);
}

}  // namespace
