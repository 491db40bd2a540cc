/*
 * Plays a remote-configuration service with files in the data folder. A fetch reads the server
 * file into _fetched, activation copies _fetched to _active, and GetValue looks in _active and
 * then in _defaults. Values are held as text and converted only when a ConfigValue is read as a
 * type. The constructor loads the state file, and fetches and activations save it, so both maps
 * outlive the process, while defaults have to be set again in each run. With an empty data folder
 * no file is touched and a fetch that succeeds leaves no values.
 */
#include "bridges/remoteconfig/LocalRemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "bridges/local/LocalAnswer.h"
#include "engine/content/ResourceFiles.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "framework/Analytics/AnalyticsValue.h"

namespace Halvorin {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string TextOf(const RemoteConfigValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t l) const { return std::to_string(l); }
        std::string operator()(float f) const { return InvariantText(f); }
        std::string operator()(double d) const { return InvariantText(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

// Members that are not text are left out, and anything but an object gives an empty map.
std::map<std::string, std::string> TextMap(const Json& object) {
    std::map<std::string, std::string> values;
    if (!object.is_object()) return values;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->is_string()) values[it.key()] = it->get<std::string>();
    }
    return values;
}

}  // namespace

// Case does not matter but spaces do: "YES" is true, while "true " with a trailing space has no
// reading. Empty text counts as false, and a number such as "2" is not a bool.
std::optional<bool> LocalRemoteConfigService::ConfigValue::BooleanValue() const {
    const std::string text = Lower(_text);
    for (const char* t : {"1", "true", "t", "yes", "y", "on"}) {
        if (text == t) return true;
    }
    for (const char* f : {"0", "false", "f", "no", "n", "off", ""}) {
        if (text == f) return false;
    }
    return std::nullopt;
}

