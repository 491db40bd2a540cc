#include "engine/store/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>
#include <utility>

#include "engine/content/ResourceFiles.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

PrefStore* gCurrent = nullptr;

constexpr const char* kFileName = "prefs.sqlite";
// Files SQLite may leave beside a database; they belong to it and travel with it when it is set
// aside.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// Rollback journal + synchronous=FULL: crash-atomic and durable, without WAL's shm and side files.
constexpr const char* kJournalSetup = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL";
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";

class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
        return sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
    }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
};

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool PathTaken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A non-empty file without SQLite's magic at the start. Torn writes never change those bytes, so no
// journal could repair such a file; it is set aside before SQLite touches it or its leftovers.
bool IsForeignFile(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating NUL: 16 bytes
    char header[sizeof kMagic] = {};
    // A plain read: the first stream of the run costs more than the rest of the check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof header)) {
        const ssize_t n = ::read(fd, header + got, sizeof header - static_cast<std::size_t>(got));
        if (n > 0) {
            got += n;
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    return got > 0 && (got < static_cast<ssize_t>(sizeof header) ||
                       !std::equal(header, header + sizeof header, kMagic));
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// An integer as the store holds it: int when it fits, so that 32-bit readers see it.
PrefStore::Value IntegerValue(std::int64_t v) {
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        return static_cast<int>(v);
    }
    return v;
}

// What the open-time inspection of an existing file found.
enum class Inspection { Usable, Damaged, Failed };

}  // namespace

struct PrefStore::Impl {
    std::string _dataDir;
    std::string _path;
    int _busyTimeoutMs = kDefaultBusyTimeoutMs;
    std::map<std::string, Value> _values;
    std::map<std::string, Value> _saved;  // what the file holds, as far as this store knows
    bool _rowsRead = false;               // the file's rows were read (or there were none)
    // The file exists but could not be read at start: writing would put defaults over rows
    // nobody read, so nothing is written in this session.
    bool _memoryOnly = false;
    bool _closed = false;          // the final flush is done
    std::set<std::string> _dirty;  // keys set or deleted since the last successful flush
    bool _clearAll = false;        // DeleteAll since the last successful flush
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _deleteOne = nullptr;
    std::string _lastError;  // a failure that repeats on every retry is logged once

    void ReportError(std::string message) {
        if (message == _lastError) return;
        Log::Error(message);
        _lastError = std::move(message);
    }

    void Close() {
        sqlite3_finalize(_upsert);
        sqlite3_finalize(_deleteOne);
        _upsert = _deleteOne = nullptr;
        sqlite3_close_v2(_db);
        _db = nullptr;
    }

