/*
 * Registers the four reward managers under the names by which content refers to them, so each
 * string must stay in step with the content that uses it.
 */
#include "game/rewards/RewardsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/rewards/ManagerDailyGift.h"
#include "game/rewards/ManagerGift.h"
#include "game/rewards/ManagerHourlyGift.h"
#include "game/rewards/ManagerLuckyWheel.h"

namespace App {

void RegisterRewardsComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<ManagerDailyGift>("ManagerDailyGift");
    ComponentRegistry::Register<ManagerHourlyGift>("ManagerHourlyGift");
    ComponentRegistry::Register<ManagerLuckyWheel>("ManagerLuckyWheel");
    ComponentRegistry::Register<ManagerGift>("ManagerGift");
}

}  // namespace App
