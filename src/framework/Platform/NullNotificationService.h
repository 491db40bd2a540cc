#pragma once

#include "framework/Platform/INotificationService.h"

namespace Halvorin {

// Stands in where no notification service is set: nothing is scheduled.
class NullNotificationService final : public INotificationService {
public:
    void RegisterChannel(const NotificationChannel& /*channel*/) override {}
    void CancelAllNotifications() override {}
    void SendNotification(const std::string& /*channelId*/, const std::string& /*title*/,
                          const std::string& /*text*/, std::int64_t /*fireTime*/) override {}
};

}  // namespace Halvorin
