/*
 * Guards the content of the screens in two ways. The first tests run the content check, on the
 * shipped files and then on a deliberately broken set, and compare the problems it reports. The
 * others build on TextFit, which measures the text being drawn against its box while the screens
 * are filled with long values, in English and then in Vietnamese. Text on a hidden layer is not
 * measured, so these tests spend most of their steps bringing layers, tabs and scenes into view.
 * They change language by a toggle and remove their screens before the next round.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/TempResources.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/platform/WallClock.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "framework/Scenes/SceneManager.h"
#include "game/cheats/CheatHandler.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/TitleKey.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/base/MyPrefabPath.h"
#include "game/screens/base/ScreenContentCheck.h"
#include "game/screens/battle/UIGamePlay.h"
#include "game/screens/battle/UIRevive.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/common/UIInfoBooster.h"
#include "game/screens/common/UITopAssets.h"
#include "game/screens/intro/UIIntroScreen.h"
#include "game/screens/results/UIWinLose.h"
#include "game/screens/rewards/UIDailyGift.h"
#include "game/screens/rewards/UIDailyGiftInfo.h"
#include "game/screens/rewards/UIGift.h"
#include "game/screens/rewards/UIHourlyGift.h"
#include "game/screens/rewards/UILuckyWheel.h"
#include "game/screens/settings/UIRating.h"
#include "game/screens/settings/UISettings.h"
#include "game/screens/shop/UIBuyItem.h"
#include "game/screens/shop/UIShop.h"
#include "game/screens/shop/UIUnlock.h"
#include "game/screens/shop/UIUpgrade.h"

using namespace App;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

TEST(ScreenContent, TheShippedScreensHaveTheirTemplatesAndEveryKeyInBothLanguages) {
    // Component types are registered before the check, which has to recognise the types named in
    // the templates.
    Engine::RegisterEngineComponents();
    RegisterGameComponents();
    GameTest::UseSourceResources();
    std::vector<std::string> problems;
    ScreenContentCheck::Run(problems);
    EXPECT_THAT(problems, IsEmpty());
    // The keys the widgets look up in code.
    auto json = Engine::Resources::LoadJson(ManagerLanguage::kResource);
    ASSERT_TRUE(json);
    // These keys are named in C++ and not in a template, so they are listed by hand. A key newly
    // used in code should be added here.
    for (const char* language : {"En", "Vi"}) {
        std::set<std::string> keys;
        for (const auto& e : (*json)["language"][language])
            keys.insert(e["key"].get<std::string>());
        for (const char* key :
             {"item_info_bullet", "item_info_super", "item_info_bomb", "item_info_slow",
              "item_info_shield", "item_info_heart", TitleKey::OutOf,  TitleKey::BuyMore,
              TitleKey::YouGot,   TitleKey::Privacy, "upgrade_max",    "buy_one_for",
              "buy_ten_for",      "reset_question",  "rate_question",  "rate_suggestion",
              "rate_thanks",      "rate_button",     "rate_send",      "OK"})
            EXPECT_TRUE(keys.count(key)) << language << " has no " << key;
    }
}

TEST(ScreenContent, BrokenScreensAreContentProblemsNamingTheFile) {
    Engine::RegisterEngineComponents();
    RegisterGameComponents();
    TempResources temp("velmora-screen-content");
    // Two ways to lack a text: "Yes" is absent from the Vietnamese list, and "Empty" is present in
    // English with an empty value. Both must be reported.
    temp.Write("Json/Language.json", R"({"language": {
        "En": [{"key": "Yes", "value": "Yes"}, {"key": "Empty", "value": ""}],
        "Vi": [{"key": "Empty", "value": "Trống"}]}})");
    // No canvas, and the dialog's component is missing; a label with a key Vietnamese lacks.
    temp.Write("Prefabs/UI/popupConfirm.json", R"({"components": [{"type": "RectTransform"}],
        "children": [{"name": "Yes", "components": [{"type": "Text"},
                                                   {"type": "Language", "key": "Yes"}]}]})");
    // A button bound to a handler the dialog does not have.
    temp.Write("Prefabs/UI/topSimple.json", R"({"components": [{"type": "RectTransform"},
        {"type": "Canvas"}, {"type": "UITopAssets"}],
        "children": [{"name": "Coin", "components": [{"type": "Image"}, {"type": "Button",
          "onClick": [{"target": ".", "component": "UITopAssets", "method": "OnClickShop"}]}]},
         {"name": "Label", "components": [{"type": "Text"}, {"type": "Language", "key": "Empty"}]}]})");
    // Every other screen's template is missing altogether; what the rest of the game loads by
    // name is there.
    for (const char* required :
         {"Prefabs/Managers.json", "Halvorin/Prefabs/Auxiliary/AudioPlayer.json",
          "Halvorin/Prefabs/Auxiliary/BlockDialog.json",
          "Halvorin/Prefabs/Auxiliary/TransitionLayer.json", "Json/remote_config_defaults.json",
          "Json/app_links.json"})
        temp.Write(required, "{}");
    for (const std::string_view title : UIBuyItem::kTitles)
        temp.Write("Prefabs/UI/Title/" + std::string(title) + ".json", "{}");
    temp.Write("Json/Data.json", R"({"rewards": []})");
    std::vector<::testing::Matcher<std::string>> expected = {
        "Prefabs/UI/popupConfirm.json: the root of screen UIConfirm's template has no Canvas",
        "Prefabs/UI/popupConfirm.json: the root of screen UIConfirm's template has no UIConfirm",
        "Prefabs/UI/popupConfirm.json: children[0].components[1] (Language): key \"Yes\" has no "
        "Vietnamese text in Json/Language.json",
        "Prefabs/UI/topSimple.json: children[1].components[1] (Language): key \"Empty\" has no "
        "English text in Json/Language.json",
        ::testing::StartsWith("Prefabs/UI/topSimple.json: children[0].components[1] (Button) "
                              "field \"onClick[0].method\": UITopAssets has no handler "
                              "\"OnClickShop\"")};
    // The missing templates are taken from the same dictionary the game uses, so a new screen
    // needs no change here. The two written above are left out, as are names without a registered
    // component.
    for (const auto& [name, path] : MyPrefabPath::dictionary) {
        if (name == "UIConfirm" || name == "UITopAssets" || !Engine::ComponentRegistry::Find(name))
            continue;
        expected.push_back(std::string(path) + ".json: missing: the template of screen " +
                           std::string(name));
    }
    // Five problems from the two broken templates plus at least two missing ones. This keeps the
    // test from passing with a loop that added nothing.
    ASSERT_GE(expected.size(), 7u);  // UIWarning's and UIInfoBooster's at least
    // The check may report in another order, but an extra or absent problem fails the test.
    EXPECT_THAT(Engine::Resources::CheckContent(), UnorderedElementsAreArray(expected));
}

namespace {

// Every text on the screens, measured as the renderer lays it out on a 1080 x 1920 screen (one
// pixel per canvas unit), must fit its rectangle, in English and in Vietnamese.
class TextFit : public ScreenTest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Drawing goes to a surface in memory, so the renderer's own text measuring can be used
        // without a window.
        _surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(_surface, nullptr);
        _sdl = SDL_CreateSoftwareRenderer(_surface);
        ASSERT_NE(_sdl, nullptr);
        _device = std::make_unique<Engine::RenderDevice>(_sdl);
    }
    void TearDown() override {
        // Released in the reverse of creation: the device uses the renderer, and the renderer
        // draws to the surface. The null checks matter because SetUp stops at the first failed
        // assertion.
        _device.reset();
        if (_sdl) SDL_DestroyRenderer(_sdl);
        if (_surface) SDL_FreeSurface(_surface);
        ScreenFixture::TearDown();
    }

    // One line per text drawn now that does not fit ("popupConfirm/Panel/Title: ...").
    std::vector<std::string> Overflowing() {
        // Asks the UI system what it would draw now, so inactive objects are left out and a caller
        // must show a layer before measuring it.
        std::vector<Engine::UIDrawItem> items;
        world->System<Engine::UISystem>().CollectDrawItems(items);
        std::vector<std::string> out;
        for (const auto& item : items) {
            // This test of the kind is what makes the cast below valid.
            if (item.graphic->kind() != Engine::Graphic::Kind::Text) continue;
            const auto& text = static_cast<const Engine::Text&>(*item.graphic);
            if (text.text().empty()) continue;
            Engine::TextRun run;
            run.text = text.text();
            // The box is in screen units, so the font size is scaled to match before measuring.
            run.fontSize = text.fontSize() * item.scale.y;
            run.box = item.rect;
            run.wrap = text.wrap();
            run.rich = text.richText();
            std::string_view font = text.font();
            // The text names its font with the folder in front and the device wants it without.
            // Searching from position 0 tests for the prefix, and 6 is the length of "Fonts/".
            if (font.rfind("Fonts/", 0) == 0) font.remove_prefix(6);
            run.font = font;
            const Engine::Vec2 size = _device->MeasureText(run);
            // Half a pixel is allowed for rounding: in a box 200 wide, 200.5 passes and 200.6 does
            // not. Either direction alone is enough to fail.
            if (size.x > item.rect.width + 0.5f || size.y > item.rect.height + 0.5f) {
                out.push_back(Engine::ObjectPath(text.gameObject()) + ": \"" + text.text() +
                              "\" needs " + std::to_string(int(size.x)) + "x" +
                              std::to_string(int(size.y)) + ", has " +
                              std::to_string(int(item.rect.width)) + "x" +
                              std::to_string(int(item.rect.height)));
            }
        }
        return out;
    }

    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    // Reset in TearDown and not left to the destructor, which runs after the renderer has been
    // destroyed.
    std::unique_ptr<Engine::RenderDevice> _device;
};

}  // namespace

TEST_F(TextFit, EveryScreenTextFitsItsBoxInBothLanguages) {
    ManagerLanguage* language = ManagerLanguage::Instance();
    // The longest values the widgets are given: big balances, the dialogs the screens build.
    data->_coin = 999999;
    data->_gem = 999999;
    data->_energy = 999;
    const std::string outOf = language->GetText(TitleKey::OutOf);
    for (const char* lang : {"En", "Vi"}) {
        SCOPED_TRACE(lang);
        // ChangeLanguage takes no argument and moves on from the current language, so the loop
        // relies on starting in English and on this order of the list.
        if (std::string(lang) == "Vi") language->ChangeLanguage();
        // The bottom bar is a part and not a screen of its own, so it needs a canvas to be laid
        // out and drawn.
        Engine::GameObject* canvas = world->CreateObject("Menu");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::CanvasScaler>();
        canvas->AddComponent<Engine::Canvas>();
        Engine::Instantiate("Prefabs/UI/Parts/bottomBar", canvas);
        UIBase<UITopAssets>::GetInstance();
        UIBase<UIInfoBooster>::GetInstance();
        Engine::GameObject* warning = Engine::Instantiate("Prefabs/UI/popupWarning");
        UIConfirm* confirm = UIBase<UIConfirm>::GetInstance();
        Frame(2);
        EXPECT_THAT(Overflowing(), IsEmpty());
        // Built inside the loop, after the language change, because the pieces come from the
        // current language.
        const std::string dialogs[] = {
            language->GetText(TitleKey::OutOf) + "coins\n" + language->GetText(TitleKey::BuyMore),
            language->GetText(TitleKey::OutOf) + "gem!\n" + language->GetText(TitleKey::BuyMore),
            language->GetText(TitleKey::YouGot) + "5000 coins",
            language->GetText("unlock_question"),
            language->GetText(TitleKey::OutOf) + "coin!\n" + language->GetText(TitleKey::BuyMore),
            language->GetText(TitleKey::YouGot) + "300000 coin!",
            language->GetText(TitleKey::YouGot) + "BoosterShield x10!",
            language->GetText("reset_question")};
        for (const std::string& title : dialogs) {
            // Shown with yes and no, so the text is measured together with both buttons.
            confirm->Show(
                title, [] {}, [] {}, nullptr);
            Frame();
            EXPECT_THAT(Overflowing(), IsEmpty());
        }
        // What was created directly is destroyed directly and the other two screens are hidden;
        // after the frame, the next language starts with new widgets.
        for (Engine::GameObject* o : {canvas, warning, &confirm->gameObject()})
            world->Destroy(o);
        UIBase<UITopAssets>::GetInstance()->Hide();
        UIBase<UIInfoBooster>::GetInstance()->Hide();
        Frame();
    }
}

TEST_F(TextFit, TheShopUpgradeSettingsAndRatingTextsFitTheirBoxesInBothLanguages) {
    ManagerLanguage* language = ManagerLanguage::Instance();
    Cheats::CheatHandler::Create();  // the settings' developer tools shown
    data->_coin = 999999;
    data->_gem = 999999;
    for (const char* lang : {"En", "Vi"}) {
        SCOPED_TRACE(lang);
        if (std::string(lang) == "Vi") language->ChangeLanguage();
        // The shop, one tab at a time.
        UIShop* shop = UIShop::Open(true, false, false);
        ASSERT_NE(shop, nullptr);
        for (int tab = 0; tab < 3; ++tab) {
            // One flag is true in each pass: tab 1 gives false, true, false.
            shop->ShowTab(tab == 0, tab == 1, tab == 2);
            Frame();
            EXPECT_THAT(Overflowing(), IsEmpty()) << "tab " << tab;
        }
        shop->Hide();
        // The booster purchase popup with each booster's title and description, the largest
        // price the pre-level screen asks.
        for (const Booster booster : kAllBoosters) {
            // Hide and the frame below remove the popup, so each booster gets a new one and no
            // text is carried over from the last.
            UIBuyItem* buy = UIBase<UIBuyItem>::GetInstance();
            buy->Booster(booster);
            buy->Amount(10);
            buy->Price(9999);
            Frame();
            EXPECT_THAT(Overflowing(), IsEmpty()) << BoosterName(booster);
            buy->Hide();
            Frame();
        }
        UIUnlock* unlock = UIBase<UIUnlock>::GetInstance();
        unlock->Price(60000);
        Frame();
        EXPECT_THAT(Overflowing(), IsEmpty());
        unlock->Hide();
        // The settings with the developer tools, then each page of the rating.
        Engine::GameObject* settings = Engine::Instantiate("Prefabs/UI/popupSettings");
        Frame();
        EXPECT_THAT(Overflowing(), IsEmpty());
        settings->GetComponent<UISettings>()->_testInputField->SetText("999");
        world->Destroy(settings);
        UIRating* rating = UIBase<UIRating>::GetInstance();
        Frame();
        EXPECT_THAT(Overflowing(), IsEmpty());
        // Moves the rating on to its input page; sending below moves it to the last one. Each page
        // is measured after a frame of its own.
        rating->OnRateButtonPressed();
        // Wide letters make a demanding entry: 4 + 1 + 30 = 35 characters, with one space where a
        // line may break.
        rating->inputText->SetText(std::string(4, 'W') + " " + std::string(30, 'w'));
        Frame();
        EXPECT_THAT(Overflowing(), IsEmpty());
        rating->OnSendButtonPressed();
        Frame();
        EXPECT_THAT(Overflowing(), IsEmpty());
        rating->Hide();
        Frame();
    }
}

namespace {
// Every layer of a screen at once (locks, timers, overlays), so that each of its texts is laid
// out; they overlap, which does not matter for whether each one fits.
void ShowEveryLayer(Engine::GameObject& o) {
    // The parent is switched on before its children, and nothing is switched back afterwards, so a
    // screen treated this way is destroyed and not used again.
    o.SetActive(true);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        ShowEveryLayer(*o.Child(i));
}
}  // namespace

TEST_F(TextFit, EveryRewardScreenTextFitsItsBoxInBothLanguages) {
    ManagerLanguage* language = ManagerLanguage::Instance();
    // The longest values the screens show: many spins, the longest turn clock, a large reward.
    data->_luckyWheelData.SpinCount = 99;
    // A video taken just now leaves the whole waiting time on the clock.
    data->_luckyWheelData.TimePointClickAds = Engine::WallClock::Now();
    for (const char* lang : {"En", "Vi"}) {
        SCOPED_TRACE(lang);
        if (std::string(lang) == "Vi") language->ChangeLanguage();
        std::vector<Engine::Component*> screens = {
            UIBase<UIDailyGift>::GetInstance(), UIBase<UIHourlyGift>::GetInstance(),
            UIBase<UILuckyWheel>::GetInstance(), UIBase<UIGift>::GetInstance()};
        // The screens get their first frames before the layers are forced on, so that their own
        // set-up does not hide them again unnoticed.
        Frame(2);
        for (Engine::Component* screen : screens)
            ShowEveryLayer(screen->gameObject());
        // Opened after the layers were forced on, so this popup and the intro below are measured
        // as they show themselves.
        UIDailyGiftInfo::Open(99999, DailyGiftType::Coin, nullptr);
        for (auto type : {RewardInterstitialPopupType::Play, RewardInterstitialPopupType::Win}) {
            UIIntroScreen::Offer(type, true, language->GetText("intro_description_play"), nullptr);
            Frame(2);
            EXPECT_THAT(Overflowing(), IsEmpty());
        }
        // Added late because they exist only from here on; all six then go together, and the next
        // language builds them anew.
        screens.push_back(UIBase<UIDailyGiftInfo>::GetInstance());
        screens.push_back(UIBase<UIIntroScreen>::GetInstance());
        for (Engine::Component* screen : screens)
            world->Destroy(&screen->gameObject());
        Frame();
    }
}

TEST_F(TextFit, TheUpgradeScreenFitsEveryShipAndItsLargestPricesInBothLanguages) {
    ManagerLanguage* language = ManagerLanguage::Instance();
    Engine::GameObject* managers = &data->gameObject();
    // Climbs from the player data to the topmost parent, so that the whole tree of managers is
    // kept. This must come before LoadScene, which would otherwise take the data and the language
    // manager away with the old scene.
    while (managers->transform().parent())
        managers = &managers->transform().parent()->gameObject();
    world->DontDestroyOnLoad(managers);
    ASSERT_TRUE(Engine::Scenes::LoadScene("UpgradeScene"));
    Frame();
    UIUpgrade* screen = UIBase<UIUpgrade>::GetInstance();
    ASSERT_NE(screen, nullptr);
    data->_coin = 999999;
    for (ShipData& ship : data->_shipData) {
        ship._levelDamage = 19;  // the dearest step of each track
        ship._levelBullet = 5;
    }
    for (const char* lang : {"En", "Vi"}) {
        SCOPED_TRACE(lang);
        if (std::string(lang) == "Vi") language->ChangeLanguage();
        for (const char* ship : {"Tinker", "Thunder", "Hammer"}) {
            // Each ship brings its own texts and prices, so each is selected and measured in turn.
            screen->OnClickShip(ship);
            Frame();
            EXPECT_THAT(Overflowing(), IsEmpty()) << ship;
        }
        screen->OnClikUpgradeDamage();  // to "Max"
        Frame();
        EXPECT_THAT(Overflowing(), IsEmpty());
    }
}

TEST_F(TextFit, TheBattleStartUpAndResultScreensFitInBothLanguages) {
    ManagerLanguage* language = ManagerLanguage::Instance();
    // Provided through the service locator before the first screen that may ask for it is created.
    Halvorin::ServiceLocator::Instance().Provide(std::make_shared<Halvorin::SceneManager>());
    // The longest values they show.
    data->_coin = 999999;
    data->_gem = 999999;
    data->_currentLevel = 30;
    data->_levelUnlocked = 30;
    data->_earnCoin = 999999;
    data->_earnGem = 99999;
    data->_earnScore = 9999999;
    // 99 x 60 + 59, that is 99 minutes and 59 seconds.
    data->_earnTime = 5999;
    data->earnStar = 3;
    for (const char* lang : {"En", "Vi"}) {
        SCOPED_TRACE(lang);
        if (std::string(lang) == "Vi") language->ChangeLanguage();
        Engine::Instantiate("Prefabs/UI/gamePlay");
        Frame();
        // Set after the HUD's first frame, so that its start-up cannot replace them; the calls
        // below then bring them into the labels.
        data->_bulletCurrentLevel = 10;
        data->_boosterAmount[Booster::BoosterHeart] = 999;
        data->_maxWave = 10;
        data->_currentWave = 9;
        UIGamePlay* hud = world->FindObjectOfType<UIGamePlay>();
        hud->ShowWaveTitle();
        hud->UpdateBoosterInformation();
        hud->Pause();  // shows the hold-to-play hint
        Frame();
        EXPECT_THAT(Overflowing(), IsEmpty());
        // The title is measured for both cases, with wave 9 below the maximum of 10 and then equal
        // to the maximum.
        data->_maxWave = 9;
        hud->ShowWaveTitle();
        // Pausing by the button opens the settings over the battle, so both are measured together;
        // the settings are hidden again before the revive popup.
        hud->OnClickPause();
        Frame(2);
        EXPECT_THAT(Overflowing(), IsEmpty());
        UIBase<UISettings>::GetInstance()->gameObject().SetActive(false);
        // Every revive offer at once, the dearest gem price.
        data->_reviveCount = 5;
        data->_reviveGemCost = 980;
        UIRevive* revive = UIBase<UIRevive>::GetInstance();
        // The offers are forced on, since which of them show would otherwise depend on the
        // player's state.
        for (auto* offer : {&revive->_btnCoin, &revive->_btnVideo, &revive->_btnHeart})
            (*offer)->SetActive(true);
        Frame(2);
        EXPECT_THAT(Overflowing(), IsEmpty());
        // The battle's screens are removed so that the result popups are measured on their own.
        for (Engine::GameObject* o : {&revive->gameObject(), &hud->gameObject(),
                                      &UIBase<UITopAssets>::GetInstance()->gameObject()})
            world->Destroy(o);
        for (const char* popup : {"Prefabs/UI/popupWin", "Prefabs/UI/popupDefeat"}) {
            Engine::GameObject* shown = Engine::Instantiate(popup);
            Frame(2);
            EXPECT_THAT(Overflowing(), IsEmpty()) << popup;
            world->Destroy(shown);
        }
        for (const bool lost : {false, true}) {
            data->_isLose = lost;
            Engine::Scenes::LoadScene("WinLoseScene");
            Frame(2);
            if (UIWinLose* result = world->FindObjectOfType<UIWinLose>()) {
                // The locked video button and its label are shown by hand; 1999998 is twice the
                // 999999 coins earned.
                result->_btnVideoRewardsLock->gameObject().SetActive(true);
                result->_bonusCoinLock->SetText("1999998");
            }
            Frame();
            EXPECT_THAT(Overflowing(), IsEmpty()) << (lost ? "lost" : "won");
            // Credited on leaving: the same again for the next one.
            data->_earnCoin = 999999;
            data->_earnGem = 99999;
            data->_coin = 999999;
            data->_gem = 999999;
        }
        // The result scene credits the earnings when it is left, so they are cleared before the
        // next scene is loaded.
        data->_earnCoin = 0;  // nothing more to credit
        data->_earnGem = 0;
        // Loaded one after another, each with two frames to build its screens before they are
        // measured.
        for (const char* scene : {"Home", "LevelScene", "PlayScene", "Loading", "Splash"}) {
            Engine::Scenes::LoadScene(scene);
            Frame(2);
            EXPECT_THAT(Overflowing(), IsEmpty()) << scene;
        }
        data->_sceneName = "Level1";
        Engine::Scenes::LoadScene("WinLoseScene");  // back to a scene that loads nothing
        Frame();
        // Puts back the values this round cleared or may have changed, so that the Vietnamese
        // round is measured with the same long numbers.
        data->_currentLevel = 30;
        data->_earnCoin = 999999;
        data->_earnGem = 99999;
    }
}
