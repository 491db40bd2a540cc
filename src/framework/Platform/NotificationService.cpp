/*
 * Keeps the process's notification service in one replaceable slot, with a null service as
 * fallback.
 */
#include "framework/Platform/NotificationService.h"

#include <utility>

#include "framework/Platform/NullNotificationService.h"

namespace Halvorin {

namespace {
std::shared_ptr<INotificationService>& Slot() {
    static std::shared_ptr<INotificationService> service;
    return service;
}
}  // namespace

INotificationService& NotificationService::Current() {
    static NullNotificationService none;
    // The reference does not own the service: after Set replaces it, it lasts only while someone
    // holds the pointer Set returned.
    return Slot() ? *Slot() : none;
}

std::shared_ptr<INotificationService> NotificationService::Set(
    std::shared_ptr<INotificationService> service) {
    return std::exchange(Slot(), std::move(service));
}

}  // namespace Halvorin
