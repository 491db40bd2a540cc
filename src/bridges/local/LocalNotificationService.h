#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bridges/local/JsonLinesFile.h"
#include "framework/Platform/INotificationService.h"
#include "framework/Platform/NotificationChannel.h"

namespace Halvorin {

// Stands in for the device's local notifications on the desktop. Every call is one line of
// "notifications.jsonl" in the data folder and one "notification" line of the headless trace
// (name = the call), "at" being the game's wall clock when it was made:
//
//   {"call": "register_channel", "at": T, "channel": "...", "channelName": "...", "importance": 4,
//    "description": "..."}
//   {"call": "cancel_all", "at": T}
//   {"call": "schedule", "at": T, "channel": "...", "title": "...", "text": "...",
//    "due": S, "dueUtc": "2024-05-01T12:00:00Z"}
//   {"call": "shown", "at": T, "channel": ..., "title": ..., "text": ..., "due": ..., "dueUtc":
//   ...}
//
// The file outlives the run as a device's schedule does: at the next start, what was scheduled
// after the last cancel and not yet shown is pending again; what fell due while the game was
// closed is shown then, as a system banner (the window draws it), and noted as "shown".
class LocalNotificationService final : public INotificationService {
public:
    struct Notification {
        std::string channel;
        std::string title;
        std::string text;
        std::int64_t due = 0;  // seconds since 1970 UTC
    };

    static constexpr const char* FileName = "notifications.jsonl";

    // Without a data folder nothing is read or written. A damaged line of an earlier run's file
    // is reported with one error naming it and skipped.
    explicit LocalNotificationService(const std::string& dataDir);

    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAllNotifications() override;
    void SendNotification(const std::string& channelId, const std::string& title,
                          const std::string& text, std::int64_t fireTime) override;

    // Scheduled, not cancelled and not yet shown, in the order scheduled.
    const std::vector<Notification>& Pending() const { return _pending; }
    const std::vector<NotificationChannel>& Channels() const { return _channels; }
    // [{"channel", "title", "text", "due", "dueUtc"}, ...] of the pending ones.
    nlohmann::json PendingJson() const;

    // "2024-05-01T12:00:00Z"; empty past what the calendar can show.
    static std::string UtcText(std::int64_t seconds);

private:
    void ReadEarlierRun(const std::string& path);
    void ShowDueSinceLastRun();
    void Record(const char* call, nlohmann::ordered_json details);
    static nlohmann::ordered_json Describe(const Notification& notification);

    JsonLinesFile _file;
    std::vector<NotificationChannel> _channels;
    std::vector<Notification> _pending;
};

}  // namespace Halvorin
