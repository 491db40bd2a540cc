/*
 * Draws one level button from its number, its stars and the player's progress. Each setter stores
 * its value and redraws only its own part; a press records the level and opens the pre-level
 * screen.
 */
#include "game/screens/home/UILevelItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/progress/ManagerData.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/home/UIPlay.h"

namespace App {

namespace {

void ShowImage(const Engine::Handle<Engine::Image>& image, bool shown) {
    if (Engine::Image* i = image.Get()) i->gameObject().SetActive(shown);
}

}  // namespace

void UILevelItem::Awake() {
    ScreenHandler::ResolveInjection(*this);
}

void UILevelItem::Level(int value) {
    level = value;
    UpdateLevel();
}

void UILevelItem::Star(int value) {
    star = value;
    UpdateStar();
}

void UILevelItem::UpdateLevel() {
    if (Engine::Text* text = levelText.Get()) text->SetText(std::to_string(level));
    const ManagerData* data = ManagerData::Instance();
    const bool current = data && level == data->_currentLevel;
    // The current level stays open even above the unlocked one: with 5 unlocked and 7 current, 6
    // and 8 are locked but 7 is not. Without player data everything is locked.
    isLock = !data || (!current && level > data->_levelUnlocked);
    ShowImage(backgroundLock, isLock);
    ShowImage(backgroundLight, current);
    ShowImage(backgroundCurrent, current);
    ScreenHandler::Show(starLayer, !isLock);
}

void UILevelItem::UpdateStar() {
    // With a value of 2, icons 0 and 1 are shown and icon 2 is hidden.
    for (std::size_t i = 0; i < starOns.size(); ++i)
        ScreenHandler::Show(starOns[i], static_cast<int>(i) < star);
}

void UILevelItem::OnClickPlay() {
    if (isLock) return;
    ScreenHandler::Click(_logManager, Track::Category::scene_level, "play level");
    // Written before the scene change, so the next screen can read the chosen level.
    if (ManagerData* data = ManagerData::Instance()) data->_currentLevel = level;
    ScreenHandler::LoadScene<UIPlay>(_sceneManager, MySceneNames::PlayScene);
}

}  // namespace App
