/*
 * Checks a key-value preference store that lives in memory and is saved to a SQLite file, mostly
 * by comparing what the store answers, what a separate SQLite connection reads from disk and what
 * the log captured. Scopes matter throughout: closing a store saves it, and a reopened one shows
 * what reached the disk. Locks, a trigger, garbage bytes and odd kinds of file provoke the
 * failures. The recurring rules are that a failed save leaves the old rows whole and the changes
 * in memory, and that a damaged file is moved aside unaltered.
 */
#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/TempFolder.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
// Tests that meet another process's lock need not wait the game's full time for it.
constexpr int kShortWaitMs = 100;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PrefStore;

// A second connection to the store file, standing for another process or a crash.
class Sql {
public:
    // sqlite3_open also accepts a path with no file yet, which the OtherSchema case and the
    // wrong-type test use to build a database by hand.
    explicit Sql(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &_db), SQLITE_OK) << path;
    }
    // Closing rolls back a transaction still open, so a lock taken through Exec cannot outlive its
    // Sql.
    ~Sql() { sqlite3_close_v2(_db); }
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    void Exec(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(_db);
    }

    // Every row on disk as "type:value".
    std::map<std::string, std::string> Rows() {
        std::map<std::string, std::string> rows;
        sqlite3_stmt* stmt = nullptr;
        // If the table cannot be read, stmt stays null, the step below yields no row, and the
        // caller gets an empty map along with this failure.
        EXPECT_EQ(sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(_db);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The text is fetched before its byte count because SQLite may convert the value to
            // text first, which changes its length. Using the count keeps NUL bytes inside a
            // string, and a NULL column becomes an empty string.
            auto text = [&](int column) {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
                return p ? std::string(p, sqlite3_column_bytes(stmt, column)) : std::string();
            };
            // The integer 10 under "coins" becomes rows["coins"] = "int:10".
            rows[text(0)] = text(1) + ":" + text(2);
        }
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* _db = nullptr;
};

// A file that cannot be opened reads as an empty string, so an empty result does not prove that
// the file exists.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Existing content is replaced in place. The stream is a temporary that closes at the end of the
// statement, so the bytes are in the file before the caller goes on.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The output sequence of mt19937 is fixed by the standard, so one seed gives the same bytes on
// each run and different seeds tell files apart.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

// Same value and type; floats compared bit for bit so -0 and NaN count.
void ExpectSame(const PrefStore::Value& got, const PrefStore::Value& want, const std::string& key) {
    // The type is compared first because std::get below throws when the value holds another type.
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(got.index(), want.index()) << "key " << key;
    if (const float* w = std::get_if<float>(&want)) {
        const float g = std::get<float>(got);
        // NaN is unequal even to itself, so being NaN is all that is asked of it.
        if (std::isnan(*w)) {
            EXPECT_TRUE(std::isnan(g)) << "key " << key;
        } else {
            // With ==, -0.0 and 0.0 would pass as equal; their bits, 0x80000000 and 0, differ.
            EXPECT_EQ(std::bit_cast<uint32_t>(g), std::bit_cast<uint32_t>(*w)) << "key " << key;
        }
    } else {
        EXPECT_EQ(got, want) << "key " << key;
    }
}

class PrefStoreTest : public testing::Test {
protected:
    // The tests provoke errors on purpose, so these stay off stderr while LogCapture still counts
    // them. The switch is global, hence the matching call in TearDown.
    void SetUp() override { Engine::Log::SetStderrEnabled(false); }
    void TearDown() override { Engine::Log::SetStderrEnabled(true); }

    std::string Dir() const { return _dir.string(); }
    std::string File() const { return (_dir / "prefs.sqlite").string(); }

