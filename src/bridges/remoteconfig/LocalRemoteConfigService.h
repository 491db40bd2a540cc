#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "bridges/local/LocalServiceSettings.h"
#include "engine/core/Async.h"
#include "framework/RemoteConfig/RemoteConfigValue.h"

namespace Halvorin {

// Stands in for the remote-configuration service. The "server" is the file
// "remote_config_server.json" in the data folder: a JSON object whose members are the remote
// values (text, numbers and bools as themselves, objects and arrays as their JSON text); without
// the file the server has no values. A fetch without network is the setting "answer": "error"
// (or "never"). What a fetch brings is kept in "remote_config_state.json" and only becomes
// active when activated, which the bridge does at the next start.
// Always owned by a std::shared_ptr: a fetch keeps the service alive until it ends.
class LocalRemoteConfigService : public std::enable_shared_from_this<LocalRemoteConfigService> {
public:
    enum class ValueSource { Static, Default, Remote };

    // A value as the service keeps it (text), with typed readings that are empty when the text is
    // not of that kind.
    class ConfigValue {
    public:
        ConfigValue(std::string text, ValueSource source)
            : _text(std::move(text)), _source(source) {}

        const std::string& StringValue() const { return _text; }
        std::optional<bool> BooleanValue() const;
        std::optional<std::int64_t> LongValue() const;
        std::optional<double> DoubleValue() const;
        ValueSource Source() const { return _source; }

    private:
        std::string _text;
        ValueSource _source;
    };

    static constexpr const char* ServerFileName = "remote_config_server.json";
    static constexpr const char* StateFileName = "remote_config_state.json";

    // Reads what earlier runs fetched and activated. A damaged state file is reported, set aside
    // and treated as empty.
    LocalRemoteConfigService(std::string dataDir, LocalServiceSettings::Behaviour fetchBehaviour);

    bool LastFetchSucceeded() const { return _lastFetchSucceeded; }
    // Makes the last fetched values the active ones; answers whether anything changed.
    Engine::Task<bool> ActivateAsync();
    Engine::Task<void> SetDefaultsAsync(const RemoteConfigDefaults& defaults);
    // Reads the server after the set delay (or never, or fails, as the settings ask). A damaged
    // server file fails the fetch with an error naming it; earlier values are kept.
    Engine::Task<void> FetchAsync();

    // The active remote value, else the default, else an empty static value.
    ConfigValue GetValue(const std::string& key) const;

    const std::map<std::string, std::string>& Active() const { return _active; }

private:
    static Engine::Task<void> Fetch(std::shared_ptr<LocalRemoteConfigService> self);
    void ReadServer();
    void LoadState();
    void SaveState();
    std::string PathOf(const char* fileName) const;

    std::string _dataDir;
    LocalServiceSettings::Behaviour _fetchBehaviour;
    bool _lastFetchSucceeded = false;
    std::map<std::string, std::string> _fetched;
    std::map<std::string, std::string> _active;
    // The state file's text as last read or written: a save that would write it again does not
    // touch the disk (every start fetches, and most fetches change nothing).
    std::string _savedText;
    std::map<std::string, std::string> _defaults;
};

}  // namespace Halvorin
