/*
 * Leads to the play scene by a scene load, but to the lucky wheel by activating an existing popup;
 * when GetInstance gives null, nothing opens.
 */
#include "game/screens/seams/LaterScreens.h"

#include "game/screens/base/ScreenHandler.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/home/UIPlay.h"
#include "game/screens/rewards/UILuckyWheel.h"

namespace App::Seams {

void LaterScreens::OpenPlayScene(const std::shared_ptr<Halvorin::ISceneManager>& scenes) {
    ScreenHandler::LoadScene<UIPlay>(scenes, MySceneNames::PlayScene);
}

void LaterScreens::OpenLuckyWheel() {
    if (UILuckyWheel* wheel = UIBase<UILuckyWheel>::GetInstance())
        wheel->gameObject().SetActive(true);
}

}  // namespace App::Seams
