#include "bridges/local/LocalServiceSettings.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/content/ResourceFiles.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Halvorin {

namespace {

using Json = nlohmann::json;

// Reads the members of one section, reporting each problem with the member's full name. Values
// of the secret member never appear in a message.
class SectionReader {
public:
    SectionReader(const std::string& origin, const Json& root, const std::string& section)
        : _origin(origin), _section(section) {
        const auto found = root.find(section);
        if (found == root.end()) return;
        if (!found->is_object()) {
            Problem("\"" + section + "\" is not an object; its defaults apply");
            return;
        }
        _json = &*found;
    }

    void Behaviour(LocalServiceSettings::Behaviour& behaviour) {
        Read("answer", [&](const Json& value) {
            const std::string text = value.is_string() ? value.get<std::string>() : "";
            if (text == "ok") {
                behaviour._answer = LocalServiceSettings::Answer::Ok;
            } else if (text == "never") {
                behaviour._answer = LocalServiceSettings::Answer::Never;
            } else if (text == "error") {
                behaviour._answer = LocalServiceSettings::Answer::Error;
            } else {
                return std::string("must be \"ok\", \"never\" or \"error\", not ") +
                       Engine::QuoteJson(value);
            }
            return std::string();
        });
        Read("delayMs", [&](const Json& value) {
            const auto delay = Engine::JsonNumber<int>(value);
            if (!value.is_number_integer() || !delay || *delay < 0 || *delay > 86400000) {
                return "must be a whole number of milliseconds from 0 to 86400000, not " +
                       Engine::QuoteJson(value);
            }
            behaviour._delayMs = *delay;
            return std::string();
        });
    }

    void Text(const char* member, std::string& target, bool secret) {
        Read(member, [&](const Json& value) {
            if (!value.is_string()) {
                return secret ? std::string("must be text")
                              : "must be text, not " + Engine::QuoteJson(value);
            }
            target = value.get<std::string>();
            return std::string();
        });
    }

    // Members nobody read are most likely misspelt.
    void ReportUnknown(std::initializer_list<const char*> known) {
        if (_json == nullptr) return;
        for (auto it = _json->begin(); it != _json->end(); ++it) {
            bool isKnown = false;
            for (const char* name : known)
                isKnown = isKnown || it.key() == name;
            if (!isKnown) {
                Engine::Log::Warning("Local service settings " + _origin + ": unknown member " +
                                     Engine::QuoteText(_section + "." + it.key()) + " ignored");
            }
        }
    }

private:
    template <class F>
    void Read(const char* member, F apply) {
        if (_json == nullptr) return;
        const auto found = _json->find(member);
        if (found == _json->end()) return;
        const std::string problem = apply(*found);
        if (!problem.empty()) {
            Problem("\"" + _section + "." + member + "\" " + problem + "; its default applies");
        }
    }

    void Problem(const std::string& what) {
        Engine::Log::Error("Local service settings " + _origin + ": " + what);
    }

    const std::string& _origin;
    std::string _section;
    const Json* _json = nullptr;
};

}  // namespace

LocalServiceSettings LocalServiceSettings::Parse(const std::string& text,
                                                 const std::string& origin) {
    LocalServiceSettings settings;
    std::string error;
    const auto parsed = Engine::ParseJson(text, "Local service settings " + origin, &error);
    if (!parsed) {
        // The parser quotes only a short piece of the text, but that may be of the secret key.
        const auto at = error.find(" at line ");
        const auto end = at == std::string::npos ? at : error.find(':', at);
        Engine::Log::Error(error.substr(0, end) + "; every local service uses its defaults");
        return settings;
    }
    const Json& root = *parsed;
    if (!root.is_object()) {
        Engine::Log::Error("Local service settings " + origin +
                           ": not a JSON object; every local service uses its defaults");
        return settings;
    }

    SectionReader firebase(origin, root, "firebase");
    firebase.Behaviour(settings._firebase);
    firebase.ReportUnknown({"answer", "delayMs"});

    SectionReader attribution(origin, root, "attribution");
    attribution.Behaviour(settings._attribution);
    attribution.Text("devKey", settings._attributionDevKey, true);
    attribution.Text("appId", settings._attributionAppId, false);
    attribution.ReportUnknown({"answer", "delayMs", "devKey", "appId"});

    SectionReader remoteConfig(origin, root, "remoteConfig");
    remoteConfig.Behaviour(settings._remoteConfig);
    remoteConfig.ReportUnknown({"answer", "delayMs"});

    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "firebase" && it.key() != "attribution" && it.key() != "remoteConfig") {
            Engine::Log::Warning("Local service settings " + origin + ": unknown member " +
                                 Engine::QuoteText(it.key()) + " ignored");
        }
    }
    return settings;
}

LocalServiceSettings LocalServiceSettings::Load(const std::string& dataDir) {
    LocalServiceSettings settings;
    if (!dataDir.empty()) {
        const std::filesystem::path path = std::filesystem::path(dataDir) / FileName;
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            std::string why;
            const auto text = Engine::ReadFileText(path, &why);
            if (!text) {
                Engine::Log::Error("Local service settings '" + path.string() +
                                   "' cannot be read: " + why +
                                   "; every local service uses its defaults");
            } else {
                // Appended, not added: GCC 12 warns falsely (-Wrestrict) about "'" + path.
                std::string origin = "'";
                origin.append(path.string()).append("'");
                settings = Parse(*text, origin);
            }
        }
    }
    settings._dataDir = dataDir;
    if (const char* key = std::getenv(DevKeyVariable); key != nullptr && *key != '\0') {
        settings._attributionDevKey = key;
    }
    if (const char* id = std::getenv(AppIdVariable); id != nullptr && *id != '\0') {
        settings._attributionAppId = id;
    }
    return settings;
}

}  // namespace Halvorin