    // The names damaged files were moved to, without their -wal/-shm/-journal companions.
    std::vector<fs::path> Asides() const {
        // The iteration order is unspecified, so a test with several files set aside has to match
        // them by content. The folder must exist, or the iterator throws.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(_dir)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm") && !name.ends_with("-journal")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Members are initialised in the order they are declared, so _folder must stay above _dir,
    // which is built from it.
    TempFolder _folder{"velmora-prefs"};
    const fs::path _dir = _folder / "data";  // not there yet: the store makes it
};

TEST_F(PrefStoreTest, ValuesOfEveryTypeSurviveCloseAndReopen) {
    const float inf = std::numeric_limits<float>::infinity();
    // Keys and texts with quotes would break SQL put together by concatenation. The explicit
    // lengths 10 and 3 keep the part after the NUL, where a plain literal would be cut.
    const std::vector<std::pair<std::string, PrefStore::Value>> entries = {
        {"coins", 0},
        {"lowest", std::numeric_limits<int>::min()},
        {"highest", std::numeric_limits<int>::max()},
        {"volume", 0.7f},
        {"negative zero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"minus infinity", -inf},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"pilot", std::string("Phi công số một")},
        {"empty", std::string()},
        {"it's \"quoted\"", std::string("O'Brien said \"hi\"")},
        {"'); DROP TABLE prefs; --", std::string("x' OR '1'='1")},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"", 7},
    };
    {
        PrefStore store(Dir());
        EXPECT_EQ(store.FilePath(), File());
        EXPECT_TRUE(fs::exists(File()));  // the missing folder and the file are created at open
        for (const auto& [key, value] : entries) {
            // The type held in the variant picks the setter at compile time, so an int is never
            // passed to SetFloat by conversion. The table holds only these three types.
            std::visit(
                [&, &key = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>) store.SetInt(key, v);
                    if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
                    if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
                },
                value);
        }
        // No Flush: closing the store saves.
    }
    LogCapture log;
    PrefStore store(Dir());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The loop proves only that the wanted keys are there; the size also shows an extra one.
    ASSERT_EQ(store.All().size(), entries.size());
    for (const auto& [key, value] : entries) {
        ASSERT_TRUE(store.HasKey(key)) << key;
        ExpectSame(store.All().at(key), value, key);
    }
    EXPECT_EQ(store.GetString("'); DROP TABLE prefs; --"), "x' OR '1'='1");
    EXPECT_EQ(store.GetInt(""), 7);
}

TEST_F(PrefStoreTest, GetOfAnotherTypeOrMissingKeyAnswersTheDefault) {
    // Run once on values just set and once on values loaded from disk, so both must follow the
    // same rule: no conversion between types, not even from int 3 to a float.
    auto expectDefaults = [](const PrefStore& store) {
        EXPECT_EQ(store.GetInt("i"), 3);
        EXPECT_EQ(store.GetFloat("i", 4.5f), 4.5f);
        EXPECT_EQ(store.GetString("i", "d"), "d");
        EXPECT_EQ(store.GetFloat("f"), 1.25f);
        EXPECT_EQ(store.GetInt("f", 42), 42);
        EXPECT_EQ(store.GetString("f", "d"), "d");
        EXPECT_EQ(store.GetString("s"), "text");
        EXPECT_EQ(store.GetInt("s", 42), 42);
        EXPECT_EQ(store.GetFloat("s", 4.5f), 4.5f);
        EXPECT_EQ(store.GetInt("missing", 42), 42);
        EXPECT_FALSE(store.HasKey("missing"));
    };
    {
        PrefStore store(Dir());
        store.SetInt("i", 3);
        store.SetFloat("f", 1.25f);
        store.SetString("s", "text");
        expectDefaults(store);
    }
    {
        PrefStore store(Dir());
        expectDefaults(store);
        // A key rewritten with another type, and a deleted key, stay so on disk.
        store.SetString("i", "now text");
        store.DeleteKey("f");
        EXPECT_TRUE(store.Flush());
    }
    PrefStore store(Dir());
    EXPECT_EQ(store.GetInt("i", 42), 42);
    EXPECT_EQ(store.GetString("i"), "now text");
    EXPECT_FALSE(store.HasKey("f"));
    EXPECT_EQ(store.GetFloat("f", 9.0f), 9.0f);
}

