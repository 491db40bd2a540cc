/*
 * Takes the revive popup from its opening to each way out: a revive paid by coins, a heart or a
 * video, or a level lost through the countdown or a declined purchase. Open raises the popup's
 * event and runs a frame; the tests then call its handlers and count the events raised in answer.
 * The revive and heart counters live in the player data and outlast the popup, and they decide
 * which offers appear. Loops that need the first offer again therefore reset _reviveCount
 * themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "game/screens/BattleScreenFixture.h"
#include "game/screens/battle/UIRevive.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/common/UITopAssets.h"

using namespace App;
using ScreenTest::BattleScreenFixture;
using ::testing::ElementsAre;

namespace {

// The revive offer as the battle opens it after a death with no extra life, in a level that
// has just begun (its revive counters at 0).
class Revive : public BattleScreenFixture {
protected:
    void SetUp() override {
        BattleScreenFixture::SetUp();
        data->_reviveCount = 0;
        data->_reviveGemCost = 0;
        data->_useHeartCount = 0;
    }
    // The opener sets _reviveIsShowed before raising the event; the popup clears it again when it
    // is hidden.
    UIRevive* Open() {
        data->_reviveIsShowed = true;
        ScreenHandler::Raise(MyEventID::ShowPopupRevive);
        UIRevive* revive = UIBase<UIRevive>::GetInstance();
        EXPECT_TRUE(UIBase<UIRevive>::IsActived());
        Frame();  // laid out, as it is by the time a finger can reach it
        return revive;
    }
    static bool Shown(const Engine::Handle<Engine::GameObject>& o) { return o->activeSelf(); }
    static float RowScale(const UIRevive& r) {
        return Engine::FindByPath(*r._content, "Offers")->transform().localScale().x;
    }
};

}  // namespace

TEST_F(Revive, TheFirstOfferIsCoinsOrAVideoThenGemsAtARisingPrice) {
    struct Offer {
        bool coin, video, gem;
        std::string price;
    };
    // The order matters: each opening adds one to _reviveCount, so the rows are the first, second
    // and third offer of one level.
    const Offer expected[] = {
        {true, true, false, ""}, {false, false, true, "20"}, {false, false, true, "30"}};
    for (const Offer& e : expected) {
        UIRevive* revive = Open();
        ASSERT_NE(revive, nullptr);
        EXPECT_EQ(Shown(revive->_btnCoin), e.coin);
        EXPECT_EQ(Shown(revive->_btnVideo), e.video);
        EXPECT_EQ(Shown(revive->_btnGem), e.gem);
        EXPECT_FALSE(Shown(revive->_btnHeart)) << "no heart owned";
        if (e.gem) {
            EXPECT_EQ(revive->_txtCostGem->text(), e.price);
        }
        EXPECT_TRUE(UIBase<UITopAssets>::IsActived()) << "the currency bar comes with it";
        // Hiding the popup without choosing an offer is enough to clear the flag and take the
        // currency bar away, and it readies the next pass.
        revive->gameObject().SetActive(false);
        EXPECT_FALSE(data->_reviveIsShowed);
        EXPECT_FALSE(UIBase<UITopAssets>::IsActived());
    }
    EXPECT_EQ(data->_reviveCount, 3);
}

TEST_F(Revive, TheRowOfOffersIsLargerWithTwoThanWithThree) {
    for (const int hearts : {0, 1}) {
        data->_boosterAmount[Booster::BoosterHeart] = hearts;
        UIRevive* revive = Open();
        EXPECT_EQ(Shown(revive->_btnHeart), hearts > 0);
        // Without a heart the row holds coins and video at scale 1.7; an owned heart makes three
        // offers and shrinks it to 1.2.
        EXPECT_FLOAT_EQ(RowScale(*revive), hearts ? 1.2f : 1.7f);
        auto* row = Engine::FindByPath(*revive->_content, "Offers")
                        ->GetComponent<Engine::HorizontalLayoutGroup>();
        EXPECT_EQ(row->spacing(), hearts ? -1300 : -1100);
        revive->gameObject().SetActive(false);
        // Without this the second pass would open the gem offer, which has no coin or video
        // button.
        data->_reviveCount = 0;
    }
}

TEST_F(Revive, ExactlyAThousandCoinsRevivesAndLeavesNone) {
    // The price itself, so the balance ends at 1000 - 1000 = 0; the next test starts one coin
    // short.
    data->_coin = 1000;
    Open();
    Press("UIRevive.OnClickReviveByCoin");
    EXPECT_EQ(data->_coin, 0);
    EXPECT_EQ(Count("Revive"), 1);
    EXPECT_EQ(Count("UpdateAssets"), 1);
    EXPECT_FALSE(UIBase<UIRevive>::IsActived());
    EXPECT_EQ(store->GetInt("coin", -1), 0) << "saved";
    const auto pay = tracking->Of("track_soft_currency");
    ASSERT_EQ(pay.size(), 2u);
    EXPECT_EQ(pay[0]["sink_type"], "sink_coins");
    EXPECT_EQ(pay[0]["value"], 1000);
    EXPECT_EQ(pay[1]["source_type"], "source_revive");
    EXPECT_EQ(tracking->Of("track_play")[0]["level_result"], "level_revive");
}

TEST_F(Revive, ShortOfCoinsTheDialogHoldsTheCountdownAndItsNoEndsTheLevel) {
    data->_coin = 999;
    UIRevive* revive = Open();
    // Lets the countdown get under way, so the held value is taken from a running bar.
    Frame(10);
    Press("UIRevive.OnClickReviveByCoin");
    ASSERT_TRUE(UIBase<UIConfirm>::IsActived());
    const float held = revive->_countdownTime;
    Frame(30);
    EXPECT_EQ(revive->_countdownTime, held) << "the bar stops while the dialog is open";
    Press("UIConfirm.OnClickNo");
    EXPECT_EQ(Count("ShowPopupDefeat"), 1);
    EXPECT_FALSE(UIBase<UIRevive>::IsActived());
    EXPECT_EQ(data->_coin, 999);
    EXPECT_TRUE(ads->endGame.empty()) << "a declined purchase shows no interstitial";
}

TEST_F(Revive, TimeRunsOutInFourHundredFramesEvenWithTheTimeFrozenThenOneInterstitial) {
    // Keeps the ad open, so the test can look at the time between the end of the countdown and the
    // defeat.
    ads->holdInterstitials = true;
    data->_coin = 5000;
    UIRevive* revive = Open();    // its first counted frame
    world->time().timeScale = 0;  // the pause popup over the offer does not stop it
    Frame(200);
    EXPECT_NEAR(revive->_timeBarObject->transform().localScale().x, 0.5, 0.02) << "half way";
    // Open ran frame 1, so 200 more make 201, about half of 400. These 198 reach 399, one short of
    // the end, and the next two pass it.
    Frame(198);
    EXPECT_TRUE(ads->endGame.empty());
    Frame(2);
    EXPECT_THAT(ads->endGame, ElementsAre(Track::Category::dialog_level_fail));
    // Pressing now pays nothing: the level is being lost.
    Press("UIRevive.OnClickReviveByCoin");
    EXPECT_EQ(data->_coin, 5000);
    EXPECT_EQ(Count("Revive"), 0);
    Frame(60);
    EXPECT_EQ(ads->endGame.size(), 1u) << "asked for once";
    EXPECT_EQ(Count("ShowPopupDefeat"), 0) << "the defeat waits for the ad";
    // Closing the ad is what releases the defeat and hides the popup.
    ads->interstitial.TrySetResult();
    Frame(2);
    EXPECT_EQ(Count("ShowPopupDefeat"), 1);
    EXPECT_FALSE(UIBase<UIRevive>::IsActived());
}

TEST_F(Revive, AHeartRevivesOnlyWhenOwnedAndFewerThanThreeWereUsed) {
    struct Case {
        int owned, used;
        bool revives;
    };
    // Two used is the last count that still allows a heart; at three, even four owned hearts do
    // not help.
    for (const Case& c :
         {Case{1, 0, true}, Case{2, 2, true}, Case{0, 0, false}, Case{4, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.owned) + " owned, " + std::to_string(c.used) + " used");
        data->_boosterAmount[Booster::BoosterHeart] = c.owned;
        data->_useHeartCount = c.used;
        // The event count keeps growing through the loop, so each case is compared with the count
        // before it.
        const int revives = Count("Revive");
        UIRevive* revive = Open();
        EXPECT_EQ(Shown(revive->_btnHeart), c.revives);
        // Called directly, so the handler's own refusal is tested even where the button is hidden.
        revive->OnClickReviveByHeart();
        EXPECT_EQ(Count("Revive"), revives + (c.revives ? 1 : 0));
        EXPECT_EQ(data->_boosterAmount[Booster::BoosterHeart], c.owned - (c.revives ? 1 : 0));
        EXPECT_EQ(data->_useHeartCount, c.used + (c.revives ? 1 : 0));
        if (c.revives) {
            EXPECT_EQ(store->GetInt("BoosterHeart", -1), c.owned - 1) << "saved";
        } else {
            revive->gameObject().SetActive(false);
        }
        // Puts the next case back on the first offer of a level.
        data->_reviveCount = 0;
    }
}

TEST_F(Revive, AVideoWatchedToItsEndRevivesAndOneClosedEarlyLetsTheCountdownGoOn) {
    ads->holdVideos = true;
    UIRevive* revive = Open();
    Frame(10);
    Press("UIRevive.OnClickReviveByVideo");
    const float held = revive->_countdownTime;
    Frame(30);
    EXPECT_EQ(revive->_countdownTime, held) << "holds while the video plays";
    // False stands for a video closed before its end: no revive, and the popup stays open with its
    // offer.
    ads->video.TrySetResult(false);
    Frame(30);
    // _countdownTime counts upwards, so a larger value means that the bar is moving again.
    EXPECT_GT(revive->_countdownTime, held);
    EXPECT_EQ(Count("Revive"), 0);

    ads->holdVideos = false;
    ads->rewarded = true;
    // The same button works a second time, so a video closed early does not use up the offer.
    Press("UIRevive.OnClickReviveByVideo");
    Frame();
    EXPECT_EQ(Count("Revive"), 1);
    EXPECT_THAT(ads->videos, ElementsAre(Track::Category::dialog_level_revive,
                                         Track::Category::dialog_level_revive));
    // Two videos were asked for, but only the one watched to its end counts as a conversion.
    EXPECT_EQ(tracking->Of("conversion_watch_ad_revive").size(), 1u);
}
