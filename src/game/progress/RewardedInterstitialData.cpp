/*
 * Obtains the offer table and draws a booster from it. Load tries the remote text first and falls
 * back to the bundled resource, sending both through Parse. Parse fills a record of its own and
 * hands it over only once the whole text has been accepted, so a rejected remote text leaves
 * nothing behind for the resource step. DrawBooster works on the finished table with a number
 * supplied by the caller and keeps no state between draws.
 */
#include "game/progress/RewardedInterstitialData.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "framework/RemoteConfig/IRemoteConfigManager.h"
#include "framework/Services/ServiceLocator.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

// Adds the quotes only and escapes nothing inside, so the result suits messages, not JSON output.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// A 32-bit integer member, kept when absent; negative values read as 0.
bool ReadCount(const Json& object, const char* member, int& value, const std::string& where,
               std::string& why) {
    const auto found = object.find(member);
    if (found == object.end()) return true;
    // The bounds are tested before get<int>, which would narrow a wider number silently:
    // 3000000000 is refused here. So is 2.0, because the parser stores it as a float.
    if (!found->is_number_integer() || *found > Json(std::numeric_limits<int>::max()) ||
        *found < Json(std::numeric_limits<int>::min())) {
        why = where + Quoted(member) + " is " + found->dump() + ", not a whole number";
        return false;
    }
    value = std::max(0, found->get<int>());
    return true;
}

}  // namespace

bool RewardedInterstitialData::Parse(std::string_view text, RewardedInterstitialData& record,
                                     std::string& why) {
    // The final false turns parser exceptions off; malformed text comes back as a discarded value,
    // which the next test catches.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        why = "is not JSON";
        return false;
    }
    if (!json.is_object()) {
        why = "is " + json.dump() + ", not a JSON object";
        return false;
    }
    // Starting from a new record means an absent "Coins" yields 2000, not whatever the caller's
    // record held.
    RewardedInterstitialData read;
    if (!ReadCount(json, "Coins", read.Coins, "member ", why)) return false;
    if (const auto boosters = json.find("BoosterTypes"); boosters != json.end()) {
        if (!boosters->is_object()) {
            why = "member \"BoosterTypes\" is " + boosters->dump() + ", not a JSON object";
            return false;
        }
        // ordered_json iterates in the order of the text, which DrawBooster depends on; plain
        // nlohmann::json would sort the names. One bad entry rejects the whole table.
        for (const auto& [name, entry] : boosters->items()) {
            const std::string where = "booster " + Quoted(name) + ": ";
            const auto booster = ParseBooster(name);
            if (!booster) {
                why = where + "no such booster";
                return false;
            }
            if (!entry.is_object()) {
                why = where + entry.dump() + " is not a JSON object";
                return false;
            }
            // An empty entry {} keeps amount 1 and percent 100. A draw of 0..99 that reaches it
            // always stops there, so entries after it are never offered.
            ItemData item;
            if (!ReadCount(entry, "Amount", item.Amount, where, why) ||
                !ReadCount(entry, "Percent", item.Percent, where, why)) {
                return false;
            }
            read.BoosterTypes.emplace_back(*booster, item);
        }
    }
    record = std::move(read);
    return true;
}

RewardedInterstitialData RewardedInterstitialData::Load(
    Halvorin::IRemoteConfigManager* remoteConfigManager) {
    RewardedInterstitialData record;
    const std::string useResource = std::string("; using ") + kResource;
    std::string why;
    if (!remoteConfigManager) {
        Engine::Log::Error(std::string("Remote ") + Quoted(kRemoteKey) +
                           " cannot be read: there is no remote configuration" + useResource);
    } else {
        std::string remote;
        // Tells a failed fetch, already logged, from a text to parse. Without it the untouched
        // string would go to Parse and cause a second error.
        bool read = false;
        try {
            remote = remoteConfigManager->GetString(kRemoteKey);
            read = true;
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Remote ") + Quoted(kRemoteKey) + " cannot be read (" +
                               e.what() + ")" + useResource);
        }
        // The comparison is with the exact text: "{ }" with a space would be parsed and accepted
        // as 2000 coins and no boosters.
        if (read && remote != "{}") {
            if (Parse(remote, record, why)) return record;
            Engine::Log::Error(std::string("Remote ") + Quoted(kRemoteKey) + " " + why +
                               useResource);
        }
    }
    // Reached when the remote configuration is absent, the fetch threw, the text was "{}" or Parse
    // refused it; in each case record still holds its defaults.
    const auto text = Engine::Resources::LoadText(kResource);
    if (!text) {
        Engine::Log::Error(std::string("Can't read the text resource ") + kResource +
                           "; the rewarded-interstitial offer keeps 2000 coins and no boosters");
    } else if (!Parse(*text, record, why)) {
        Engine::Log::Error(std::string("The text resource ") + kResource + " " + why +
                           "; the rewarded-interstitial offer keeps 2000 coins and no boosters");
    }
    return record;
}

RewardedInterstitialData RewardedInterstitialData::Load() {
    // Held here so that the raw pointer passed to Load stays valid for the whole call; it remains
    // null if Resolve throws.
    std::shared_ptr<Halvorin::IRemoteConfigManager> remote;
    try {
        remote = Halvorin::ServiceLocator::Instance().Resolve<Halvorin::IRemoteConfigManager>();
    } catch (const std::exception&) {
        // Reported by Load as a missing remote configuration.
    }
    return Load(remote.get());
}

// With percentages 30 and 50, r = 10 gives the first booster, r = 30 the second (30 > 30 fails, 80
// > 30 holds) and r = 85 none. The strict comparison gives each entry exactly its percentage of
// the hundred draws, and an entry of 0 is never drawn.
std::optional<std::pair<Booster, int>> RewardedInterstitialData::DrawBooster(int r) const {
    // Wider than int because a single percentage may be as large as 2147483647, so adding two
    // could overflow.
    long long sum = 0;
    for (const auto& [booster, item] : BoosterTypes) {
        sum += item.Percent;
        if (sum > r) return std::pair(booster, item.Amount);
    }
    return std::nullopt;
}

}  // namespace App