TEST_F(PrefStoreTest, FlushBlockedByAnotherWriterLeavesTheOldStateAndIsRetried) {
    PrefStore store(Dir(), kShortWaitMs);
    store.SetInt("coins", 10);
    store.SetString("ship", "old");
    store.SetFloat("volume", 0.5f);
    ASSERT_TRUE(store.Flush());

    Sql other(File());
    other.Exec("BEGIN IMMEDIATE");  // holds the write lock, as a crashed writer would have
    // Two overwrites, a delete and an insert are pending together, so a flush applied only in part
    // would show in the rows.
    store.SetInt("coins", 20);
    store.SetString("ship", "new");
    store.DeleteKey("volume");
    store.SetInt("level", 3);
    {
        LogCapture log;
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(File()));
    }
    const std::map<std::string, std::string> old = {
        {"coins", "int:10"}, {"ship", "string:old"}, {"volume", "float:0.5"}};
    // The connection holding the lock can still read, and it has written nothing itself, so it
    // sees exactly the last committed state.
    EXPECT_EQ(other.Rows(), old);
    EXPECT_EQ(store.GetInt("coins"), 20);  // memory keeps the changes
    EXPECT_FALSE(store.HasKey("volume"));
    other.Exec("ROLLBACK");

    // Nothing is set again before this call, so the failed flush must have kept all four changes
    // pending.
    EXPECT_TRUE(store.Flush());
    const std::map<std::string, std::string> updated = {
        {"coins", "int:20"}, {"ship", "string:new"}, {"level", "int:3"}};
    EXPECT_EQ(other.Rows(), updated);
}

TEST_F(PrefStoreTest, FileDamagedWhileRunningIsSetAsideAndEverythingSavedAfresh) {
    PrefStore store(Dir(), kShortWaitMs);
    store.SetInt("saved earlier", 1);
    ASSERT_TRUE(store.Flush());
    {
        Sql other(File());
        other.Exec("BEGIN IMMEDIATE");
        store.SetInt("changed later", 2);
        // The blocked flush leaves a change pending, so the next Flush has something to write when
        // it meets the garbage.
        EXPECT_FALSE(store.Flush());
        other.Exec("ROLLBACK");
    }
    const std::string garbage = RandomBytes(2000, 3);
    // The bytes are overwritten in place and the path still leads to the same file. A file swapped
    // for another is a different case, with its own test below.
    WriteBytes(File(), garbage);
    LogCapture log;
    EXPECT_TRUE(store.Flush());
    ASSERT_EQ(Asides().size(), 1u);
    EXPECT_EQ(ReadBytes(Asides()[0]), garbage);
    EXPECT_TRUE(log.Contains(Asides()[0].string()));
    // "saved earlier" was not pending any more, so writing only the changes would lose it: a fresh
    // file needs everything held in memory.
    const std::map<std::string, std::string> all = {{"saved earlier", "int:1"},
                                                    {"changed later", "int:2"}};
    EXPECT_EQ(Sql(File()).Rows(), all);
}

TEST_F(PrefStoreTest, FailureHalfwayThroughAFlushRollsBackAllOfIt) {
    PrefStore store(Dir());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Flush());

    // The last row of the next flush is refused after the delete-all and the first insert ran.
    Sql other(File());
    // RAISE(ABORT) undoes only the refused statement and leaves the transaction open. The
    // delete-all and the insert of "c" vanish only if the store rolls back the whole transaction
    // itself.
    other.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'zz' "
        "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    store.DeleteAll();
    store.SetInt("c", 3);
    store.SetInt("zz", 4);
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains(File()));
    EXPECT_TRUE(log.Contains("refused by test"));
    const std::map<std::string, std::string> old = {{"a", "int:1"}, {"b", "int:2"}};
    EXPECT_EQ(other.Rows(), old);

    other.Exec("DROP TRIGGER refuse");
    // The delete-all must also have stayed pending after the failure, or "a" and "b" would survive
    // beside the new rows.
    EXPECT_TRUE(store.Flush());
    const std::map<std::string, std::string> updated = {{"c", "int:3"}, {"zz", "int:4"}};
    EXPECT_EQ(other.Rows(), updated);
}