// The whole text has to be one number that fits. "42" gives 42; "4.5" stops at the point, so
// result.ptr is not the end and there is no reading; a number beyond 64 bits sets result.ec.
std::optional<std::int64_t> LocalRemoteConfigService::ConfigValue::LongValue() const {
    std::int64_t value = 0;
    const char* end = _text.data() + _text.size();
    const auto result = std::from_chars(_text.data(), end, value);
    if (_text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

// Same whole-text rule as LongValue. from_chars ignores the locale, so the decimal separator is a
// point on every machine: "0.5" reads as 0.5 and "0,5" has no reading.
std::optional<double> LocalRemoteConfigService::ConfigValue::DoubleValue() const {
    double value = 0;
    const char* end = _text.data() + _text.size();
    const auto result = std::from_chars(_text.data(), end, value);
    if (_text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

LocalRemoteConfigService::LocalRemoteConfigService(std::string dataDir,
                                                   LocalServiceSettings::Behaviour fetchBehaviour)
    : _dataDir(std::move(dataDir)), _fetchBehaviour(fetchBehaviour) {
    LoadState();
}

std::string LocalRemoteConfigService::PathOf(const char* fileName) const {
    return (fs::path(_dataDir) / fileName).string();
}

namespace {
// The state file as SaveState writes it; anything else is a reason, not a state.
std::string CheckState(const Json& state) {
    if (!state.is_object()) return "not a JSON object";
    if (const auto it = state.find("lastFetchSucceeded"); it != state.end() && !it->is_boolean()) {
        return "\"lastFetchSucceeded\" is " + Engine::QuoteJson(*it) + ", not true or false";
    }
    for (const char* member : {"fetched", "active"}) {
        const auto it = state.find(member);
        // A missing member is accepted; LoadState then uses an empty map for it.
        if (it == state.end()) continue;
        if (!it->is_object()) {
            return std::string("\"") + member + "\" is " + Engine::QuoteJson(*it) +
                   ", not an object";
        }
        for (auto value = it->begin(); value != it->end(); ++value) {
            if (!value->is_string()) {
                return std::string("\"") + member + "." + value.key() + "\" is " +
                       Engine::QuoteJson(*value) + ", not text";
            }
        }
    }
    return {};
}
}  // namespace

void LocalRemoteConfigService::LoadState() {
    if (_dataDir.empty()) return;
    const std::string path = PathOf(StateFileName);
    std::error_code ec;
    // symlink_status does not follow links, so a link to a missing file counts as present and goes
    // on to the read below instead of passing for a first run.
    if (!fs::exists(fs::symlink_status(path, ec))) return;  // nothing fetched yet
    std::string why;
    const std::optional<std::string> text = Engine::ReadFileText(path, &why);
    std::optional<Json> state;
    if (text) {
        state = Engine::ParseJson(*text, path, &why);
        // The message's own file name would only repeat the one below.
        why = state ? CheckState(*state) : why.substr(path.size() + 2);
    }
    // Catches text that cannot be read, text that is not JSON and JSON of the wrong shape. Past
    // this branch both optionals hold a value and the members have the right kinds, which matters
    // because value() below throws on a wrong one.
    if (!text || !state || !why.empty()) {
        // The values are a copy of the server's, so the next fetch restores them; the file is
        // kept aside for whoever wants to look at it.
        const std::string aside = path + ".damaged";
        // A file set aside earlier under the same name is replaced, so only the latest one is
        // kept.
        fs::rename(path, aside, ec);
        Engine::Log::Error("Remote configuration: '" + path + "' is damaged (" + why + "); " +
                           (ec ? "it could not be set aside (" + ec.message() + ")"
                               : "set aside as '" + aside + "'") +
                           ", starting without fetched values");
        return;
    }
    _lastFetchSucceeded = state->value("lastFetchSucceeded", false);
    _fetched = TextMap(state->value("fetched", Json::object()));
    _active = TextMap(state->value("active", Json::object()));
    _savedText = *text;
}

void LocalRemoteConfigService::SaveState() {
    if (_dataDir.empty()) return;
    const Json state = {
        {"lastFetchSucceeded", _lastFetchSucceeded}, {"fetched", _fetched}, {"active", _active}};
    const std::string text = state.dump(2) + '\n';
    const std::string path = PathOf(StateFileName);
    std::error_code ec;
    // The file is checked as well as the text, so a state file deleted since the last save is
    // written again.
    if (text == _savedText && fs::is_regular_file(path, ec)) return;
    // The temporary lies in the same folder as the target, which keeps the rename within one file
    // system.
    const std::string temporary = path + ".tmp";
    // The error code is not looked at here: if the folder cannot be made, opening the temporary
    // fails and that is logged.
    fs::create_directories(_dataDir, ec);
    // Whatever has the temporary's name (a FIFO would block the open) makes way.
    fs::remove(temporary, ec);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            Engine::Log::Error("Remote configuration: cannot write '" + temporary + "'");
            return;
        }
    }
    // Replacing by rename leaves either the old or the new file, never a torn one.
    fs::rename(temporary, path, ec);
    if (ec) {
        Engine::Log::Error("Remote configuration: cannot replace '" + path + "': " + ec.message());
        return;
    }
    // Set only after the rename worked, so a failed save is tried again by the next one even if
    // the values are the same.
    _savedText = text;
}

Engine::Task<bool> LocalRemoteConfigService::ActivateAsync() {
    // Compared before the copy, which would make the maps equal. With "a" fetched and nothing
    // active the answer is true and the state is saved; a second call finds equal maps, answers
    // false and skips the save.
    const bool changed = _active != _fetched;
    _active = _fetched;
    if (changed) SaveState();
    return Engine::FromResult(changed);
}

Engine::Task<void> LocalRemoteConfigService::SetDefaultsAsync(
    const RemoteConfigDefaults& defaults) {
    // The new defaults replace the old ones instead of being merged into them.
    _defaults.clear();
    for (const auto& [key, value] : defaults)
        _defaults[key] = TextOf(value);
    return Engine::CompletedTask();
}

Engine::Task<void> LocalRemoteConfigService::FetchAsync() {
    return Fetch(shared_from_this());
}

// A static coroutine that takes the pointer by value, so its frame owns a share of the service; a
// member coroutine would hold only a bare this.
Engine::Task<void> LocalRemoteConfigService::Fetch(std::shared_ptr<LocalRemoteConfigService> self) {
    try {
        co_await LocalAnswer::Wait(self->_fetchBehaviour, "The remote configuration fetch");
        self->ReadServer();
    } catch (...) {
        // ReadServer throws before it touches _fetched, so the earlier values survive. The saved
        // false makes the bridge skip activation at the next start.
        self->_lastFetchSucceeded = false;
        self->SaveState();
        throw;
    }
    self->_lastFetchSucceeded = true;
    self->SaveState();
}

void LocalRemoteConfigService::ReadServer() {
    if (_dataDir.empty()) {
        _fetched.clear();
        return;
    }
    const std::string path = PathOf(ServerFileName);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        _fetched.clear();  // a server without values
        return;
    }
    std::string why;
    const std::optional<std::string> text = Engine::ReadFileText(path, &why);
    // Unlike a missing file, which means a server without values, a file that is there but cannot
    // be read fails the fetch.
    if (!text) {
        throw std::runtime_error("The remote configuration fetch failed: '" + path +
                                 "' cannot be read: " + why);
    }
    const std::optional<Json> parsed = Engine::ParseJson(*text, "'" + path + "'", &why);
    if (!parsed) throw std::runtime_error("The remote configuration fetch failed: " + why);
    const Json& server = *parsed;
    if (!server.is_object()) {
        throw std::runtime_error("The remote configuration fetch failed: '" + path +
                                 "' is not a JSON object");
    }
    std::map<std::string, std::string> fetched;
    for (auto it = server.begin(); it != server.end(); ++it) {
        if (it->is_string()) {
            fetched[it.key()] = it->get<std::string>();
        } else if (it->is_null()) {
            Engine::Log::Warning("Remote configuration: '" + path + "' gives \"" + it.key() +
                                 "\" no value; it keeps its default");
        } else {
            // dump gives the JSON text: 5 becomes "5" and [1,2] becomes "[1,2]". Strings are
            // handled apart because dump would put quotes round them.
            fetched[it.key()] = it->dump();
        }
    }
    // The map is replaced as a whole, so a key removed from the server file disappears with this
    // fetch.
    _fetched = std::move(fetched);
}

LocalRemoteConfigService::ConfigValue LocalRemoteConfigService::GetValue(
    const std::string& key) const {
    if (const auto found = _active.find(key); found != _active.end()) {
        return ConfigValue(found->second, ValueSource::Remote);
    }
    if (const auto found = _defaults.find(key); found != _defaults.end()) {
        return ConfigValue(found->second, ValueSource::Default);
    }
    // The Static source lets a caller tell an unknown key from one whose value is an empty text.
    return ConfigValue("", ValueSource::Static);
}

}  // namespace Halvorin
