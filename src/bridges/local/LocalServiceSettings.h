#pragma once

#include <string>

namespace Halvorin {

// How the local stand-ins for the outside services behave, so that every path (late, never,
// failing) can be reached without a network. Read from "<data folder>/local_services.json":
//
//     {"firebase":     {"answer": "ok", "delayMs": 0},
//      "attribution":  {"answer": "ok", "delayMs": 0, "devKey": "...", "appId": "..."},
//      "remoteConfig": {"answer": "ok", "delayMs": 0}}
//
// "answer" is "ok", "never" or "error"; "delayMs" is how long the answer takes: the dependency
// check for "firebase", the start for "attribution", the fetch for "remoteConfig". The
// attribution key and application id may come from the environment instead, which wins.
class LocalServiceSettings {
public:
    enum class Answer { Ok, Never, Error };

    struct Behaviour {
        Answer _answer = Answer::Ok;
        int _delayMs = 0;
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
};

}  // namespace Halvorin
