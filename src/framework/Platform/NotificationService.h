#pragma once

#include <memory>

#include "framework/Platform/INotificationService.h"

namespace Halvorin {

// The device's notification service for the process. The platform's stand-in sets it when it is
// installed; until then (and after Set(nullptr)) a null service answers.
class NotificationService {
public:
    static INotificationService& Current();
    // Answers the previous one.
    static std::shared_ptr<INotificationService> Set(std::shared_ptr<INotificationService> service);
};

}  // namespace Halvorin
