/*
 * Turns the settings text into a LocalServiceSettings by laying values over the defaults built
 * into the struct. Load finds and reads the file, Parse checks the document and hands each section
 * to a SectionReader, and Load then puts the environment's values on top. Members are read one by
 * one, so a bad one is reported and keeps its default while its neighbours still apply. Adding a
 * member takes both a read call and an entry in the list given to ReportUnknown, or it is warned
 * about as unknown.
 */
#include "bridges/local/LocalServiceSettings.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/content/ResourceFiles.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Halvorin {

namespace {

using Json = nlohmann::json;

// Reads the members of one section (or of a section inside one), reporting each problem with the
// member's full name. Values of the secret member never appear in a message.
class SectionReader {
public:
    // The reader keeps a reference to origin and a pointer into the document, so both must outlive
    // it and any reader made from it.
    SectionReader(const std::string& origin, const Json& root, const std::string& section)
        : _origin(origin), _section(section) {
        Enter(root);
    }
    // The section `member` inside `parent` ("ads.interstitial").
    SectionReader(const SectionReader& parent, const std::string& member)
        : _origin(parent._origin), _section(parent._section + "." + member) {
        // A missing parent leaves this section missing too, so the reads on it do nothing and a
        // whole absent branch needs no checks by the caller.
        if (parent._json != nullptr) Enter(*parent._json, member);
    }

    // Whether the section is there (as an object); an absent or null one leaves every default.
    bool Present() const { return _json != nullptr; }

    // Reads the two members the simple services share; the caller still has to name both in its
    // own ReportUnknown list.
    void Behaviour(LocalServiceSettings::Behaviour& behaviour) {
        using Answer = LocalServiceSettings::Answer;
        Choice("answer", behaviour._answer,
               {{"ok", Answer::Ok}, {"never", Answer::Never}, {"error", Answer::Error}});
        Int("delayMs", behaviour._delayMs, 0, kMaxDelayMs, "milliseconds");
    }

    // With secret set, the message leaves out the value found, since even one of the wrong type
    // could hold part of the key. An empty string is accepted as text.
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

    // There is no conversion: 0, 1 and "true" are refused and leave the target as it was.
    void Bool(const char* member, bool& target) {
        Read(member, [&](const Json& value) {
            if (!value.is_boolean())
                return "must be true or false, not " + Engine::QuoteJson(value);
            target = value.get<bool>();
            return std::string();
        });
    }

    // A whole number from min to max; `unit` names what it counts ("milliseconds").
    template <class I>
    void Int(const char* member, I& target, long long min, long long max, const char* unit) {
        Read(member, [&](const Json& value) {
            const auto number = Engine::JsonNumber<long long>(value);
            // The number is tested for presence before it is compared. With a range from 0 to
            // 86400000, the values 2.5, -1 and 86400001 are refused, and so is 5.0, which is
            // stored as a float.
            if (!value.is_number_integer() || !number || *number < min || *number > max) {
                return std::string("must be a whole number of ") + unit + " from " +
                       std::to_string(min) + " to " + std::to_string(max) + ", not " +
                       Engine::QuoteJson(value);
            }
            // The cast keeps the value as long as the caller's range fits the target: 86400000
            // fits an int, while the 1000000000000 allowed for valueMicros needs its 64-bit field.
            target = static_cast<I>(*number);
            return std::string();
        });
    }

    // One of the named values.
    template <class E>
    void Choice(const char* member, E& target,
                std::initializer_list<std::pair<const char*, E>> choices) {
        Read(member, [&](const Json& value) {
            // A value that is not a string is treated as empty text, which matches none of the
            // names the callers list, so it ends in the same message as a wrong name.
            const std::string text = value.is_string() ? value.get<std::string>() : "";
            for (const auto& [name, choice] : choices) {
                if (text == name) {
                    target = choice;
                    return std::string();
                }
            }
            std::string names;
            std::size_t i = 0;
            for (const auto& choice : choices) {
                // Three names are joined as "ok", "never" or "error", and two as "ok" or "error":
                // the last one gets " or ", those between get a comma.
                if (i > 0) names += i + 1 == choices.size() ? " or " : ", ";
                names += std::string("\"") + choice.first + "\"";
                ++i;
            }
            return "must be " + names + ", not " + Engine::QuoteJson(value);
        });
    }