TEST_F(PrefStoreTest, DeleteAllThenFlushLeavesAnEmptyStore) {
    {
        PrefStore store(Dir());
        store.SetInt("coins", 5);
        store.SetString("ship", "kestrel");
        ASSERT_TRUE(store.Flush());
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_TRUE(store.Flush());
        // Rows() reports a failure when the table is missing, so this asks for a table that exists
        // and has no rows.
        EXPECT_TRUE(Sql(File()).Rows().empty());
    }
    PrefStore store(Dir());
    EXPECT_TRUE(store.All().empty());
    EXPECT_EQ(store.GetInt("coins", -1), -1);
}

// make is given the path of the store file in a folder that already exists, and must leave a file
// there that is not empty. name becomes part of the test's name, so it is limited to letters,
// digits and underscores.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& file)> make;
};

class PrefStoreDamageTest : public PrefStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(PrefStoreDamageTest, DamagedFileIsMovedAsideIntactAndTheStoreStartsFromDefaults) {
    fs::create_directories(_dir);
    GetParam().make(File());
    // Read before any store opens the file, so the comparisons below would catch a store that
    // altered it before moving it aside.
    const std::string original = ReadBytes(File());
    ASSERT_FALSE(original.empty());
    {
        LogCapture log;
        PrefStore store(Dir());
        // One error covers the whole event, naming both the store file and the place it was moved
        // to.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(File()));
        const std::vector<fs::path> asides = Asides();
        ASSERT_EQ(asides.size(), 1u);
        EXPECT_TRUE(log.Contains(asides[0].string()));
        EXPECT_EQ(ReadBytes(asides[0]), original);

        EXPECT_TRUE(store.All().empty());
        EXPECT_EQ(store.GetInt("coins", 5), 5);
        store.SetInt("coins", 9);
        EXPECT_TRUE(store.Flush());
    }
    // The second open shows that the replacement is a sound database: it logs no error, returns
    // the saved value and sets nothing more aside.
    LogCapture log;
    PrefStore store(Dir());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(store.GetInt("coins"), 9);
    ASSERT_EQ(Asides().size(), 1u);
    EXPECT_EQ(ReadBytes(Asides()[0]), original);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreDamageTest,
    testing::Values(
        DamageCase{"RandomBytes",
                   [](const std::string& file) { WriteBytes(file, RandomBytes(5000, 1)); }},
        DamageCase{"TruncatedDatabase",
                   [](const std::string& file) {
                       {
                           // The inner scope closes the store, which saves the rows. They hold
                           // over 40,000 bytes of text, so cutting the file in half removes pages
                           // the database still counts on.
                           PrefStore store(fs::path(file).parent_path().string());
                           for (int i = 0; i < 400; ++i) {
                               store.SetString("key" + std::to_string(i), std::string(100, 'x'));
                           }
                       }
                       fs::resize_file(file, fs::file_size(file) / 2);
                   }},
        // The table reads fine; only the open-time check finds the broken free pages.
        DamageCase{"DamagedFreePages",
                   [](const std::string& file) {
                       {
                           PrefStore store(fs::path(file).parent_path().string());
                           for (int i = 0; i < 400; ++i) {
                               store.SetString("key" + std::to_string(i), std::string(100, 'x'));
                           }
                           // The rows must reach the file before DeleteAll; otherwise they would
                           // never take up pages, and the closing save would leave no free ones to
                           // damage.
                           ASSERT_TRUE(store.Flush());
                           store.DeleteAll();
                           store.SetInt("coins", 3);
                       }
                       // Pages 1 and 2 hold the schema and the table; the rest are free.
                       std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
                       // With pages of 4096 bytes, offset 8192 is where page 3 starts. Opening for
                       // both input and output keeps the existing content, and writing exactly the
                       // remaining bytes leaves the file size unchanged.
                       io.seekp(2 * 4096);
                       io << RandomBytes(static_cast<size_t>(fs::file_size(file)) - 2 * 4096, 2);
                   }},
        DamageCase{"OtherSchema",
                   [](const std::string& file) {
                       // This is a valid SQLite database, but without the prefs table the store
                       // treats it like a damaged one.
                       Sql(file).Exec("CREATE TABLE scores (name TEXT, points INTEGER)");
                   }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, EachDamagedFileGetsItsOwnNameWithItsLeftovers) {
    static constexpr const char* kLeftovers[] = {"-journal", "-wal", "-shm"};
    fs::create_directories(_dir);
    std::vector<std::string> originals;
    // Each round plants garbage and three companion files tagged with its number, then opens a
    // store that has to move all four. That store closes at the end of the round, before the next
    // garbage replaces the file it made.
    for (unsigned round = 0; round < 2; ++round) {
        const std::string tag = std::to_string(round);
        originals.push_back(RandomBytes(3000, round + 10));
        WriteBytes(File(), originals.back());
        for (const char* suffix : kLeftovers)
            WriteBytes(File() + suffix, suffix + tag);
        PrefStore store(Dir());
        EXPECT_TRUE(store.All().empty());
    }
    // Both rounds usually fall in the same second, so the second name needs a suffix.
    std::vector<fs::path> asides = Asides();
    ASSERT_EQ(asides.size(), 2u);
    std::vector<std::string> kept;
    for (const fs::path& aside : asides) {
        const std::string bytes = ReadBytes(aside);
        // The content tells which round a file came from: a match with originals[1] gives tag "1",
        // so its companions must read "-journal1", "-wal1" and "-shm1".
        const auto round = std::find(originals.begin(), originals.end(), bytes);
        ASSERT_NE(round, originals.end()) << aside;
        const std::string tag = std::to_string(round - originals.begin());
        for (const char* suffix : kLeftovers) {
            EXPECT_EQ(ReadBytes(aside.string() + suffix), suffix + tag) << aside << suffix;
            // A journal or write-ahead log left under the old name could be applied by SQLite to
            // the new database.
            EXPECT_FALSE(fs::exists(File() + suffix)) << suffix;
        }
        kept.push_back(bytes);
    }
    // The loop would also pass if both files matched the same original.
    EXPECT_NE(kept[0], kept[1]);
}

// The progress of a player whose store another process holds locked: waited for, and when it
// cannot be read at all, run from memory and never written over.
TEST_F(PrefStoreTest, AStoreLockedAtStartIsWaitedForAndOtherwiseNeverOverwritten) {
    {
        PrefStore store(Dir());
        store.SetInt("coin", 5000);
        store.SetInt("level", 12);
    }
    const std::map<std::string, std::string> saved = {{"coin", "int:5000"}, {"level", "int:12"}};
    {
        Sql other(File());
        other.Exec("BEGIN EXCLUSIVE");  // not even readers get in
        LogCapture log;
        PrefStore store(Dir(), kShortWaitMs);
        EXPECT_TRUE(store.IsMemoryOnly());
        EXPECT_TRUE(log.Contains("runs from memory only"));
        EXPECT_EQ(store.GetInt("coin", 10), 10) << "what the game reads when nothing could be";
        store.SetInt("coin", 10);
        store.SetInt("level", 1);
        other.Exec("ROLLBACK");  // even once the lock is gone, the defaults are not written
        // The saves are refused although the lock is gone, because this store's memory was never
        // filled from the file: writing it would put coin 10 over the saved 5000.
        EXPECT_FALSE(store.Flush());
        // Cleared so that the message looked for next can only come from FlushAtExit.
        log.Clear();
        EXPECT_FALSE(store.FlushAtExit());
        EXPECT_TRUE(log.Contains("the changes are lost"));
    }
    EXPECT_EQ(Sql(File()).Rows(), saved);

    // A lock released while the store waits for it costs nothing.
    Sql other(File());
    other.Exec("BEGIN EXCLUSIVE");
    // The lock goes after 200 ms, well within the 5000 ms the store may wait, so the constructor
    // has to block and then load normally. The main thread leaves the connection alone until the
    // join.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.Exec("ROLLBACK");
    });
    LogCapture log;
    PrefStore store(Dir(), 5000);
    release.join();
    EXPECT_FALSE(store.IsMemoryOnly());
    EXPECT_EQ(store.GetInt("coin"), 5000);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PrefStoreTest, AStoreLockedAtExitIsWaitedForAndALostSaveIsSaid) {
    PrefStore store(Dir(), kShortWaitMs);
    store.SetInt("coin", 100);
    ASSERT_TRUE(store.Flush());
    store.SetInt("coin", 250);
    {
        Sql other(File());
        other.Exec("BEGIN IMMEDIATE");
        LogCapture log;
        EXPECT_FALSE(store.FlushAtExit());
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("could not save to '" + File() + "' at exit"));
        EXPECT_TRUE(log.Contains("another process holds it locked"));
        EXPECT_TRUE(log.Contains("the changes since the last save are lost"));
        EXPECT_FALSE(log.Contains("next flush")) << "there is none";
        // BEGIN IMMEDIATE keeps out writers, not readers, so the row can be checked while the lock
        // is held.
        EXPECT_EQ(other.Rows().at("coin"), "int:100");
        other.Exec("ROLLBACK");
    }
    // Saved() stays at the last successful save, although 250 was set and an attempt to save it
    // was made since.
    EXPECT_EQ(std::get<int>(store.Saved().at("coin")), 100) << "what the file holds";

    // The wait is given at construction, so the patient case needs a second store, in a subfolder
    // with a file and lock of its own.
    PrefStore waited(Dir() + "/waited", 5000);
    waited.SetInt("coin", 7);
    ASSERT_TRUE(waited.Flush());
    waited.SetInt("coin", 8);
    Sql other(Dir() + "/waited/prefs.sqlite");
    other.Exec("BEGIN IMMEDIATE");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.Exec("ROLLBACK");
    });
    // An ASSERT here could return before the join, and destroying a thread that is still joinable
    // ends the whole process.
    EXPECT_TRUE(waited.FlushAtExit());
    release.join();
    EXPECT_EQ(other.Rows().at("coin"), "int:8");
}

