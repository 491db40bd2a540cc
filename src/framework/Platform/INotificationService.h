#pragma once

#include <cstdint>
#include <string>

#include "framework/Platform/NotificationChannel.h"

namespace Halvorin {

// The device's local notifications: reminders the device shows at a set time, whether or not
// the game runs then.
class INotificationService {
public:
    virtual ~INotificationService() = default;

    // Registering a channel again replaces its settings.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Removes every notification of the game, scheduled or already shown.
    virtual void CancelAllNotifications() = 0;
    // Schedules one notification on a registered channel, due at a wall-clock instant (whole
    // seconds since 1970 UTC; the device shows it in its own time zone).
    virtual void SendNotification(const std::string& channelId, const std::string& title,
                                  const std::string& text, std::int64_t fireTime) = 0;
};

}  // namespace Halvorin
