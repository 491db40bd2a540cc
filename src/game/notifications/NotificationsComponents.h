#pragma once

namespace App {

// ManagerNotification, by name, for the persistent manager template.
void RegisterNotificationsComponents();

}  // namespace App