TEST_F(PrefStoreTest, OneRowOfTheWrongTypeCostsOnlyItsKey) {
    fs::create_directories(_dir);
    {
        Sql sql(File());
        // The value column has no declared type, so SQLite keeps each value in the form it was
        // inserted, and a row's type and value can disagree.
        sql.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value) WITHOUT ROWID");
        sql.Exec(
            "INSERT INTO prefs VALUES ('coin', 'int', 'lots'), ('gem', 'int', 40), "
            "('volume', 'float', x'00'), ('ship', 'string', 'Thunder'), "
            "('big', 'int', 3000000000), ('odd', 'colour', 1), ('half', 'int', 2.5)");
    }
    LogCapture log;
    PrefStore store(Dir());
    // The four are coin (text for an int), volume (a blob for a float), half (2.5 for an int) and
    // odd (an unknown type). big is past 32 bits but still an integer, so it is not counted.
    EXPECT_EQ(log.Count(LogLevel::Error), 4) << "one per bad key";
    EXPECT_EQ(store.GetLong("big"), 3000000000) << "a 64-bit integer is an integer";
    for (const std::string key : {"coin", "volume", "half", "odd"})
        EXPECT_TRUE(log.Contains("the saved value of \"" + key + "\"")) << key;
    EXPECT_EQ(store.GetInt("coin", -1), -1);
    EXPECT_EQ(store.GetInt("gem"), 40);
    EXPECT_EQ(store.GetString("ship"), "Thunder");
    EXPECT_TRUE(Asides().empty()) << "the file is kept";
    // The skipped key can be set again like any other, and saving it replaces the bad row without
    // touching its neighbours.
    store.SetInt("coin", 3);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(Sql(File()).Rows().at("coin"), "int:3");
    EXPECT_EQ(Sql(File()).Rows().at("gem"), "int:40");
}

