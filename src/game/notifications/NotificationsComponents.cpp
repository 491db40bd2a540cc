/*
 * Ties the string "ManagerNotification" to its class; templates must use exactly this name to
 * create it.
 */
#include "game/notifications/NotificationsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/notifications/ManagerNotification.h"

namespace App {

void RegisterNotificationsComponents() {
    Engine::ComponentRegistry::Register<ManagerNotification>("ManagerNotification");
}

}  // namespace App