    // Members nobody read are most likely misspelt.
    void ReportUnknown(const std::vector<const char*>& known) {
        if (_json == nullptr) return;
        for (auto it = _json->begin(); it != _json->end(); ++it) {
            bool isKnown = false;
            // The names of nested sections must be in the list as well, because they are members
            // of this section although another reader handles them.
            for (const char* name : known)
                isKnown = isKnown || it.key() == name;
            if (!isKnown) {
                // The member's name is quoted but not its value, so a misspelt devKey does not put
                // the key in the log.
                Engine::Log::Warning("Local service settings " + _origin + ": unknown member " +
                                     Engine::QuoteText(_section + "." + it.key()) + " ignored");
            }
        }
    }

    // One day in milliseconds (24 * 60 * 60 * 1000), which also fits the int fields that hold the
    // delays.
    static constexpr long long kMaxDelayMs = 86400000;

private:
    void Enter(const Json& parent, const std::string& member) {
        const auto found = parent.find(member);
        // A null section counts as absent, without a message; this is how "paid": null switches
        // the paid events off.
        if (found == parent.end() || found->is_null()) return;
        if (!found->is_object()) {
            Problem("\"" + _section + "\" is not an object; its defaults apply");
            return;
        }
        // Set for an object and nothing else, so Read and ReportUnknown can look up members
        // without checking the type again.
        _json = &*found;
    }
    void Enter(const Json& root) { Enter(root, _section); }