TEST_F(PrefStoreTest, AStorePathThatIsNoFileIsSetAsideWithoutBlocking) {
    fs::create_directories(_dir);
    // Opening a FIFO can block until its other end is opened, so a store that ignored the kind of
    // file might hang here instead of failing.
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    LogCapture log;
    PrefStore store(Dir());
    EXPECT_TRUE(log.Contains("it is a FIFO, not a file"));
    ASSERT_EQ(Asides().size(), 1u);
    // What was set aside is still a FIFO, so it was renamed and not copied.
    EXPECT_TRUE(fs::is_fifo(Asides()[0]));
    store.SetInt("coin", 4);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(Sql(File()).Rows().at("coin"), "int:4");
}

TEST_F(PrefStoreTest, AFileReplacedWhileRunningIsNamedSoAndTakesTheChanges) {
    PrefStore store(Dir());
    store.SetInt("coin", 1);
    ASSERT_TRUE(store.Flush());
    {
        // The scope closes this store first, so its file is complete and no longer in use when it
        // is renamed.
        PrefStore other(Dir() + "/other");
        other.SetInt("gem", 9);
    }
    // After the rename the path leads to the new file, while a connection opened earlier still
    // refers to the old one; a write through it would never show up at the path.
    fs::rename(Dir() + "/other/prefs.sqlite", File());
    store.SetInt("coin", 2);
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains("the file was moved, replaced or deleted while the game was running"));
    // SQLite answers a write to a database file that has been moved with a read-only error, which
    // would send a reader of the log looking for a permission problem.
    EXPECT_FALSE(log.Contains("readonly database"));
    EXPECT_TRUE(store.Flush()) << "the next flush opens the file now at the path";
    // The file's own gem row stays beside the pending coin: the store adds its changes here and
    // does not replace the content, as it does after damage.
    const std::map<std::string, std::string> rows = {{"coin", "int:2"}, {"gem", "int:9"}};
    EXPECT_EQ(Sql(File()).Rows(), rows);
}

