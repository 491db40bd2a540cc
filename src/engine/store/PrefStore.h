#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace Engine {

// The key-value preference store: typed get-with-default and set on an in-memory copy, written
// to an SQLite file in the data folder by Flush() as one transaction, so that a crash leaves the
// old or the new state and never a torn one. A damaged file (not a database, another schema, not
// a regular file) is moved aside (kept, never deleted) with an error naming it, and the game
// starts from the defaults; a single row whose value is not of its type costs only that key.
// Another process's lock is waited for (busyTimeoutMs); a file that exists but still cannot be
// read at start is never written in that session, so its rows are not overwritten by defaults.
class PrefStore {
public:
    // Integers are one kind on disk; in memory a value that fits 32 bits is an int and only a
    // larger one an int64_t, so a value reads back as the alternative it was set as.
    using Value = std::variant<int, float, std::string, std::int64_t>;

    static constexpr int kDefaultBusyTimeoutMs = 2000;

    // Opens (or creates) "<dataDir>/prefs.sqlite". Never throws: problems are logged and the store
    // then works in memory, still trying to write on Flush() unless the file could not be read.
    explicit PrefStore(std::string dataDir, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~PrefStore();  // the final flush, if FlushAtExit() did not do it
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // The process-wide store (set by main or by a test fixture); may be null.
    static PrefStore* Current();
    static void SetCurrent(PrefStore* store);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    // Any stored integer, 32 or 64 bits.
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;

    void SetInt(const std::string& key, int value);
    void SetLong(const std::string& key, std::int64_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every change since the last flush as one transaction. False (with a logged error)
    // when the file could not be written; the in-memory values are kept for the next try.
    bool Flush();
    // The last flush of the run: tries once more on a fresh connection, and says plainly that the
    // changes are lost when it still fails (false). Later changes are not saved.
    bool FlushAtExit();
    // The file could not be read at start, so nothing is written this session.
    bool IsMemoryOnly() const;

    const std::map<std::string, Value>& All() const;
    // What the file holds as far as this store knows: the rows read, then every flush that
    // succeeded. Equal to All() after a successful flush.
    const std::map<std::string, Value>& Saved() const;
    const std::string& FilePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
