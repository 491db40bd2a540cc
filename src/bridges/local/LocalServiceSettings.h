#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/Ads/AdFormat.h"

namespace Halvorin {

// How the local stand-ins for the outside services behave, so that every path (late, never,
// failing) can be reached without a network. Read from "<data folder>/local_services.json":
//
//     {"firebase":     {"answer": "ok", "delayMs": 0},
//      "attribution":  {"answer": "ok", "delayMs": 0, "devKey": "...", "appId": "..."},
//      "remoteConfig": {"answer": "ok", "delayMs": 0},
//      "ads":          {"applicationId": "...", "initialize": {"answer": "ok", "delayMs": 0},
//                       "language": "vi", "interstitial": {<ad unit>}, ...}}
//
// "answer" is "ok", "never" or "error"; "delayMs" is how long the answer takes: the dependency
// check for "firebase", the start for "attribution", the fetch for "remoteConfig". The
// attribution key and application id may come from the environment instead, which wins.
//
// "ads" sets up the local ad network: its application id (without one it never starts), how
// its start answers ("error": it starts with its adapters not ready), the language of its pages
// ("en" or "vi"; the device's when absent), and one ad unit per format ("banner", "rect",
// "appOpen", "interstitial", "rewardedInterstitial", "rewarded"); a format without an
// "adUnitId" has no ad unit. An ad unit (every member optional):
//
//     {"adUnitId": "local-interstitial",
//      "load":   {"answer": "ok", "delayMs": 300, "message": "No fill", "failFirst": 0},
//      "canShow": true,
//      "show":   {"answer": "ok", "message": "...", "durationMs": 5000, "opened": true},
//      "reward": {"when": "beforeClose", "delayMs": 0},
//      "paid":   {"valueMicros": 12345, "currency": "USD", "source": "Local House Ads"},
//      "reloadMs": 0}
//
// load.answer "ok" loads, "error" fails with the message, "empty" gives neither an ad nor an
// error; failFirst makes the first loads fail whatever the answer. show.answer "error" fails to
// present with the message; "opened": false leaves the opened event out. A rewarded format
// grants its reward "beforeClose", delayMs after the close ("afterClose") or "never"; in a
// window only when watched to its end. "paid" (null or absent: no paid events) comes with every
// impression. reloadMs: a banner loads a new ad this often (0: never).
class LocalServiceSettings {
public:
    enum class Answer { Ok, Never, Error };

    struct Behaviour {
        Answer _answer = Answer::Ok;
        int _delayMs = 0;
    };

    enum class AdLoadAnswer { Ok, Error, Empty };
    enum class AdShowAnswer { Ok, Error };
    enum class AdRewardWhen { BeforeClose, AfterClose, Never };

    struct AdPaid {
        std::int64_t _valueMicros = 0;
        std::string _currency = "USD";
        std::string _source;
    };

    // One ad unit of the local ad network.
    struct AdUnit {
        std::string _adUnitId;  // empty: the format has no ad unit
        AdLoadAnswer _loadAnswer = AdLoadAnswer::Ok;
        int _loadDelayMs = 300;
        std::string _loadMessage = "No fill";
        int _failFirst = 0;
        bool _canShow = true;
        AdShowAnswer _showAnswer = AdShowAnswer::Ok;
        std::string _showMessage = "The ad could not be presented";
        int _durationMs = 5000;
        bool _opened = true;
        AdRewardWhen _rewardWhen = AdRewardWhen::BeforeClose;
        int _rewardDelayMs = 0;
        std::optional<AdPaid> _paid;
        int _reloadMs = 0;
    };

    struct Ads {
        std::string _applicationId;
        Behaviour _initialize;
        std::string _language;         // "en", "vi", or empty: the device's
        std::array<AdUnit, 6> _units;  // by AdFormat value

        AdUnit& Unit(AdFormat format) { return _units[static_cast<std::size_t>(format)]; }
        const AdUnit& Unit(AdFormat format) const {
            return _units[static_cast<std::size_t>(format)];
        }
    };

    static constexpr const char* FileName = "local_services.json";
    static constexpr const char* DevKeyVariable = "VELMORA_ATTRIBUTION_DEV_KEY";
    static constexpr const char* AppIdVariable = "VELMORA_ATTRIBUTION_APP_ID";

    // The settings of a data folder: its settings file when there is one, then the environment.
    // A damaged file or member is reported with one error naming it and leaves the defaults.
    static LocalServiceSettings Load(const std::string& dataDir);
    // The same from text; origin names it in messages.
    static LocalServiceSettings Parse(const std::string& text, const std::string& origin);

    // Where the stand-ins keep their files; empty keeps nothing on disk.
    std::string _dataDir;
    Behaviour _firebase;
    Behaviour _attribution;
    Behaviour _remoteConfig;
    // A secret: never written to a file, a log or a trace.
    std::string _attributionDevKey;
    std::string _attributionAppId;
    Ads _ads;
};

}  // namespace Halvorin
