/*
 * Exercises what popups share through UIBase: one registered object per type, made from its prefab
 * on first request, kept while hidden and dropped when destroyed. The later tests use concrete
 * screens for the rules built on that, such as the order of open screens, the buttons of the
 * confirm dialog, the listener of the top bar and the timed boss warning. Presses and taps go
 * through the fixture, which also collects clicks, log lines and the open and close lines compared
 * here. Destruction takes effect with a frame, so a Frame call stands between closing a screen and
 * checking that it is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/TempResources.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/battle/effects/ManagerEffect.h"
#include "game/language/ManagerLanguage.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/base/OpenScreens.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/common/UIInfoBooster.h"
#include "game/screens/common/UIInfoItem.h"
#include "game/screens/common/UITopAssets.h"
#include "game/screens/common/UIWarning.h"

using namespace App;
using ScreenTest::ScreenFixture;
using Strings = std::vector<std::string>;

namespace {
using ScreenBase = ScreenFixture;
}

// The two ways to close differ: a tap on the dim just hides the object and keeps it registered,
// while a tap outside destroys it, and the next GetInstance builds another.
TEST_F(ScreenBase, OneInstancePerTypeCreatedOnDemandAndKeptWhileHidden) {
    EXPECT_FALSE(UIBase<UIConfirm>::IsActived());
    UIConfirm* first = UIBase<UIConfirm>::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UIBase<UIConfirm>::GetInstance(), first) << "a second call creates nothing";
    EXPECT_TRUE(UIBase<UIConfirm>::IsActived());
    EXPECT_EQ(first->gameObject().name(), "popupConfirm");
    EXPECT_EQ(first->GetComponent<Engine::Canvas>()->worldCamera(), Engine::Camera::Main());

    first->OnClickDim();
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(UIBase<UIConfirm>::GetInstance(), first) << "hidden, still registered";
    EXPECT_FALSE(first->gameObject().activeSelf()) << "GetInstance does not show it";
    EXPECT_FALSE(UIBase<UIConfirm>::IsActived());
    EXPECT_EQ(Clicks(), (std::vector<Click>{{Track::Category::dialog_not_set, 1, "exit"}}));
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].message, "");
    EXPECT_EQ(log->lines[0].member, "OnClickDim");

    // GetInstance does not show a hidden screen, so the test has to, which accounts for the second
    // "open" line below.
    first->gameObject().SetActive(true);
    // Taken while the object still lives: the handle turns false when it is destroyed, whereas the
    // raw pointer would be left dangling.
    const Engine::Handle<UIConfirm> firstHandle = first;
    first->OnClickOutSide();
    Frame();
    EXPECT_EQ(Clicks().size(), 2u);
    EXPECT_FALSE(firstHandle) << "destroyed by the outside tap";
    EXPECT_NE(UIBase<UIConfirm>::GetInstance(), nullptr) << "so a new one is made";
    // In order: created, hidden by the dim, shown again, destroyed by the outside tap, and created
    // anew by the GetInstance just above.
    EXPECT_EQ(ScreenLines(), (Strings{"UIConfirm open", "UIConfirm close", "UIConfirm open",
                                      "UIConfirm close", "UIConfirm open"}));
}

TEST_F(ScreenBase, ASecondObjectOfATypeIsNotRegisteredAndEitherDestroyedClearsIt) {
    UIConfirm* registered = UIBase<UIConfirm>::GetInstance();
    // Made straight from the prefab, past GetInstance, which is how a second object of the type
    // can come about.
    Engine::GameObject* extra = Engine::Instantiate("Prefabs/UI/popupConfirm");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(UIBase<UIConfirm>::GetInstance(), registered);
    world->Destroy(extra);
    Frame();
    // As the screen base is drawn: the registration goes with any object of the type.
    UIConfirm* next = UIBase<UIConfirm>::GetInstance();
    // Destroying the extra object cleared the registration although the registered one is alive,
    // so GetInstance built another. Code that creates and destroys such an object itself must
    // expect its earlier pointer to be no longer the registered one.
    EXPECT_NE(next, registered);
    EXPECT_FALSE(registered->gameObject().IsDestroyRequested()) << "the first stays alive";
}

TEST_F(ScreenBase, AMissingTemplateIsOneErrorNamingItsPathAndNoScreen) {
    // Resources are now looked up in an empty folder, so no prefab can be found.
    TempResources empty("velmora-screens");
    Engine::LogCapture capture;
    // GetInstance may return null, and callers have to allow for it.
    EXPECT_EQ(UIBase<UIInfoBooster>::GetInstance(), nullptr);
    ASSERT_EQ(capture.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(capture.Lines()[0].message, "Can't find prefab: Prefabs/UI/popupInfoBooster");
    EXPECT_EQ(world->Find("popupInfoBooster"), nullptr);

    // The boss warning's caller is left able to try again.
    ManagerEffect* effect = ManagerEffect::Instance();
    effect->ShowWarning();
    // True means a warning may be shown. Had the failed attempt left it false, no later boss could
    // raise the warning.
    EXPECT_TRUE(effect->isWarning);
    // The count runs on: one error for the booster popup and one for the warning.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 2);
}

// The screens are opened from the lowest canvas order to the highest, and the list has to come
// back the other way round. Hiding one takes it out of the list, and the application state reports
// the same names.
TEST_F(ScreenBase, OpenScreensAreListedTopFirstByCanvasOrderThenLatestOpened) {
    UIBase<UITopAssets>::GetInstance();                     // canvas order 40
    UIBase<UIInfoBooster>::GetInstance();                   // 50
    UIConfirm* confirm = UIBase<UIConfirm>::GetInstance();  // 60
    EXPECT_EQ(OpenScreens::Names(), (Strings{"UIConfirm", "UIInfoBooster", "UITopAssets"}));
    confirm->gameObject().SetActive(false);
    EXPECT_EQ(OpenScreens::Names(), (Strings{"UIInfoBooster", "UITopAssets"}));
    EXPECT_EQ(Engine::Application::StateMembers()["screens"],
              nlohmann::json({"UIInfoBooster", "UITopAssets"}));
}

// Show takes the text and then the callbacks for yes, no and ok. A null callback hides its button,
// while an empty lambda does nothing but still counts, so its button is shown.
TEST_F(ScreenBase, TheConfirmDialogShowsTheButtonsItHasCallbacksFor) {
    UIConfirm* confirm = UIBase<UIConfirm>::GetInstance();
    Engine::GameObject* root = &confirm->gameObject();
    int yes = 0;
    confirm->Show("You got 500 coins", nullptr, nullptr, [] {});
    Frame();
    EXPECT_FALSE(confirm->_btnYes->activeSelf());
    EXPECT_FALSE(confirm->_btnNo->activeSelf());
    EXPECT_TRUE(confirm->_btnOk->activeSelf());
    EXPECT_EQ(ScreenFixture::At<Engine::Text>(root, "Panel/Title")->text(), "You got 500 coins");

    confirm->OnClickYes();  // no callback: stays open
    EXPECT_TRUE(root->activeSelf());
    Press("UIConfirm.OnClickOk");
    EXPECT_FALSE(root->activeSelf());

    // The same dialog object is used again, so buttons hidden by the call before must come back
    // and the ok button must go.
    confirm->Show(
        "Out of coins\nBuy more?", [&] { ++yes; }, [] {}, nullptr);
    Frame();
    EXPECT_TRUE(root->activeSelf());
    Press("UIConfirm.OnClickYes");
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(root->activeSelf());
    // The first "yes" is the direct call made while there was no callback: the click is tracked
    // even though the dialog stayed open.
    EXPECT_EQ(Clicks(), (std::vector<Click>{{Track::Category::dialog_confirm, 1, "yes"},
                                            {Track::Category::dialog_confirm, 1, "ok"},
                                            {Track::Category::dialog_confirm, 1, "yes"}}));
    EXPECT_EQ(log->lines.back().member, "OnClickYes");

    // An answer that asks again finds the dialog closed and leaves the new question open.
    confirm->Show(
        "First?",
        [&] {
            // Show is called from inside the dialog's own answer. Hiding after the callback, and
            // not before it, would close this second question at once.
            confirm->Show(
                "Second?", nullptr, [] {}, nullptr);
        },
        nullptr, nullptr);
    Frame();
    Press("UIConfirm.OnClickYes");
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(ScreenFixture::At<Engine::Text>(root, "Panel/Title")->text(), "Second?");
    // The buttons belong to the second question, which has a callback for no.
    EXPECT_TRUE(confirm->_btnNo->activeSelf());
}

TEST_F(ScreenBase, TheTopBarFollowsTheAssetsAndSlidesInFromAbove) {
    struct Case {
        const char* name;
        Engine::Rect safeArea;
        // Where the bar comes to rest, in canvas units above its place in the template. With the
        // full 1920 height it ends 50 higher; with 80 pixels cut from the safe area it stays at
        // the laid-out place.
        float endAboveLayout;
    };
    const Case cases[] = {{"no notch", {0, 0, 1080, 1920}, 50}, {"notch", {0, 0, 1080, 1840}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Screen::SetSafeArea(c.safeArea);
        UITopAssets* top = UIBase<UITopAssets>::GetInstance();
        ASSERT_NE(top, nullptr);
        auto* bar = top->topBar->GetComponent<Engine::RectTransform>();
        // Read before a frame runs, because the bar then moves 250 units up to its waiting place
        // and the layout value would be lost.
        const float laidOut = bar->anchoredPosition().y;
        Frame(2);
        EXPECT_FLOAT_EQ(bar->anchoredPosition().y, laidOut + 250) << "waits above the screen";
        Seconds(1.3);
        EXPECT_FLOAT_EQ(bar->anchoredPosition().y, laidOut + c.endAboveLayout);

        data->_coin = 1250;
        data->_gem = 7;
        // The labels change on this event. They are read straight after it with no frame between,
        // so the listener must update them during the call.
        ManagerEvents::Instance()->DispatcherListener(MyEventID::UpdateAssets);
        EXPECT_EQ(top->_coin->text(), "1250");
        EXPECT_EQ(top->_gem->text(), "7");
        EXPECT_EQ(top->_energy->text(), std::to_string(data->_energy));
        top->Hide();
        Frame();
        // Hiding the bar has to remove its listener; one left behind would be called for a bar
        // that is gone.
        EXPECT_EQ(ManagerEvents::Instance()->ListenerCount(MyEventID::UpdateAssets), 0u);
    }
    UIBase<UITopAssets>::GetInstance();
    // Lets the bar finish sliding in, so that its buttons can be pressed.
    Seconds(1.3);
    tracking->events.clear();
    Press("UITopAssets.OnClickCoin");
    Press("UITopAssets.OnClickGem");
    Press("UITopAssets.OnClickEnergy");
    // Three presses but two clicks: the energy button is not tracked.
    EXPECT_EQ(Clicks(), (std::vector<Click>{{Track::Category::top_asset, 1, "shop coin"},
                                            {Track::Category::top_asset, 1, "shop gem"}}));
}

TEST_F(ScreenBase, TheBossWarningBlinksSoundsAndGoesAfterThreeAndAHalfSeconds) {
    ManagerAudio::Instance()->_bossAlarm = Engine::AudioClip::Load("Audio/explosion");
    ManagerEffect* effect = ManagerEffect::Instance();
    effect->ShowWarning();
    // False while a warning is on the screen, and true again once it has closed, as checked at the
    // end.
    EXPECT_FALSE(effect->isWarning);
    UIWarning* warning = UIBase<UIWarning>::GetInstance();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(Played(), (Strings{"Audio/explosion"}));
    auto* group = warning->bgDialog->GetComponent<Engine::CanvasGroup>();
    float lowest = 1;
    // Sixty frames cover one full blink, from opaque down to about 0.2 and back, and the lowest
    // value on the way is kept.
    for (int i = 0; i < 60; ++i) {
        Frame();
        lowest = std::min(lowest, group->alpha());
    }
    EXPECT_NEAR(lowest, 0.2f, 0.02f);
    EXPECT_NEAR(group->alpha(), 1.0f, 0.02f) << "back up after a second";
    // The battle's pause freezes it with everything else.
    world->time().timeScale = 0;
    // Longer than the warning's whole life, so it would be gone by now if it ran on unscaled time.
    Seconds(5);
    EXPECT_TRUE(UIBase<UIWarning>::IsActived());
    world->time().timeScale = 1;
    // One second of blinking plus 2.4 makes 3.4 seconds of running time, just short of 3.5; the
    // 0.2 that follows passes it. The frozen seconds do not count.
    Seconds(2.4);
    EXPECT_TRUE(UIBase<UIWarning>::IsActived());
    Seconds(0.2);
    EXPECT_FALSE(UIBase<UIWarning>::IsActived());
    // Gone from the world, not merely hidden.
    EXPECT_EQ(world->Find("popupWarning"), nullptr);
    EXPECT_TRUE(effect->isWarning);
    EXPECT_THAT(ScreenLines(), ::testing::Contains("UIWarning close"));
}

TEST_F(ScreenBase, TheBoosterInformationListsEveryBoosterInOrder) {
    UIInfoBooster* info = UIBase<UIInfoBooster>::GetInstance();
    ASSERT_NE(info, nullptr);
    Frame();
    Engine::GameObject* content = info->content.Get();
    ASSERT_EQ(content->childCount(), 6u);
    // Icon, title and language key of each row, in the order of kAllBoosters. A booster added or
    // moved there needs the same change here.
    const char* expected[][3] = {
        {"bullet", "BULLET", "item_info_bullet"}, {"super", "SUPER", "item_info_super"},
        {"bomb", "BOMB", "item_info_bomb"},       {"slow", "SLOW", "item_info_slow"},
        {"shield", "SHIELD", "item_info_shield"}, {"heart", "HEART", "item_info_heart"}};
    const ManagerLanguage* language = ManagerLanguage::Instance();
    for (std::size_t i = 0; i < 6; ++i) {
        auto* row = content->Child(i)->GetComponent<UIInfoItem>();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->booster, kAllBoosters[i]);
        EXPECT_EQ(row->iconBooster->sprite(), std::string("Sprites/UI/Rewards/") + expected[i][0]);
        EXPECT_EQ(row->itemName->text(), expected[i][1]);
        EXPECT_EQ(row->itemDescription->text(), language->GetText(expected[i][2]));
        // Comparing two lookups would also pass if both came back empty, so the text itself is
        // checked too.
        EXPECT_FALSE(row->itemDescription->text().empty());
    }
    // Shown again after a tap on the dim (above the panel: its centre is under the panel):
    // the same rows, not a second set.
    Tap({540, 1900});
    EXPECT_FALSE(UIBase<UIInfoBooster>::IsActived());
    // Showing the popup runs its opening code again on the same object, which is where a second
    // set of six rows could be added.
    info->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(content->childCount(), 6u);
}
