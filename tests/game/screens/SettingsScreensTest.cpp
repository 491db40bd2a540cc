/*
 * Drives the settings and rating popups through scripted presses, then reads back the player data,
 * the preference store, the tracked clicks and the URLs handed to the platform opener. The fixture
 * builds the managers and world first, then swaps in a desktop platform whose opener only notes
 * its last argument. Changes to the data stay in memory until a save, so the tests often compare
 * both places. The rating tests reuse the same fixture under another name, while the link-loading
 * test needs no world and runs on temporary resources.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TempResources.h"
#include "engine/content/Scenes.h"
#include "engine/content/Template.h"
#include "engine/ui/TextInput.h"
#include "framework/Platform/Platform.h"
#include "framework/Platform/PlatformDesktop.h"
#include "framework/Scenes/SceneManager.h"
#include "game/cheats/CheatHandler.h"
#include "game/language/ManagerLanguage.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/settings/AppLinks.h"
#include "game/screens/settings/UIRating.h"
#include "game/screens/settings/UISettings.h"
#include "game/tracking/ManagerConversion.h"

using namespace App;
using ::testing::Contains;
using Strings = std::vector<std::string>;

namespace {

// The settings popup as a menu scene holds it, over a platform whose opener notes the URLs.
class SettingsScreens : public ScreenTest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // SetImpl hands back the implementation it replaces, which is kept so that TearDown can
        // put it back for later tests.
        _previous =
            Halvorin::Platform::SetImpl(std::make_unique<Halvorin::Internal::PlatformDesktop>(
                [this](const std::vector<std::string>& arguments) {
                    // The opener receives a command line whose last argument is the URL, so the
                    // tests need not know which program would open it.
                    opened.push_back(arguments.back());
                }));
    }
    // The platform goes back first because the opener's lambda captures this fixture and must not
    // outlive it.
    void TearDown() override {
        Halvorin::Platform::SetImpl(std::move(_previous));
        ScreenFixture::TearDown();
    }
    // Runs one frame after instantiating, so the popup has gone through its first update before a
    // test reads it. Returns null if the prefab can't be made, and the volumes or data it should
    // show must be set before the call.
    UISettings* OpenSettings() {
        Engine::GameObject* popup = Engine::Instantiate("Prefabs/UI/popupSettings");
        Frame();
        return popup ? popup->GetComponent<UISettings>() : nullptr;
    }
    static std::string Text(const char* key) { return ScreenHandler::Text(key); }

    // Filled by the opener in call order. A test that opens several popups clears it between
    // cases.
    Strings opened;

private:
    std::unique_ptr<Halvorin::Internal::IPlatformImpl> _previous;
};

}  // namespace

// The two volumes sit on either side of the threshold: 0.5 must read as off and 0.6 as on.
// Pressing then flips each to the full opposite, 0.5 to 1 and 0.6 to 0, never back to the earlier
// fraction.
TEST_F(SettingsScreens, TheTogglesReadTheVolumesAboveOneHalfAndSwitchingStoresExactlyOneOrZero) {
    data->_soundVolume = 0.5f;
    data->_musicVolume = 0.6f;
    // Seeds the store with the old volume, so that the check after the press can tell a change in
    // memory from one already written.
    store->SetFloat("soundVolume", 0.5f);
    UISettings* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->_btnSound->isOn()) << "0.5 is not above one half";
    EXPECT_TRUE(settings->_btnMusic->isOn());
    EXPECT_FALSE(settings->_btnLanguage->isOn());
    // A click handler writes a log line, so an empty log shows that the initial toggle states were
    // set without notifying.
    EXPECT_TRUE(log->lines.empty()) << "setting them ran no handler";
    EXPECT_THAT(tracking->Names(), Contains("conversion_scene_settings"));

    Press("UISettings.OnClickSound");
    EXPECT_TRUE(settings->_btnSound->isOn());
    EXPECT_EQ(data->_soundVolume, 1.0f);
    EXPECT_FLOAT_EQ(ManagerAudio::Instance()->_audio->volume(), 1.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("soundVolume"), 0.5f) << "saved with the next save";
    Press("UISettings.OnClickMusic");
    EXPECT_EQ(data->_musicVolume, 0.0f);
    EXPECT_FLOAT_EQ(ManagerAudio::Instance()->_music->volume(), 0.0f);
    data->Save();
    EXPECT_FLOAT_EQ(store->GetFloat("soundVolume"), 1.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("musicVolume"), 0.0f);

    // No data save follows this press, so the stored "Vi" checked below must have been written by
    // the language change itself.
    Press("UISettings.OnClickLanguage");
    EXPECT_EQ(ManagerLanguage::Instance()->languageSelected, LanguageSelected::Vi);
    EXPECT_EQ(store->GetString("LanguageSelected"), "Vi");
    EXPECT_EQ(Clicks(), (std::vector<Click>{{Track::Category::dialog_setting, 1, "sound"},
                                            {Track::Category::dialog_setting, 1, "music"},
                                            {Track::Category::dialog_setting, 1, "language"}}));
    ASSERT_GE(log->lines.size(), 2u);
    EXPECT_EQ(log->lines[1].message, "on click sound");
}

TEST_F(SettingsScreens, TheVersionAndThePrivacyPageComeFromTheBuildAndItsLinks) {
    UISettings* settings = OpenSettings();
    EXPECT_EQ(settings->_textVersion->text(), Halvorin::Platform::GetVersionName());
    EXPECT_EQ(settings->_privacyText->text(), Text("Privacy"));
    Press("UISettings.OnClickPrivacy");
    // Loaded separately from the popup, so the expected address follows the resource file and is
    // not repeated here.
    const AppLinks links = AppLinks::Load();
    EXPECT_FALSE(links.privacyUrl.empty());
    EXPECT_EQ(opened, (Strings{links.privacyUrl}));
    EXPECT_TRUE(Clicks().empty()) << "the link reports no click";
}

TEST_F(SettingsScreens, TheDeveloperToolsExistOnlyWhereDeveloperCommandsAreOn) {
    UISettings* settings = OpenSettings();
    Frame();
    EXPECT_FALSE(settings->_developerTools) << "removed";
    data->_coin = 55;
    // Called directly because the buttons are gone at this point. The 55 coins exist only in
    // memory, so a stored count of 0 proves that nothing was saved.
    settings->OnClickSave();  // the handlers themselves refuse too
    settings->OnClickResetData();
    EXPECT_EQ(store->GetInt("coin"), 0);
    EXPECT_FALSE(UIBase<UIConfirm>::IsActived());

    Cheats::CheatHandler::Create();
    // The tools were already removed from this popup, so a new one is opened now that the commands
    // are on.
    settings->Hide();
    Frame();
    settings = OpenSettings();
    Frame();
    EXPECT_TRUE(settings->_developerTools);
    Press("UISettings.OnClickSave");
    EXPECT_EQ(store->GetInt("coin"), 55);
}

TEST_F(SettingsScreens, ResetAsksFirstThenEveryHolderOfSavedStateStartsOver) {
    Cheats::CheatHandler::Create();
    UISettings* settings = OpenSettings();
    // A player well into the game, in Vietnamese, with the sound off.
    data->_coin = 9000;
    // Level 7 also shows up in the tracked click at the end, which must carry the level from
    // before the reset.
    data->_levelUnlocked = data->_currentLevel = 7;
    data->_soundVolume = 0;
    data->_boosterAmount[Booster::BoosterHeart] = 4;
    data->_shipData[0]._levelDamage = 5;
    data->_allStar.stars[3].star = 3;
    data->_dailyGiftData.TimePoint = 1700000000;
    ManagerConversion::Data.NumWatchAd = 6;
    // Puts the changed values into the store, so the later check that it was emptied has something
    // to erase.
    data->Save();
    ManagerLanguage::Instance()->ChangeLanguage();
    // Matches the toggle to the muted volume without running its handler, which would switch the
    // volume and report a "sound" click ahead of the "reset" one.
    settings->_btnSound->SetIsOnWithoutNotify(false);

    Press("UISettings.OnClickResetData");
    ASSERT_TRUE(UIBase<UIConfirm>::IsActived());
    EXPECT_EQ(UIBase<UIConfirm>::GetInstance()->_title->text(), Text("reset_question"));
    Press("UIConfirm.OnClickNo");
    EXPECT_EQ(data->_coin, 9000) << "No keeps everything";

    Press("UISettings.OnClickResetData");
    Press("UIConfirm.OnClickYes");
    EXPECT_EQ(data->_coin, 0);
    EXPECT_EQ(data->_levelUnlocked, 1);
    EXPECT_EQ(data->_currentLevel, 1);
    EXPECT_EQ(data->_energy, 10);
    EXPECT_EQ(data->_boosterAmount[Booster::BoosterHeart], 0);
    EXPECT_EQ(data->_shipData[0]._levelDamage, 0);
    EXPECT_EQ(data->_allStar.stars[3].star, 0);
    EXPECT_EQ(data->_dailyGiftData.TimePoint, 0);
    EXPECT_EQ(ManagerConversion::Data.NumWatchAd, 0);
    EXPECT_EQ(data->_soundVolume, 1.0f);
    EXPECT_TRUE(settings->_btnSound->isOn()) << "the popup shows the reset at once";
    EXPECT_EQ(ManagerLanguage::Instance()->languageSelected, LanguageSelected::En);
    // The default of -1 tells a missing key from a stored 0, which a reset followed by a save
    // would leave.
    EXPECT_EQ(store->GetInt("coin", -1), -1) << "the store was emptied";
    // The first click comes from the press that was answered No, when the current level was still
    // 7.
    EXPECT_EQ(Clicks()[0], (Click{Track::Category::dialog_setting, 7, "reset"}));
}

TEST_F(SettingsScreens, LoadDiscardsTheArmedBoostersAndTakesTheSavedCounts) {
    Cheats::CheatHandler::Create();
    OpenSettings();
    data->_boosterAmount[Booster::BoosterBom] = 2;
    data->Save();
    // Memory now says 1 while the store says 2. Loading must bring the count back to 2 and also
    // clear the armed state, or the booster would be both refunded and still armed.
    data->_boosterAmount[Booster::BoosterBom] = 1;  // one armed for the coming run
    data->_boosterState[Booster::BoosterBom] = true;
    Press("UISettings.OnClickLoad");
    EXPECT_TRUE(data->_boosterState.empty());
    EXPECT_EQ(data->_boosterAmount[Booster::BoosterBom], 2);
}

TEST_F(SettingsScreens, TheLevelFieldOpensOnlyALevelWhoseSceneExists) {
    // Provided before the popup opens, since opening a level goes through the scene manager.
    Halvorin::ServiceLocator::Instance().Provide(std::make_shared<Halvorin::SceneManager>());
    Cheats::CheatHandler::Create();
    UISettings* settings = OpenSettings();
    Engine::LogCapture capture;
    // Covers text that is no number, a level without a scene, zero, a path and an empty field.
    // Each must leave the active scene name empty and log one warning, five in all.
    for (const char* text : {"abc", "99", "0", "../Home", ""}) {
        settings->_testInputField->SetText(text);
        settings->OnInputValue();
        Frame();
        EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "") << text;
    }
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 5);
    // Unlike the loop above, this goes the player's way: the press focuses the field, the text is
    // typed and Enter submits it.
    Press("Developer/Level");
    Engine::TextInput::TextEntered("1");
    Engine::TextInput::KeyPressed(Engine::TextInput::Key::Enter);
    // The scene becomes active some frames after Enter, so the world is run until its name appears
    // or the limit is reached.
    EXPECT_TRUE(GameTest::RunUntil(
        *world, [] { return Engine::Scenes::ActiveSceneName() == "Level1"; }, 5));
    EXPECT_THAT(log->lines.back().message, "Loading level: Level1");
}

TEST(AppLinksTest, ADamagedOrMissingFileIsOneErrorNamingItAndItsLinksAreOff) {
    struct Case {
        const char* text;  // null: no file
        const char* error;
    };
    // The three cases fail at different stages: no file, JSON cut off in the middle, and valid
    // JSON whose privacyUrl is a number instead of a string.
    const Case cases[] = {
        {nullptr, "Can't read the text resource Json/app_links; those links are off"},
        {"{\"privacyUrl\": ", "Json/app_links"},
        {R"({"privacyUrl": 7, "storeUrl": "https://s.test"})", "privacyUrl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        TempResources temp("velmora-links");
        if (c.text) temp.Write("Json/app_links.json", c.text);
        // Capturing starts before the load, and a new capture for each case keeps the error count
        // at exactly one.
        Engine::LogCapture log;
        const AppLinks links = AppLinks::Load();
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_TRUE(links.privacyUrl.empty());
        EXPECT_TRUE(links.feedbackMail.empty());
    }
}

// ---- the rating popup -------------------------------------------------------------------

namespace {
using RatingScreen = SettingsScreens;
}

// The star is a zero-based index: 3 means four stars and leads to the feedback page, 4 means five
// stars and opens the store, and -1 means none was chosen and also leads to feedback.
TEST_F(RatingScreen, FourStarsLeadToTheFeedbackPageFiveToTheStoreAndNoneStoresMinusOne) {
    struct Case {
        int star;  // -1: none chosen
        bool store;
    };
    for (const Case& c : {Case{3, false}, Case{4, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.star);
        opened.clear();
        // Clears what the previous case stored, so that the offer flag is seen going from 0 to 1
        // each time.
        data->_rateStar = -1;
        data->_rateActive = 0;
        int closed = 0;
        UIRating* rating = UIBase<UIRating>::GetInstance();
        ASSERT_NE(rating, nullptr);
        rating->CallBack = [&] { ++closed; };
        Frame();
        EXPECT_EQ(data->_rateActive, 1);
        EXPECT_EQ(store->GetInt("rateActive"), 1) << "offered once";
        EXPECT_EQ(rating->rateDescriptionText->text(), "Would you like this game?");
        EXPECT_EQ(rating->rateButtonText->text(), "RATE");
        EXPECT_TRUE(rating->rateLayer->activeSelf());
        EXPECT_FALSE(rating->sendLayer->activeSelf());
        // The extra text lands inside the scripted press line, giving for example "arg": 3 after
        // the target. With no star chosen the press is skipped.
        if (c.star >= 0)
            Press("UIRating.OnClickRateStar", (", \"arg\": " + std::to_string(c.star)).c_str());
        // Stars fill up to and including the chosen index: 3 lights icons 0 to 3, and -1 lights
        // none.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(rating->rateStarButton[i]->sprite(),
                      i <= c.star ? "Sprites/UI/Icon/star_1" : "Sprites/UI/Icon/star_0");
        Press("UIRating.OnRateButtonPressed");
        EXPECT_FALSE(rating->rateLayer->activeSelf());
        EXPECT_EQ(rating->thankLayer->activeSelf(), c.store);
        EXPECT_EQ(rating->sendLayer->activeSelf(), !c.store);
        EXPECT_EQ(opened, c.store ? Strings{AppLinks::Load().storeUrl} : Strings{});
        EXPECT_EQ(data->_rateStar, c.star);
        EXPECT_EQ(store->GetInt("rateStar"), c.star);
        if (!c.store) Press("UIRating.OnSendButtonPressed");  // nothing written: no mail
        EXPECT_TRUE(rating->thankLayer->activeSelf());
        EXPECT_EQ(opened.size(), c.store ? 1u : 0u);
        Press("UIRating.OnOkButtonPressed");
        EXPECT_FALSE(UIBase<UIRating>::IsActived());
        EXPECT_EQ(closed, 1);
        // Hides the popup and runs a frame, so the next case doesn't start on this one's pages.
        rating->Hide();
        Frame();
    }
    // Three cases give two clicks, because the one without a star reports none, nor do sending and
    // closing.
    EXPECT_EQ(Clicks(), (std::vector<Click>{{Track::Category::dialog_rate, 1, "rate star"},
                                            {Track::Category::dialog_rate, 1, "rate star"}}));
}

TEST_F(RatingScreen, TheFeedbackMailKeepsThePlayersTextAsItsBodyWhateverItHolds) {
    UIRating* rating = UIBase<UIRating>::GetInstance();
    Frame();
    // With no star chosen this leads to the feedback page, where the text can be sent.
    Press("UIRating.OnRateButtonPressed");
    rating->inputText->SetText("Fun & hard? #1\nMore ships");
    Press("UIRating.OnSendButtonPressed");
    const std::string mail = AppLinks::Load().feedbackMail;
    ASSERT_FALSE(mail.empty());
    // The text must be percent-encoded, since a raw & would end the body field and a raw # would
    // start a fragment. Here & becomes %26, ? becomes %3F, # becomes %23, a space %20 and the line
    // break %0A.
    EXPECT_EQ(opened, (Strings{"mailto:" + mail + "?subject=Velmora%20User%20Message&body=" +
                               "Fun%20%26%20hard%3F%20%231%0AMore%20ships"}));
    EXPECT_TRUE(rating->thankLayer->activeSelf());
    EXPECT_FALSE(rating->sendLayer->activeSelf());
}