    // Checks an opened file and reads its rows. A file that is not a database, fails the quick
    // check or has another schema is Damaged. A row whose value is not of its type is left out
    // (its key reads as the caller's default), with one error naming the key.
    Inspection Inspect(sqlite3* db, std::map<std::string, Value>& rows, bool& hasTable,
                       std::string& detail) {
        Statement stmt;
        auto failed = [&](int rc) {
            detail = sqlite3_errmsg(db);
            return IsDamage(rc) ? Inspection::Damaged : Inspection::Failed;
        };
        int rc = stmt.Prepare(db, "PRAGMA quick_check");
        if (rc != SQLITE_OK) return failed(rc);
        while ((rc = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
            std::string line = ColumnString(stmt.Get(), 0);
            if (line != "ok") {
                // The report can be long and spans lines; its start names the problem.
                std::replace(line.begin(), line.end(), '\n', ' ');
                detail = "quick check: " + line.substr(0, 200);
                return Inspection::Damaged;
            }
        }
        if (rc != SQLITE_DONE) return failed(rc);

        rc = stmt.Prepare(db, "SELECT count(*) FROM sqlite_schema");
        if (rc != SQLITE_OK || sqlite3_step(stmt.Get()) != SQLITE_ROW) return failed(rc);
        if (sqlite3_column_int64(stmt.Get(), 0) == 0) {
            hasTable = false;  // a new or empty database
            return Inspection::Usable;
        }
        hasTable = true;

        rc = stmt.Prepare(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
        if (rc != SQLITE_OK) return failed(rc);
        std::string columns;
        while ((rc = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
            if (!columns.empty()) columns += ',';
            columns += ColumnString(stmt.Get(), 0);
        }
        if (rc != SQLITE_DONE) return failed(rc);
        if (columns != "key,type,value") {
            detail = "no prefs table of key, type and value";
            return Inspection::Damaged;
        }

        rc = stmt.Prepare(db, "SELECT key, type, value FROM prefs");
        if (rc != SQLITE_OK) return failed(rc);
        while ((rc = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
            std::string key = ColumnString(stmt.Get(), 0);
            const std::string type = ColumnString(stmt.Get(), 1);
            const int kind = sqlite3_column_type(stmt.Get(), 2);
            if (type == "int" && kind == SQLITE_INTEGER) {
                rows[std::move(key)] = IntegerValue(sqlite3_column_int64(stmt.Get(), 2));
                continue;
            } else if (type == "float" && kind == SQLITE_NULL) {
                // SQLite stores a bound NaN as NULL.
                rows[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
                continue;
            } else if (type == "float" && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
                const double v = sqlite3_column_double(stmt.Get(), 2);
                if (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max()) {
                    rows[std::move(key)] = static_cast<float>(v);
                    continue;
                }
            } else if (type == "string" && kind == SQLITE_TEXT) {
                rows[std::move(key)] = ColumnString(stmt.Get(), 2);
                continue;
            }
            // One bad row costs only its own key; the next save writes it afresh.
            Log::Error("Preferences: '" + _path + "': the saved value of " + QuoteText(key) +
                       " is not of its type " + QuoteText(type) + "; the key reads as its default");
        }
        if (rc != SQLITE_DONE) return failed(rc);
        return Inspection::Usable;
    }

    // Moves the damaged file, and whatever SQLite left beside it, to a name nobody uses yet.
    bool MoveAside(const std::string& reason) {
        const std::string base = _path + ".damaged-" + UtcStamp();
        std::string target = base;
        auto taken = [&](const std::string& name) {
            if (PathTaken(name)) return true;
            for (const char* suffix : kCompanionSuffixes) {
                if (PathTaken(name + suffix)) return true;
            }
            return false;
        };
        for (int n = 2; taken(target); ++n)
            target = base + "-" + std::to_string(n);

        std::error_code ec;
        fs::rename(_path, target, ec);
        if (ec) {
            ReportError("Preferences: '" + _path + "' is damaged (" + reason +
                        ") and could not be moved to '" + target + "': " + ec.message() +
                        "; preferences are kept in memory only");
            return false;
        }
        std::string companions;
        for (const char* suffix : kCompanionSuffixes) {
            if (!PathTaken(_path + suffix)) continue;
            fs::rename(_path + suffix, target + suffix, ec);
            companions += ec ? "; could not move '" + _path + suffix + "': " + ec.message()
                             : "; moved '" + _path + suffix + "' with it";
        }
        Log::Error("Preferences: '" + _path + "' is damaged (" + reason + "); moved it to '" +
                   target + "'" + companions + "; starting a fresh store file");
        return true;
    }

    // Before SQLite's first use in the process: its page cache would otherwise set aside and
    // write to room for 20 pages of each database at once, about 100 memory pages faulted in
    // at every start for a store of a few pages.
    static void SetUpSqliteOnce() {
        [[maybe_unused]] static const int configured =
            sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    }

    // Opens the file, setting a damaged one aside first. Rows on disk are taken for every key
    // that has no unsaved change in memory. False (logged) when the file can't be used now.
    bool Open() {
        if (!_dataDir.empty()) {
            std::error_code ec;
            fs::create_directories(_dataDir, ec);
            if (ec || !fs::is_directory(_dataDir, ec)) {
                ReportError("Preferences: cannot write the data folder '" + _dataDir + "' (" +
                            (ec ? ec.message() : std::string("not a folder")) +
                            "); preferences are kept in memory only until it can be written");
                return false;
            }
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Nothing but a regular file is opened: a FIFO or a device would block the start.
            if (const std::string kind = NonFileKind(_path); !kind.empty()) {
                if (!MoveAside("it is " + kind + ", not a file")) return false;
                continue;
            }
            if (IsForeignFile(_path)) {
                if (!MoveAside("not an SQLite database")) return false;
                continue;
            }
            SetUpSqliteOnce();
            sqlite3* db = nullptr;
            int rc = sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                     nullptr);
            if (rc != SQLITE_OK) {
                ReportError("Preferences: cannot open '" + _path +
                            "': " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) +
                            "; preferences are kept in memory only until it can be written");
                sqlite3_close_v2(db);
                return false;
            }
            sqlite3_extended_result_codes(db, 1);
            // Another process's lock is waited for: giving up reads nothing (at start) or
            // saves nothing (at exit).
            sqlite3_busy_timeout(db, _busyTimeoutMs);
            // Closing would checkpoint and delete a -wal file; a damaged file's leftovers are
            // kept for whoever looks at it.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

            std::map<std::string, Value> rows;
            bool hasTable = false;
            std::string detail;
            const Inspection inspection = Inspect(db, rows, hasTable, detail);
            if (inspection == Inspection::Damaged) {
                sqlite3_close_v2(db);
                if (!MoveAside(detail)) return false;
                continue;
            }
            if (inspection == Inspection::Failed) {
                sqlite3_close_v2(db);
                ReportError("Preferences: cannot read '" + _path + "': " + detail +
                            "; preferences are kept in memory only until it can be read");
                return false;
            }
            _rowsRead = true;
            _saved = rows;
            if (!_clearAll) {
                for (auto& [key, value] : rows) {
                    if (!_dirty.contains(key)) _values.insert_or_assign(key, std::move(value));
                }
            }
            std::string failure = Prepare(db, hasTable);
            if (failure.empty() && sqlite3_db_readonly(db, "main") == 1) {
                failure = "the file is read-only";
            }
            if (!failure.empty()) {
                sqlite3_finalize(_upsert);
                sqlite3_finalize(_deleteOne);
                _upsert = _deleteOne = nullptr;
                sqlite3_close_v2(db);
                ReportError("Preferences: cannot write '" + _path + "': " + failure +
                            "; preferences are kept in memory only until it can be written");
                return false;
            }
            if (!hasTable) {
                // A fresh file: everything in memory must reach it.
                for (const auto& entry : _values) {
                    _dirty.insert(entry.first);
                }
            }
            _db = db;
            return true;
        }
        ReportError("Preferences: '" + _path + "' is still damaged after it was set aside");
        return false;
    }

    // Sets the journal, creates the table if needed and prepares the write statements; answers
    // the error, empty when all went well.
    std::string Prepare(sqlite3* db, bool hasTable) {
        if (sqlite3_exec(db, kJournalSetup, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return sqlite3_errmsg(db);
        }
        if (!hasTable && sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return sqlite3_errmsg(db);
        }
        if (sqlite3_prepare_v2(db, kUpsert, -1, &_upsert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, kDeleteOne, -1, &_deleteOne, nullptr) != SQLITE_OK) {
            return sqlite3_errmsg(db);
        }
        return {};
    }

    // One transaction with every change; answers the error, empty on success.
    std::string WriteChanges() {
        auto error = [&] { return std::string(sqlite3_errmsg(_db)); };
        if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return error();
        }
        if (_clearAll &&
            sqlite3_exec(_db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return error();
        }
        for (const std::string& key : _dirty) {
            const auto it = _values.find(key);
            sqlite3_stmt* stmt = it == _values.end() ? _deleteOne : _upsert;
            sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (it != _values.end()) BindValue(stmt, it->second);
            const int rc = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            if (rc != SQLITE_DONE) return error();
        }
        if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return error();
        return {};
    }

    static void BindValue(sqlite3_stmt* stmt, const Value& value) {
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const std::int64_t* l = std::get_if<std::int64_t>(&value)) {
            sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 3, *l);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
            sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }

    // What a failed write says about the file, in words a player or a developer can act on.
    std::string Explain(const std::string& failure) const {
        if (!_db) return failure;
        const int code = sqlite3_extended_errcode(_db);
        if (code == SQLITE_READONLY_DBMOVED) {
            return "the file was moved, replaced or deleted while the game was running";
        }
        if ((code & 0xff) == SQLITE_BUSY) {
            return "another process holds it locked (" + failure + ")";
        }
        return failure;
    }

    // One transaction; on failure it is rolled back and the connection closed, so that the next
    // try reopens and checks again a file that went bad, read-only or was replaced meanwhile.
    std::string TryWrite() {
        const std::string failure = WriteChanges();
        if (failure.empty()) return failure;
        const std::string explained = Explain(failure);  // before ROLLBACK resets the code
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        Close();
        return explained;
    }

    bool Flush(bool atExit) {
        if (_memoryOnly) return false;  // said once, at start
        if (!_db && !Open()) {
            if (atExit) ReportLost("it cannot be opened (see above)");
            return false;
        }
        if (!_clearAll && _dirty.empty()) return true;
        std::string failure = TryWrite();
        if (!failure.empty() && atExit && Open()) {
            // One more try on a fresh connection: a replaced file takes the changes.
            failure = TryWrite();
        }
        if (failure.empty()) {
            if (_clearAll) _saved.clear();
            for (const std::string& key : _dirty) {
                const auto it = _values.find(key);
                if (it == _values.end()) {
                    _saved.erase(key);
                } else {
                    _saved.insert_or_assign(key, it->second);
                }
            }
            _dirty.clear();
            _clearAll = false;
            _lastError.clear();
            return true;
        }
        if (atExit) {
            ReportLost(failure);
        } else {
            ReportError("Preferences: could not save to '" + _path + "': " + failure +
                        "; the changes are kept and saved on the next flush");
        }
        return false;
    }

    void ReportLost(const std::string& why) {
        Log::Error("Preferences: could not save to '" + _path + "' at exit: " + why +
                   "; the changes since the last save are lost");
    }

    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const {
        const auto it = _values.find(key);
        if (it == _values.end()) return defaultValue;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : defaultValue;
    }

    void Set(const std::string& key, Value value) {
        // A value the file already holds needs no write: the game saves every key at every
        // save, and a flush with nothing to write costs no transaction.
        const auto saved = _saved.find(key);
        if (!_clearAll && saved != _saved.end() && saved->second == value) {
            _dirty.erase(key);
        } else {
            _dirty.insert(key);
        }
        _values.insert_or_assign(key, std::move(value));
    }
};

PrefStore::PrefStore(std::string dataDir, int busyTimeoutMs) : _impl(std::make_unique<Impl>()) {
    _impl->_path = (fs::path(dataDir) / kFileName).string();
    _impl->_dataDir = std::move(dataDir);
    _impl->_busyTimeoutMs = busyTimeoutMs;
    if (!_impl->Open() && !_impl->_rowsRead && PathTaken(_impl->_path)) {
        _impl->_memoryOnly = true;
        Log::Error("Preferences: the saved progress in '" + _impl->_path +
                   "' could not be read (see above); the game runs from memory only and saves "
                   "nothing in this session, so that what the file holds is not overwritten");
    }
}

PrefStore::~PrefStore() {
    if (!_impl->_closed) _impl->Flush(true);
    _impl->Close();
    if (gCurrent == this) gCurrent = nullptr;  // never leave the game a dangling store
}

PrefStore* PrefStore::Current() {
    return gCurrent;
}
void PrefStore::SetCurrent(PrefStore* store) {
    gCurrent = store;
}

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
    return _impl->Get(key, defaultValue);
}
std::int64_t PrefStore::GetLong(const std::string& key, std::int64_t defaultValue) const {
    const auto it = _impl->_values.find(key);
    if (it == _impl->_values.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    if (const std::int64_t* l = std::get_if<std::int64_t>(&it->second)) return *l;
    return defaultValue;
}
float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
    return _impl->Get(key, defaultValue);
}
std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return _impl->Get(key, defaultValue);
}
bool PrefStore::HasKey(const std::string& key) const {
    return _impl->_values.contains(key);
}

void PrefStore::SetInt(const std::string& key, int value) {
    _impl->Set(key, value);
}
void PrefStore::SetLong(const std::string& key, std::int64_t value) {
    _impl->Set(key, IntegerValue(value));
}
void PrefStore::SetFloat(const std::string& key, float value) {
    _impl->Set(key, value);
}
void PrefStore::SetString(const std::string& key, const std::string& value) {
    _impl->Set(key, value);
}

void PrefStore::DeleteKey(const std::string& key) {
    _impl->_values.erase(key);
    _impl->_dirty.insert(key);  // also deletes a row memory never saw (file unreadable at open)
}

void PrefStore::DeleteAll() {
    _impl->_values.clear();
    _impl->_dirty.clear();
    _impl->_clearAll = true;
}

bool PrefStore::Flush() {
    return _impl->Flush(false);
}

bool PrefStore::FlushAtExit() {
    _impl->_closed = true;
    if (_impl->_memoryOnly) {
        if (!_impl->_clearAll && _impl->_dirty.empty()) return true;
        Log::Error("Preferences: nothing was saved to '" + _impl->_path +
                   "' in this session (it could not be read at start); the changes are lost");
        return false;
    }
    return _impl->Flush(true);
}

bool PrefStore::IsMemoryOnly() const {
    return _impl->_memoryOnly;
}

const std::map<std::string, PrefStore::Value>& PrefStore::Saved() const {
    return _impl->_saved;
}

const std::map<std::string, PrefStore::Value>& PrefStore::All() const {
    return _impl->_values;
}
const std::string& PrefStore::FilePath() const {
    return _impl->_path;
}

}  // namespace Engine