TEST_F(PrefStoreTest, UnwritableFolderLogsOnceWorksInMemoryAndKeepsTrying) {
    fs::create_directories(_dir);
    const fs::path blocker = _dir / "blocker";
    // A plain file in the middle of the path makes creating the folder fail even for root, whom
    // permission bits would not stop.
    WriteBytes(blocker, "a file where a folder should be");
    const std::string dataDir = (blocker / "data").string();
    LogCapture log;
    PrefStore store(dataDir);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(dataDir));

    store.SetInt("coins", 12);
    store.SetString("ship", "wren");
    EXPECT_EQ(store.GetInt("coins"), 12);
    EXPECT_FALSE(store.Flush());
    // The count still includes the error from the constructor, so the failed flush added none.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // the same failure is not repeated

    fs::remove(blocker);
    // The retry has to create the missing folders as well as the file. Unlike a store locked at
    // start, this one had no saved data it could overwrite, so its memory may be written.
    EXPECT_TRUE(store.Flush());
    PrefStore reopened(dataDir);
    EXPECT_EQ(reopened.GetInt("coins"), 12);
    EXPECT_EQ(reopened.GetString("ship"), "wren");
}

}  // namespace

TEST_F(PrefStoreTest, IntegersPast32BitsKeepTheirValueWhileSmallerOnesStayPlainInts) {
    constexpr std::int64_t k2100 = 4102444800;  // 2100-01-01 UTC, past what 32 bits hold
    {
        PrefStore store(Dir());
        store.SetLong("late", k2100);
        store.SetLong("lowest", std::numeric_limits<std::int64_t>::min());
        store.SetLong("now", 1700000000);
        store.SetInt("older", 1700000000);  // a time point saved as a 32-bit integer
        EXPECT_EQ(store.GetLong("late"), k2100) << "before any flush";
    }
    EXPECT_EQ(Sql(File()).Rows()["late"], "int:4102444800") << "one integer kind on disk";
    PrefStore store(Dir());
    EXPECT_EQ(store.GetLong("late"), k2100);
    EXPECT_EQ(store.GetLong("lowest"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(store.GetLong("older"), 1700000000) << "a 32-bit value reads as a long";
    EXPECT_EQ(store.GetLong("missing", -5), -5);
    ExpectSame(store.All().at("late"), PrefStore::Value(k2100), "late");
    // The size of the value decides the type held, not the setter: 1700000000 went in through
    // SetLong but is below 2147483647, so it comes back as an int.
    ExpectSame(store.All().at("now"), PrefStore::Value(1700000000), "now");
    // Cutting 4102444800 down to 32 bits would give -192522496; the caller gets its default
    // instead of a wrong number.
    EXPECT_EQ(store.GetInt("late", 7), 7) << "too large for an int: the default";
    EXPECT_EQ(store.GetInt("now"), 1700000000);
}
