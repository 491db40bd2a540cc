/*
 * Keeps the schedule of notifications in memory and mirrors each change to a log that the next run
 * replays. The constructor first rebuilds the channels and the pending list from that log, then
 * shows what has fallen due. The public calls change the lists first and then go through Record,
 * which writes the same step to the file and to the trace. The record names and members written
 * here are the ones ReadEarlierRun looks for, so the two must change together.
 */
#include "bridges/local/LocalNotificationService.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "engine/content/ResourceFiles.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/SystemBanner.h"
#include "engine/platform/WallClock.h"

namespace Halvorin {

namespace {

using Json = nlohmann::ordered_json;

// False when the member is absent or not a string; out then keeps its old value.
bool ReadText(const Json& line, const char* member, std::string& out) {
    const auto it = line.find(member);
    if (it == line.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// A number written with a fraction, even 4.0, is refused, because the parser stores it as a float.
bool ReadWhole(const Json& line, const char* member, std::int64_t& out) {
    const auto it = line.find(member);
    if (it == line.end() || !it->is_number_integer()) return false;
    const auto value = Engine::JsonNumber<std::int64_t>(*it);
    if (!value) return false;
    out = *value;
    return true;
}

}  // namespace

LocalNotificationService::LocalNotificationService(const std::string& dataDir)
    : _file(dataDir, FileName) {
    if (_file.Path().empty()) return;
    // The replay has to come first, since ShowDueSinceLastRun looks at nothing but the pending
    // list it fills.
    ReadEarlierRun(_file.Path());
    ShowDueSinceLastRun();
}

// Applies the records in file order. The lines schedule A, cancel_all, schedule B, schedule C,
// shown B leave C alone pending.
void LocalNotificationService::ReadEarlierRun(const std::string& path) {
    std::error_code ec;
    // No file is the normal first run and is not reported; the error code form keeps a failed
    // check from throwing.
    if (!std::filesystem::exists(path, ec)) return;
    std::string why;
    const auto text = Engine::ReadFileText(path, &why);
    if (!text) {
        Engine::Log::Error("Notifications: cannot read '" + path + "': " + why +
                           "; nothing scheduled by an earlier run is pending");
        return;
    }
    std::istringstream in(*text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Blank lines are counted before they are skipped, so the number in an error matches the
        // line in the file.
        ++number;
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Through the one reader (bounded depth and numbers), then kept in file order.
        const auto parsed = Engine::ParseJson(raw, path, nullptr);
        const Json line = parsed ? Json(*parsed) : Json();
        std::string call;
        bool ok = parsed && line.is_object() && ReadText(line, "call", call);
        if (ok && call == "register_channel") {
            NotificationChannel channel;
            std::int64_t importance = 0;
            ok = ReadText(line, "channel", channel.Id) &&
                 ReadText(line, "channelName", channel.Name) &&
                 ReadWhole(line, "importance", importance) &&
                 ReadText(line, "description", channel.Description);
            channel.Importance = static_cast<int>(importance);
            if (ok) {
                // A later registration replaces the earlier one and moves to the end, as in
                // RegisterChannel, so an id occurs once in the list.
                std::erase_if(_channels, [&](const auto& c) { return c.Id == channel.Id; });
                _channels.push_back(channel);
            }
        } else if (ok && call == "cancel_all") {
            _pending.clear();
        } else if (ok && (call == "schedule" || call == "shown")) {
            Notification n;
            ok = ReadText(line, "channel", n.channel) && ReadText(line, "title", n.title) &&
                 ReadText(line, "text", n.text) && ReadWhole(line, "due", n.due);
            if (ok && call == "schedule") {
                _pending.push_back(n);
            } else if (ok) {
                // Removes one match at most: the same reminder scheduled twice and shown once
                // stays pending once. A shown record with no match changes nothing and is no
                // error.
                const auto same = std::find_if(_pending.begin(), _pending.end(), [&](auto& p) {
                    return p.due == n.due && p.title == n.title && p.text == n.text;
                });
                if (same != _pending.end()) _pending.erase(same);
            }
        } else {
            ok = false;
        }
        if (!ok) {
            Engine::Log::Error("Notifications: '" + path + "' line " + std::to_string(number) +
                               " is not a notification record; skipped");
        }
    }
}

// Runs from the constructor alone, so a notification that falls due while the game is running
// stays pending until the next start.
void LocalNotificationService::ShowDueSinceLastRun() {
    const std::int64_t now = Engine::WallClock::Now();
    std::vector<Notification> due;
    // The predicate copies an entry out as it marks it for removal; one due exactly now counts as
    // due.
    std::erase_if(_pending, [&](const Notification& n) {
        if (n.due > now) return false;
        due.push_back(n);
        return true;
    });
    // Stable, so entries with equal times keep the order they were scheduled in: 300, 100a, 100b
    // becomes 100a, 100b, 300.
    std::stable_sort(due.begin(), due.end(),
                     [](const Notification& a, const Notification& b) { return a.due < b.due; });
    for (const Notification& n : due) {
        // This record is what makes the next replay take the notification off the pending list;
        // without it the banner would come up again at each start.
        Record("shown", Describe(n));
        Engine::SystemBanner::Show(n.title, n.text);
    }
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    std::erase_if(_channels, [&](const auto& c) { return c.Id == channel.Id; });
    _channels.push_back(channel);
    Record("register_channel", {{"channel", channel.Id},
                                {"channelName", channel.Name},
                                {"importance", channel.Importance},
                                {"description", channel.Description}});
}

// The registered channels stay, so sending again needs no new registration.
void LocalNotificationService::CancelAllNotifications() {
    _pending.clear();
    Record("cancel_all", Json::object());
}

void LocalNotificationService::SendNotification(const std::string& channelId,
                                                const std::string& title, const std::string& text,
                                                std::int64_t fireTime) {
    const bool known = std::any_of(_channels.begin(), _channels.end(),
                                   [&](const auto& c) { return c.Id == channelId; });
    if (!known) {
        // A device drops it; kept here so that the mistake shows in the file and the dump.
        Engine::Log::Warning("Notification \"" + title + "\" sent on the unregistered channel \"" +
                             channelId + "\"");
    }
    Notification n{channelId, title, text, fireTime};
    // The fire time is not compared with the clock: one already past is kept as pending too.
    _pending.push_back(n);
    Record("schedule", Describe(n));
}

nlohmann::json LocalNotificationService::PendingJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Notification& n : _pending)
        list.push_back(nlohmann::json(Describe(n)));
    return list;
}

std::string LocalNotificationService::UtcText(std::int64_t seconds) {
    const auto whole = static_cast<std::time_t>(seconds);
    std::tm utc{};
    // The first test catches a time_t too narrow for the value; gmtime_r gives null when the year
    // does not fit. As an example, 1714564800 becomes 2024-05-01T12:00:00Z.
    if (static_cast<std::int64_t>(whole) != seconds || gmtime_r(&whole, &utc) == nullptr) {
        return "";
    }
    char buffer[40];
    if (std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0) return "";
    return buffer;
}

Json LocalNotificationService::Describe(const Notification& n) {
    // The replay reads the number in "due"; "dueUtc" is there for people and is not read back.
    return {{"channel", n.channel},
            {"title", n.title},
            {"text", n.text},
            {"due", n.due},
            {"dueUtc", UtcText(n.due)}};
}

void LocalNotificationService::Record(const char* call, Json details) {
    // The ordered type keeps "call" and "at" at the front of the line. A detail with either name
    // would overwrite it.
    Json line = {{"call", call}, {"at", Engine::WallClock::Now()}};
    for (auto it = details.begin(); it != details.end(); ++it)
        line[it.key()] = it.value();
    _file.Append(line);
    Engine::Trace::Write("notification", call, nlohmann::json(details));
}

}  // namespace Halvorin
