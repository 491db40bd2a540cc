/*
 * Covers the path of a text from the JSON table to a label: parsing into Languages, choosing the
 * language from the preference store, looking up a key, and refreshing labels when the language
 * changes. Most tests start a manager through the fixture, either with the small table below or
 * with a real Json/Language.json. The final test calls the parser alone and compares tables and
 * problem counts for many shapes of input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Graphic.h"
#include "game/GameTestSupport.h"
#include "game/core/ManagerEvents.h"
#include "game/language/Language.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ShipData.h"
#include "game/progress/TitleKey.h"

using namespace App;
using Engine::LogLevel;
using Engine::PrefStore;

namespace {

// A language manager over a table given by the test instead of the shipped one.
struct TableLanguage : ManagerLanguage {
    // Static because the manager is created by the fixture and takes no arguments; it must be
    // filled before Start, which is when the table gets parsed.
    static inline std::string table;
    void LoadJsonData() override {
        std::vector<std::string> problems;
        // The tables given here are meant to be sound, so each reported problem fails the running
        // test.
        languages = Languages::Parse(table, "test", problems);
        for (const auto& p : problems)
            ADD_FAILURE() << p;
    }
};

// The irregular entries each serve a lookup rule: "onlyEn" has no Vi counterpart, "twice" is
// listed twice with different values, and "blank" has an empty value.
constexpr const char* kTable = R"({"language": {
    "En": [{"key": "hello", "value": "Hello"}, {"key": "onlyEn", "value": "English only"},
           {"key": "twice", "value": "first"}, {"key": "twice", "value": "second"},
           {"key": "blank", "value": ""}],
    "Vi": [{"key": "hello", "value": "Xin chào"}, {"key": "twice", "value": "một"},
           {"key": "twice", "value": "hai"}]}})";

struct LanguageFixture : ::testing::Test {
    TempFolder dir{"velmora-language"};
    std::unique_ptr<PrefStore> store;
    std::unique_ptr<Engine::World> world;
    ManagerEvents* events = nullptr;
    // Counts ChangeLanguage events and is not reset by Start, so it adds up over all managers
    // started in one test.
    int changes = 0;

    void SetUp() override {
        GameTest::UseSourceResources();
        store = std::make_unique<PrefStore>(dir.string());
        PrefStore::SetCurrent(store.get());
        TableLanguage::table = kTable;
    }
    void TearDown() override {
        // The world goes before the store, so the managers are destroyed while the store they were
        // started with still exists.
        world.reset();
        store.reset();
        PrefStore::SetCurrent(nullptr);
    }
    // Builds a new world with an event bus and a language manager, by default the one reading the
    // test table. Pointers from an earlier call become invalid. Preferences and resources must be
    // prepared beforehand, because the manager reads them while it starts.
    template <class M = TableLanguage>
    ManagerLanguage* Start() {
        // The old world is destroyed before the new one is built; a plain assignment would have
        // both sets of managers alive for a moment.
        world.reset();
        world = std::make_unique<Engine::World>();
        // The object is created unrealized, so that both components are in place before Realize
        // starts them.
        Engine::GameObject* o = world->CreateUnrealized("Managers", nullptr, true);
        events = o->AddComponent<ManagerEvents>();
        auto* language = o->AddComponent<M>();
        world->Realize(o);
        events->AddListener(MyEventID::ChangeLanguage,
                            EventCallback(o, "count", [this] { ++changes; }));
        return language;
    }
};

}  // namespace

TEST_F(LanguageFixture, TheSavedChoiceIsReadAndABadOneFallsBackToEnglish) {
    struct Case {
        const char* saved;  // null: no key
        LanguageSelected expected;
        int errors;
    };
    for (const Case& c :
         {Case{nullptr, LanguageSelected::En, 0}, Case{"Vi", LanguageSelected::Vi, 0},
          Case{"En", LanguageSelected::En, 0}, Case{"Fr", LanguageSelected::En, 1}}) {
        // The store is shared by all four cases, so the previous choice is wiped; otherwise the
        // "no key" case could only work in first place.
        store->DeleteAll();
        if (c.saved) store->SetString("LanguageSelected", c.saved);
        // Capturing must begin before Start, since a bad saved value is reported during start-up.
        Engine::LogCapture log;
        ManagerLanguage* language = Start();
        EXPECT_EQ(language->languageSelected, c.expected) << (c.saved ? c.saved : "absent");
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << (c.saved ? c.saved : "absent");
        if (c.saved) {
            // The fallback is not written back: after "Fr" the manager uses English, but the store
            // still holds "Fr".
            EXPECT_EQ(store->GetString("LanguageSelected", ""), c.saved) << "left as it was";
        }
    }
}

TEST_F(LanguageFixture, ChangeLanguageTogglesSavesAndRefreshesLabels) {
    ManagerLanguage* language = Start();
    Engine::GameObject* label = world->CreateObject("Label");
    auto* text = label->AddComponent<Engine::Text>();
    label->AddComponent<Language>()->key = "hello";
    Engine::GameObject* bare = world->CreateObject("NoWidget");
    bare->AddComponent<Language>()->key = "hello";  // nothing to write into: harmless
    // The component needs a frame to start and write its first text.
    world->Frame(GameTest::kFrame);
    EXPECT_EQ(text->text(), "Hello");

    // No frame runs between the change and the checks, so the label must be refreshed within the
    // call itself, through the event.
    language->ChangeLanguage();
    EXPECT_EQ(language->languageSelected, LanguageSelected::Vi);
    EXPECT_EQ(text->text(), "Xin chào");
    // Flushed at once: a second store over the same folder sees it.
    EXPECT_EQ(PrefStore(dir.string()).GetString("LanguageSelected", ""), "Vi");

    language->ChangeLanguage();
    EXPECT_EQ(language->languageSelected, LanguageSelected::En);
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_EQ(store->GetString("LanguageSelected", ""), "En");
    EXPECT_EQ(changes, 2);

    // Compared relative to the current count, because the fixture's own counter is registered for
    // this event too.
    const std::size_t before = events->ListenerCount(MyEventID::ChangeLanguage);
    world->Destroy(label);
    // The destruction is carried out in this frame, and the label must take its listener off the
    // bus while going.
    world->Frame(GameTest::kFrame);
    EXPECT_EQ(events->ListenerCount(MyEventID::ChangeLanguage), before - 1);
}

// A lookup returns the first entry with the exact key in the selected language. It does not fall
// back to English: "onlyEn" gives an empty text and an error once Vi is selected.
TEST_F(LanguageFixture, LookupAnswersTheFirstMatchAndLogsMissingKeys) {
    ManagerLanguage* language = Start();
    Engine::LogCapture log;
    EXPECT_EQ(language->GetText("twice"), "first");
    EXPECT_EQ(language->GetText("onlyEn"), "English only");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    EXPECT_EQ(language->GetText("blank"), "") << "an empty value counts as missing";
    EXPECT_TRUE(log.Contains("Cannot find key: blank"));

    language->ChangeLanguage();
    // Drops the error logged for "blank", so the count of two below stands for "onlyEn" and
    // "Hello" alone.
    log.Clear();
    EXPECT_EQ(language->GetText("twice"), "một");
    EXPECT_EQ(language->GetText("onlyEn"), "");
    EXPECT_EQ(language->GetText("Hello"), "") << "keys match exactly";
    ASSERT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(log.Lines()[0].message, "Cannot find key: onlyEn");
}

TEST_F(LanguageFixture, AMalformedTableIsNamedAndEveryTextIsEmpty) {
    // Three ways to fail: text that breaks off, a number too large for a double, and 100000 nested
    // arrays, which must be refused by a depth limit rather than exhaust the stack.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"language": {"En": [)", "Json/Language.json: malformed JSON: parse error"},
        {R"({"language": {"En": [{"key": "FREE", "value": 1e400}]}})",
         "Json/Language.json: malformed JSON: number out of range"},
        {R"({"language": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "Json/Language.json: malformed JSON: nested deeper than 128 levels"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(expected);
        // A resource root holding nothing but the damaged table, used for one round of the loop.
        TempFolder resources("velmora-language");
        resources.Write("Json/Language.json", text);
        Engine::Resources::SetRoot(resources.string());
        Engine::LogCapture log;
        // The plain manager is used here, so the table is loaded from the resource file and not
        // from the test's string.
        ManagerLanguage* language = Start<ManagerLanguage>();
        EXPECT_TRUE(log.Contains(expected));
        EXPECT_EQ(language->GetText("FREE"), "");
        // The manager is destroyed and the root set back before the temporary folder goes at the
        // end of this round.
        world.reset();
        GameTest::UseSourceResources();
    }
}

TEST_F(LanguageFixture, TheShippedTableHasEveryKeyInBothLanguages) {
    Engine::LogCapture log;
    ManagerLanguage* language = Start<ManagerLanguage>();
    // Loading alone must not log an error, so a damaged entry in the shipped table already fails
    // here.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const std::vector<std::string> keys = {"day",
                                           "FREE",
                                           "wait",
                                           "outofturn_lucky_wheel",
                                           "spin_lucky_wheel",
                                           "ads_lucky_wheel",
                                           "choose_reward",
                                           "ship_hammer_info",
                                           "ship_tinker_info",
                                           "ship_thunder_info",
                                           "OutOfLevel",
                                           "unlock_question",
                                           "item_info_bullet",
                                           "item_info_super",
                                           "item_info_bomb",
                                           "item_info_slow",
                                           "item_info_shield",
                                           "item_info_heart",
                                           "NotificationHourlyGiftA",
                                           "NotificationHourlyGiftB",
                                           "Notification24hA",
                                           "Notification24hB",
                                           TitleKey::OutOf,
                                           TitleKey::YouGot,
                                           TitleKey::BuyMore,
                                           TitleKey::FinalWave,
                                           TitleKey::Level,
                                           TitleKey::Wave,
                                           TitleKey::Privacy,
                                           TitleKey::Version};
    // The pointers to members select the En and then the Vi list, so both get the same checks.
    for (auto which : {&Languages::Language::En, &Languages::Language::Vi}) {
        // insert reports false in .second for a key already present. A duplicate would be silently
        // hidden at run time, since a lookup stops at the first match.
        std::set<std::string> seen;
        for (const auto& entry : language->languages.language.*which)
            EXPECT_TRUE(seen.insert(entry.key).second) << "listed twice: " << entry.key;
        for (const auto& key : keys)
            EXPECT_TRUE(seen.count(key)) << "missing: " << key;
    }
    ShipData hammer;
    hammer._shipType = ShipType::Hammer;
    // The description depends on the selected language, so the English text is kept as a copy to
    // compare with after the change.
    const std::string english = hammer.GetDescription();
    EXPECT_NE(english.find("Hammer"), std::string::npos);
    language->ChangeLanguage();
    EXPECT_NE(hammer.GetDescription(), english);
    ShipData tinker;
    tinker._shipType = ShipType::Tinker;
    // Both descriptions are read in Vietnamese here, so a difference means that each ship type has
    // its own text.
    EXPECT_NE(tinker.GetDescription(), hammer.GetDescription());
    // The log has been captured since before Start, so this also shows that none of the
    // description lookups missed its key.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A sound table is read straight from the text, anything else through the parsed value; both
// must give the same table: repeated names keep the last, other members are ignored, and a
// damaged entry is skipped and named.
TEST(Languages, ReadsEveryShapeOfTableAsTheParsedValueWouldGiveIt) {
    struct Case {
        const char* label;
        std::string text;
        std::string en;  // "key=value;" for each entry
        std::string vi;
        std::size_t problems;
    };
    // Two levels for the table and "language": 126 more reach the bound, 127 pass it.
    const std::string deep = std::string(127, '[') + std::string(127, ']');
    // Each row gives the text, the expected En and Vi lists and the number of problems. Problems
    // are counted per damaged spot: a non-object entry in En and another in Vi make 2, while a
    // text without the "language" member makes just 1. For the nesting rows, deep has 254
    // characters; substr(1, 252) drops one bracket at each end and leaves 126 pairs, which with
    // the two outer levels is exactly 128.
    const Case cases[] = {
        {"plain", R"({"language": {"En": [{"key": "a", "value": "A"}], "Vi": []}})", "a=A;", "", 0},
        {"escapes and other members",
         R"({"v": 1, "language": {"x": [1], "Vi": [{"value": "\u00e9", "n": null, "key": "k\"q"}],
             "En": [{"key": "a", "value": ""}, {"key": "b", "value": "B"}]}, "z": {}})",
         "a=;b=B;", "k\"q=\xc3\xa9;", 0},
        {"repeated names keep the last",
         R"({"language": {"En": [{"key": 1, "key": "a", "value": "A", "value": "B"}], "Vi": [],
             "En": [{"key": "c", "value": "C"}]}})",
         "c=C;", "", 0},
        {"a repeated table keeps the last",
         R"({"language": {"En": [], "Vi": []}, "language": {"En": [{"key": "x", "value": "X"}],
             "Vi": [{"key": "y", "value": "Y"}]}})",
         "x=X;", "y=Y;", 0},
        {"a last name that is not a string is a damaged entry",
         R"({"language": {"En": [{"key": "a", "value": "A", "key": 2}, {"key": "b", "value": "B"}],
             "Vi": []}})",
         "b=B;", "", 1},
        {"an entry that is not an object",
         R"({"language": {"En": ["a", {"key": "b", "value": "B"}], "Vi": [7]}})", "b=B;", "", 2},
        {"a language missing", R"({"language": {"En": [{"key": "a", "value": "A"}]}})", "a=A;", "",
         1},
        {"no table", R"({"languages": {}})", "", "", 1},
        {"an ignored member nested past the bound",
         R"({"language": {"En": [], "Vi": [], "x": )" + deep + "}}", "", "", 1},
        {"an ignored member nested to the bound",
         R"({"language": {"En": [], "Vi": [], "x": )" + deep.substr(1, 252) + "}}", "", "", 0},
        {"text after the table", R"({"language": {"En": [], "Vi": []}} x)", "", "", 1},
    };
    // Joins a list into one string, so a single comparison covers the number, order and content of
    // the entries, as in "a=;b=B;" for an empty and a filled value.
    auto flat = [](const std::vector<LangKeyValue>& entries) {
        std::string out;
        for (const auto& e : entries)
            out += e.key + "=" + e.value + ";";
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> problems;
        // The path is only a label here: the parser works on the text it is given, and nothing is
        // read from disk.
        const Languages table = Languages::Parse(c.text, "Json/Language.json", problems);
        EXPECT_EQ(flat(table.language.En), c.en);
        EXPECT_EQ(flat(table.language.Vi), c.vi);
        // The first problem is printed on a mismatch; the check for an empty list is needed
        // because problems[0] would otherwise read past the end.
        EXPECT_EQ(problems.size(), c.problems) << (problems.empty() ? "" : problems[0]);
    }
}
