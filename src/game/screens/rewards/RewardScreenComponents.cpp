/*
 * Registers the reward screens, their item components and the rewards gallery under the names
 * content refers to them by. The registration has to run before content that uses these names is
 * loaded.
 */
#include "game/screens/rewards/RewardScreenComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/screens/gallery/RewardsGallery.h"
#include "game/screens/rewards/UIDailyGift.h"
#include "game/screens/rewards/UIDailyGiftInfo.h"
#include "game/screens/rewards/UIDailyGiftItem.h"
#include "game/screens/rewards/UIGift.h"
#include "game/screens/rewards/UIHourlyGift.h"
#include "game/screens/rewards/UIHourlyGiftItem.h"
#include "game/screens/rewards/UILuckyWheel.h"
#include "game/screens/rewards/UILuckyWheelItem.h"

namespace App {

void RegisterRewardScreenComponents() {
    using Engine::ComponentRegistry;
    // The type and the string are separate: renaming a class leaves content working as long as its
    // string stays the same, while a changed string needs the same change in content.
    ComponentRegistry::Register<UIDailyGift>("UIDailyGift");
    ComponentRegistry::Register<UIDailyGiftItem>("UIDailyGiftItem");
    ComponentRegistry::Register<UIDailyGiftInfo>("UIDailyGiftInfo");
    ComponentRegistry::Register<UIHourlyGift>("UIHourlyGift");
    ComponentRegistry::Register<UIHourlyGiftItem>("UIHourlyGiftItem");
    ComponentRegistry::Register<UILuckyWheel>("UILuckyWheel");
    ComponentRegistry::Register<UILuckyWheelItem>("UILuckyWheelItem");
    ComponentRegistry::Register<UIGift>("UIGift");
    ComponentRegistry::Register<RewardsGallery>("RewardsGallery");
}

}  // namespace App
