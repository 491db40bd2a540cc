/*
 * Checks that typed values survive a trip through the data manager and the preference store as
 * JSON text, and that text which cannot be read is reported and left alone. The fixture makes a
 * store in a temporary folder the current one, so a manager that is handed no store works on the
 * same place the tests inspect through `_store`. Tests either seed raw text there or write with
 * Set, then read back with Get. The current store is shared by the process, so code that swaps it
 * also puts the earlier one back.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "framework/Data/JsonDataManager.h"
#include "framework/Services/ServiceLocator.h"

namespace {

// A settings record shaped like the audio manager's.
struct Settings {
    bool musicEnabled = true;
    bool soundEnabled = true;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    bool operator==(const Settings&) const = default;
};

void to_json(nlohmann::json& json, const Settings& s) {
    json = {{"music_enabled", s.musicEnabled},
            {"sound_enabled", s.soundEnabled},
            {"music_volume", s.musicVolume},
            {"sound_volume", s.soundVolume}};
}

// at() throws on a missing field instead of leaving the member's default, and the "partial" case
// below depends on that.
void from_json(const nlohmann::json& json, Settings& s) {
    json.at("music_enabled").get_to(s.musicEnabled);
    json.at("sound_enabled").get_to(s.soundEnabled);
    json.at("music_volume").get_to(s.musicVolume);
    json.at("sound_volume").get_to(s.soundVolume);
}

// A preference store in a fresh folder, made the current one for the test.
class JsonDataManagerFixture : public ::testing::Test {
protected:
    // All members are built before this body runs, so `_store` is complete when its address is
    // handed out.
    JsonDataManagerFixture() {
        _previous = Engine::PrefStore::Current();
        Engine::PrefStore::SetCurrent(&_store);
    }
    // A destructor's body runs before the members are destroyed, so the current pointer leaves
    // `_store` while it still exists.
    ~JsonDataManagerFixture() override { Engine::PrefStore::SetCurrent(_previous); }

    // Must stay above `_store`: members are built in this order, and the store is given the
    // folder's path.
    TempFolder _dir{"velmora-data"};
    Engine::PrefStore _store{_dir.string()};
    Engine::PrefStore* _previous = nullptr;
    Halvorin::JsonDataManager _data;
};

// Gives the text of the exception the call throws. With no exception the answer is "", in which no
// message is found, so the expectations below fail as they should.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(JsonDataManagerFixture, UnsetKeysAnswerTheDefault) {
    EXPECT_TRUE(_data.Initialize().IsDone());
    // The default differs from a plain Settings{} in three fields, so a default-constructed answer
    // would be noticed.
    EXPECT_EQ(_data.Get("audio", Settings{false, true, 0.25f, 0.5f}),
              (Settings{false, true, 0.25f, 0.5f}));
    EXPECT_EQ(_data.Get<int>("count", 7), 7);
    EXPECT_EQ(_data.Get<std::string>("name", "none"), "none");
    // An empty stored string is what "absent" looks like.
    _store.SetString("count", "");
    EXPECT_EQ(_data.Get<int>("count", 7), 7);
}

TEST_F(JsonDataManagerFixture, ValuesRoundTripAsJsonTextInTheStore) {
    const Settings settings{false, true, 0.25f, 0.75f};
    _data.Set("audio", settings);
    EXPECT_EQ(_data.Get("audio", Settings{}), settings);
    // Compared as parsed JSON, so spacing and key order do not matter. 0.25 and 0.75 are exact in
    // binary, so a float and a double of them are equal.
    EXPECT_EQ(nlohmann::json::parse(_store.GetString("audio")),
              (nlohmann::json{{"music_enabled", false},
                              {"sound_enabled", true},
                              {"music_volume", 0.25},
                              {"sound_volume", 0.75}}));

    _data.Set<std::string>("name", "");  // stored as "\"\"", so not mistaken for absent
    EXPECT_EQ(_data.Get<std::string>("name", "default"), "");
    _data.Set("levels", std::map<std::string, int>{{"1", 3}, {"2", 0}});
    EXPECT_EQ(_data.Get("levels", std::map<std::string, int>{}),
              (std::map<std::string, int>{{"1", 3}, {"2", 0}}));
    _data.Set("count", 41);
    _data.Set("count", 42);
    EXPECT_EQ(_data.Get<int>("count", 0), 42);
}

TEST_F(JsonDataManagerFixture, UndecodableValueIsAnErrorNamingTheKeyAndIsKept) {
    // Cut off in the middle of `true`, so this is not JSON at all.
    _store.SetString("audio", "{\"music_enabled\": tru");
    EXPECT_NE(ErrorOf([&] {
                  _data.Get("audio", Settings{});
              }).find("Cannot read the stored value of \"audio\""),
              std::string::npos);
    // Well-formed JSON, but a string where an int is asked for.
    _store.SetString("count", "\"seven\"");
    EXPECT_NE(ErrorOf([&] {
                  _data.Get<int>("count", 0);
              }).find("Cannot read the stored value of \"count\""),
              std::string::npos);
    // Has the first field only: from_json sets musicEnabled, then throws at "sound_enabled".
    _store.SetString("partial", "{\"music_enabled\": true}");
    EXPECT_NE(ErrorOf([&] { _data.Get("partial", Settings{}); }).find("\"partial\""),
              std::string::npos);
    // Reading never rewrites what was stored.
    EXPECT_EQ(_store.GetString("audio"), "{\"music_enabled\": tru");
    EXPECT_EQ(_store.GetString("count"), "\"seven\"");
}

TEST_F(JsonDataManagerFixture, OversizedNumbersAndDeepNestingAreErrorsNamingTheKey) {
    struct Case {
        std::string stored, mentions;
    };
    // 1e400 is beyond a double (about 1.8e308), 1e300 fits a double but not a float (about
    // 3.4e38), and 3000000000 is above the int limit of 2147483647. The brackets are balanced, so
    // depth is the one thing wrong with the last text.
    const std::vector<Case> cases = {
        {"1e400", "malformed JSON: number out of range"},
        {"1e300", "1e+300 is not a number of its type"},  // a double, read as a float
        {"3000000000", "3000000000 is not a number of its type"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        // Shortened because the nested text is 200000 characters long.
        SCOPED_TRACE(c.stored.substr(0, 10));
        _store.SetString("value", c.stored);
        const std::string error = ErrorOf([&] {
            // rfind from position 0 matches at the very start or not at all, so it works as
            // "starts with". It picks the int read for the one case that needs it.
            if (c.mentions.rfind("3000000000", 0) == 0) {
                _data.Get<int>("value", 0);
            } else {
                _data.Get<float>("value", 0);
            }
        });
        EXPECT_NE(error.find("\"value\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // Keeps the message from carrying the whole 200000-character value.
        EXPECT_LT(error.size(), 300u);
    }
}

TEST_F(JsonDataManagerFixture, IsProvidedAndFoundAsTheDataService) {
    Halvorin::ServiceLocator locator;
    locator.Provide(std::make_shared<Halvorin::JsonDataManager>());
    auto data = locator.Resolve<Halvorin::IDataManager>();
    data->Set("count", 3);
    // `_data` is a different object from the resolved manager; it sees the 3 because both use the
    // current store.
    EXPECT_EQ(_data.Get<int>("count", 0), 3);
}

TEST(JsonDataManager, WithoutAStoreIsAnError) {
    Engine::PrefStore* previous = Engine::PrefStore::Current();
    Engine::PrefStore::SetCurrent(nullptr);
    Halvorin::JsonDataManager data;
    // Building the manager without a store is accepted; the error comes with each read or write.
    EXPECT_THROW(data.Get<int>("count", 0), std::logic_error);
    EXPECT_THROW(data.Set("count", 1), std::logic_error);
    // A failed EXPECT_THROW does not end the test, so the earlier store is put back either way.
    Engine::PrefStore::SetCurrent(previous);
}

}  // namespace
