/*
 * Connects the screens to the engine: the component types that content can name, a content check
 * and a member of the state dump. The registered names matter beyond creating components, since
 * ScreenContentCheck looks up the dictionary's screen names in the same registry and OpenScreens
 * takes its class names from there.
 */
#include "game/screens/base/ScreenComponents.h"

#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "game/screens/base/OpenScreens.h"
#include "game/screens/base/ScreenContentCheck.h"
#include "game/screens/common/UIBottom.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/common/UIInfoBooster.h"
#include "game/screens/common/UIInfoItem.h"
#include "game/screens/common/UITopAssets.h"
#include "game/screens/common/UIWarning.h"
#include "game/screens/device/CameraSafeArea.h"
#include "game/screens/device/CheckBannerVisible.h"
#include "game/screens/device/FixCanvasIpad.h"
#include "game/screens/device/FixRotate.h"
#include "game/screens/device/LightMap.h"
#include "game/screens/device/SafeAreaFilter.h"
#include "game/screens/gallery/ScreenGallery.h"

namespace App {

void RegisterScreenComponents() {
    using Engine::ComponentRegistry;
    // UIConfirm, UITopAssets, UIWarning and UIInfoBooster are also keys of MyPrefabPath's
    // dictionary. The spelling must match there, because the content check passes over a name it
    // does not find registered.
    ComponentRegistry::Register<UIConfirm>("UIConfirm");
    ComponentRegistry::Register<UITopAssets>("UITopAssets");
    ComponentRegistry::Register<UIBottom>("UIBottom");
    ComponentRegistry::Register<UIWarning>("UIWarning");
    ComponentRegistry::Register<UIInfoBooster>("UIInfoBooster");
    ComponentRegistry::Register<UIInfoItem>("UIInfoItem");
    ComponentRegistry::Register<CameraSafeArea>("CameraSafeArea");
    ComponentRegistry::Register<SafeAreaFilter>("SafeAreaFilter");
    ComponentRegistry::Register<FixCanvasIpad>("FixCanvasIpad");
    ComponentRegistry::Register<FixRotate>("FixRotate");
    ComponentRegistry::Register<LightMap>("LightMap");
    ComponentRegistry::Register<CheckBannerVisible>("CheckBannerVisible");
    ComponentRegistry::Register<ScreenGallery>("ScreenGallery");

    Engine::Resources::AddContentCheck("screens", &ScreenContentCheck::Run);
    // A function is handed over instead of a finished list, so the names are gathered when it is
    // called and not at registration.
    Engine::Application::SetStateMember("screens",
                                        [] { return nlohmann::json(OpenScreens::Names()); });
}

}  // namespace App