    // The common path of the typed readers. An absent member is skipped without a message, while a
    // null one reaches apply and is reported as a wrong type. apply returns an empty string once
    // it has stored the value, or else the rest of the error sentence; it must leave the target
    // alone in that case, because the message says that the default applies.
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

// The member names of the ad network's formats, by AdFormat value.
constexpr const char* kAdFormatSections[] = {
    "banner", "rect", "appOpen", "interstitial", "rewardedInterstitial", "rewarded"};

// Fills one format's unit from its section and the four sections inside it. When the format is
// absent the nested readers are absent too, and the unit keeps its defaults, including the empty
// adUnitId.
void ReadAdUnit(const SectionReader& ads, const char* section, LocalServiceSettings::AdUnit& unit) {
    using Settings = LocalServiceSettings;
    SectionReader reader(ads, section);
    reader.Text("adUnitId", unit._adUnitId, false);
    reader.Bool("canShow", unit._canShow);
    reader.Int("reloadMs", unit._reloadMs, 0, SectionReader::kMaxDelayMs, "milliseconds");
    reader.ReportUnknown({"adUnitId", "load", "canShow", "show", "reward", "paid", "reloadMs"});

    SectionReader load(reader, "load");
    load.Choice("answer", unit._loadAnswer,
                {{"ok", Settings::AdLoadAnswer::Ok},
                 {"error", Settings::AdLoadAnswer::Error},
                 {"empty", Settings::AdLoadAnswer::Empty}});
    load.Int("delayMs", unit._loadDelayMs, 0, SectionReader::kMaxDelayMs, "milliseconds");
    load.Text("message", unit._loadMessage, false);
    load.Int("failFirst", unit._failFirst, 0, 1000000, "loads");
    load.ReportUnknown({"answer", "delayMs", "message", "failFirst"});

    SectionReader show(reader, "show");
    show.Choice("answer", unit._showAnswer,
                {{"ok", Settings::AdShowAnswer::Ok}, {"error", Settings::AdShowAnswer::Error}});
    show.Text("message", unit._showMessage, false);
    show.Int("durationMs", unit._durationMs, 0, SectionReader::kMaxDelayMs, "milliseconds");
    show.Bool("opened", unit._opened);
    show.ReportUnknown({"answer", "message", "durationMs", "opened"});

    SectionReader reward(reader, "reward");
    reward.Choice("when", unit._rewardWhen,
                  {{"beforeClose", Settings::AdRewardWhen::BeforeClose},
                   {"afterClose", Settings::AdRewardWhen::AfterClose},
                   {"never", Settings::AdRewardWhen::Never}});
    reward.Int("delayMs", unit._rewardDelayMs, 0, SectionReader::kMaxDelayMs, "milliseconds");
    reward.ReportUnknown({"when", "delayMs"});

    SectionReader paid(reader, "paid");
    // Being present is what turns the paid events on: "paid": {} gives a value of 0 micros in USD
    // with an empty source, while an absent section leaves the optional empty.
    if (paid.Present()) {
        Settings::AdPaid value;
        paid.Int("valueMicros", value._valueMicros, 0, 1000000000000LL, "micros");
        paid.Text("currency", value._currency, false);
        paid.Text("source", value._source, false);
        paid.ReportUnknown({"valueMicros", "currency", "source"});
        // Stored after the members are read, so a bad one falls back to the AdPaid default and the
        // events stay on.
        unit._paid = value;
    }
}

void ReadAds(const std::string& origin, const Json& root, LocalServiceSettings::Ads& ads) {
    SectionReader reader(origin, root, "ads");
    reader.Text("applicationId", ads._applicationId, false);
    // An absent or refused language leaves the text empty, which stands for the device's own.
    reader.Choice("language", ads._language,
                  {{"en", std::string("en")}, {"vi", std::string("vi")}});
    std::vector<const char*> known = {"applicationId", "initialize", "language"};
    for (std::size_t i = 0; i < std::size(kAdFormatSections); ++i) {
        // The same index picks the name and the unit, and Ads::Unit finds a unit by casting the
        // AdFormat. The name table, the enum and the six-element array must therefore agree in
        // order and size.
        ReadAdUnit(reader, kAdFormatSections[i], ads._units[i]);
        known.push_back(kAdFormatSections[i]);
    }
    SectionReader initialize(reader, "initialize");
    initialize.Behaviour(ads._initialize);
    initialize.ReportUnknown({"answer", "delayMs"});
    // Comes after the loop because the format names are added to the list there.
    reader.ReportUnknown(known);
}

}  // namespace

// Works on the text alone: the data folder and the environment are left to Load. Text that cannot
// be parsed gives back the plain defaults, whereas a bad member costs just that member.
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
    // Valid JSON may also be a list or a single value, which has no sections to look up.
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
    // The true marks the key as secret, which keeps its value out of error messages.
    attribution.Text("devKey", settings._attributionDevKey, true);
    attribution.Text("appId", settings._attributionAppId, false);
    attribution.ReportUnknown({"answer", "delayMs", "devKey", "appId"});

    SectionReader remoteConfig(origin, root, "remoteConfig");
    remoteConfig.Behaviour(settings._remoteConfig);
    remoteConfig.ReportUnknown({"answer", "delayMs"});

    ReadAds(origin, root, settings._ads);

    // The top level has no section name to put before a member, so it is checked here and not
    // through ReportUnknown. A new section must be added to this condition.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "firebase" && it.key() != "attribution" && it.key() != "remoteConfig" &&
            it.key() != "ads") {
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
        // Looks at the link itself and not its target, so a link that leads nowhere still counts
        // as a file; reading it then fails and is reported instead of passing for no settings.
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
    // Must follow the parsing, which replaces the whole settings object and would wipe out the
    // folder and the environment's values.
    settings._dataDir = dataDir;
    // A variable set to nothing counts as unset, so it cannot blank out a key given in the file.
    if (const char* key = std::getenv(DevKeyVariable); key != nullptr && *key != '\0') {
        settings._attributionDevKey = key;
    }
    if (const char* id = std::getenv(AppIdVariable); id != nullptr && *id != '\0') {
        settings._attributionAppId = id;
    }
    return settings;
}

}  // namespace Halvorin
