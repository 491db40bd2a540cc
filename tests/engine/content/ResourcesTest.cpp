/*
 * Writes small JSON and text files into a temporary resources root, loads them as templates,
 * scenes, text or records, and checks the objects built, the fields they got and the exact error
 * lines. Gun and Ship are the probes: their Awake copies what it can see at that moment, which
 * shows whether fields and references were set before anything woke. Loaded resources, registered
 * components and added content checks outlive a single call, so tests that rewrite a path must
 * clear or forget it first. Scene tests also watch the trace and step the world frame by frame,
 * because a load requested inside a frame takes effect only when that frame ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/TempResources.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/BezierPath.h"

using namespace Engine;
using ::testing::HasSubstr;

namespace {

enum class Kind { Scout, Tank };
// The argument only selects this overload by type; its value is ignored. The table serves both
// directions: "Tank" and 1 both read as Kind::Tank, 7 is refused, and writing gives the name back.
std::vector<EnumName> EnumNames(Kind) {
    return {{"Scout", 0}, {"Tank", 1}};
}

// A plain record rather than a component, used as a list element in Ship. Its handle is still
// bound by child path, so references work inside nested records too.
struct Slot {
    std::string _label;
    int _amount = 0;
    Handle<GameObject> _object;
    static void Fields(FieldTable<Slot>& f) {
        f.Field("_label", &Slot::_label)
            .Field("_amount", &Slot::_amount)
            .Field("_object", &Slot::_object);
    }
};

struct Ship;

struct Gun : Component {
    // The defaults matter to the tests: a refused value must leave the field at them, as when a
    // text "_rate" leaves 0.5.
    int _damage = 1;
    float _rate = 0.5f;
    TemplateRef _bullet;
    // Left out of Fields(), so a file cannot set it; it turns true only when Awake runs.
    bool awoken = false;
    std::string titleSeenByAwake;
    // Defined after Ship, because the body reads Ship::_title and needs the complete type.
    void Awake() override;
    static void Fields(FieldTable<Gun>& f) {
        f.Field("_damage", &Gun::_damage)
            .Field("_rate", &Gun::_rate)
            .Field("_bullet", &Gun::_bullet);
    }
};

// Ship holds a Handle<Gun>, so placing a HeavyGun at "Body/Gun" also proves that a reference binds
// to a component of a derived type.
struct HeavyGun : Gun {};  // no Fields() of its own: inherits Gun's

struct Ship : Component {
    Kind _kind = Kind::Scout;
    std::string _title;
    bool _armed = false;
    Vec2 _offset;
    Vec3 _spawn;
    Color _tint;
    std::vector<int> _levels;
    std::vector<Slot> _slots;
    Handle<Gun> _gun;
    Handle<GameObject> _body;
    TextRef _info;
    // Stays at -1 both when Awake has not run and when it ran without a bound gun, so any real
    // damage value proves that the reference was set in time.
    int gunDamageSeenByAwake = -1;
    GameObject* bodySeenByAwake = nullptr;
    // Takes a snapshot at wake time. Looking at _gun and _body afterwards could not tell whether
    // they were bound before or after Awake.
    void Awake() override {
        gunDamageSeenByAwake = _gun ? _gun->_damage : -1;
        bodySeenByAwake = _body.Get();
    }
    static void Fields(FieldTable<Ship>& f) {
        f.Field("_kind", &Ship::_kind)
            .Field("_title", &Ship::_title)
            .Field("_armed", &Ship::_armed)
            .Field("_offset", &Ship::_offset)
            .Field("_spawn", &Ship::_spawn)
            .Field("_tint", &Ship::_tint)
            .Field("_levels", &Ship::_levels)
            .Field("_slots", &Ship::_slots)
            .Field("_gun", &Ship::_gun)
            .Field("_body", &Ship::_body)
            .Field("_info", &Ship::_info);
    }
};

// A gun with no Ship above it, such as the bullet's, leaves titleSeenByAwake empty and still
// counts as awoken.
void Gun::Awake() {
    awoken = true;
    if (auto* ship = gameObject().GetComponentInParent<Ship>()) titleSeenByAwake = ship->_title;
}

// Runs before each test of the fixture, so the same names get registered again when several tests
// share a process. The names here are the "type" strings used in the JSON.
void RegisterTestComponents() {
    RegisterEngineComponents();
    ComponentRegistry::Register<Gun>("Gun");
    ComponentRegistry::Register<HeavyGun>("HeavyGun");
    ComponentRegistry::Register<Ship>("Ship");
}

// A resources root in a fresh temporary folder.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestComponents(); }
    void Write(const std::string& relative, const std::string& content) {
        _temp.Write(relative, content);
    }
    // Lines logged at error level.
    static std::vector<std::string> Errors(const LogCapture& log) {
        // Collects copies of the messages, so the result stays usable after the capture is
        // cleared.
        std::vector<std::string> out;
        for (const auto& line : log.Lines()) {
            if (line.level == LogLevel::Error) out.push_back(line.message);
        }
        return out;
    }

    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // seen by the next.
    TempResources _temp{"velmora-resources"};
};

// The reference paths start below the template's root: "Body/Gun" means the root's child Body,
// then its child Gun. The second slot leaves out "_amount" and the Hidden gun is authored
// inactive, which covers a missing member and an object that must not wake.
const char* kShip = R"({
  "name": "Ship", "tag": "Player",
  "components": [{"type": "Ship", "_kind": "Tank", "_title": "Bee", "_armed": true,
                  "_offset": [1, 2], "_spawn": [1, 2, 3], "_tint": "#FF000080",
                  "_levels": [1, 2, 3],
                  "_slots": [{"_label": "a", "_amount": 2, "_object": "Body"},
                             {"_label": "b", "_object": "Body/Gun"}],
                  "_gun": "Body/Gun", "_body": "Body", "_info": "Json/Info"}],
  "children": [
    {"name": "Body", "position": [0, 1], "rotation": 90, "children": [
      {"name": "Gun", "components": [{"type": "HeavyGun", "_damage": 7,
                                       "_bullet": "Prefabs/Bullet"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Gun"}]}
    ]}
  ]
})";
// It has no "name", so an instance is called after the last part of its path: "Prefabs/Bullet"
// gives "Bullet".
const char* kBullet = R"({"components": [{"type": "Gun", "_damage": 1}]})";

}  // namespace

TEST_F(ResourcesTest, NestedTemplateIsBuiltWithEveryFieldAndReferenceSetBeforeAwake) {
    Write("Prefabs/Ship.json", kShip);
    // Needed even though no bullet is spawned yet: a template reference whose file does not exist
    // is itself reported when the ship is loaded.
    Write("Prefabs/Bullet.json", kBullet);
    Write("Json/Info.txt", "hello");
    World world;
    LogCapture log;

    GameObject* ship = Instantiate("Prefabs/Ship", nullptr, {5, 0, 0}, 0);
    ASSERT_NE(ship, nullptr);
    // The streamed text is evaluated only when the expectation fails, which means the list has an
    // entry and front() is valid.
    EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
    EXPECT_EQ(ship->name(), "Ship");
    EXPECT_TRUE(ship->CompareTag("Player"));
    GameObject* body = ship->FindChild("Body");
    ASSERT_NE(body, nullptr);
    GameObject* gunObject = body->FindChild("Gun");
    ASSERT_NE(gunObject, nullptr);
    // The body's local position [0, 1] is added to the root's (5, 0, 0). The root is placed with
    // rotation 0, so the offset is not turned.
    EXPECT_EQ(body->transform().position(), Vec3(5, 1, 0));
    EXPECT_FLOAT_EQ(body->transform().rotation(), 90);

    auto* s = ship->GetComponent<Ship>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->_kind, Kind::Tank);
    EXPECT_EQ(s->_title, "Bee");
    EXPECT_TRUE(s->_armed);
    EXPECT_EQ(s->_offset, Vec2(1, 2));
    EXPECT_EQ(s->_spawn, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(s->_tint.r, 1);
    EXPECT_FLOAT_EQ(s->_tint.g, 0);
    // The last two digits of "#FF000080" are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(s->_tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(s->_levels, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(s->_slots.size(), 2u);
    EXPECT_EQ(s->_slots[0]._amount, 2);
    // Both slot paths are resolved from the object that carries the Ship, not from the slot's
    // place in the list.
    EXPECT_EQ(s->_slots[0]._object.Get(), body);
    EXPECT_EQ(s->_slots[1]._label, "b");
    EXPECT_EQ(s->_slots[1]._object.Get(), gunObject);
    EXPECT_EQ(s->_body.Get(), body);
    auto* gun = gunObject->GetComponent<HeavyGun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(s->_gun.Get(), gun);
    EXPECT_EQ(s->_info.text(), "hello");

    // The root woke first, yet saw its child's field and reference; the child saw the root's.
    EXPECT_EQ(s->gunDamageSeenByAwake, 7);
    EXPECT_EQ(s->bodySeenByAwake, body);
    EXPECT_TRUE(gun->awoken);
    EXPECT_EQ(gun->titleSeenByAwake, "Bee");
    // FindChild still finds the inactive child, and its component exists; only Awake is held back.
    EXPECT_FALSE(body->FindChild("Hidden")->GetComponent<Gun>()->awoken) << "authored inactive";

    // A second instance binds its references inside itself.
    GameObject* other = Instantiate("Prefabs/Ship", ship);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->parent(), ship);
    auto* otherShip = other->GetComponent<Ship>();
    EXPECT_EQ(otherShip->_body.Get(), other->FindChild("Body"));
    EXPECT_NE(otherShip->_gun.Get(), gun);

    // Template references load on first use.
    GameObject* bullet = gun->_bullet.Instantiate();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->name(), "Bullet");
    EXPECT_EQ(bullet->GetComponent<Gun>()->_damage, 1);

    // A dump turns references back into text. The gun's path now begins with the name of the
    // hierarchy's root, "Ship/Body/Gun", while the authored path was "Body/Gun"; enums come out by
    // name and resource references as their path.
    const nlohmann::json dump = DumpFields(*s);
    EXPECT_EQ(dump["type"], "Ship");
    EXPECT_EQ(dump["_kind"], "Tank");
    EXPECT_EQ(dump["_gun"], "Ship/Body/Gun");
    EXPECT_EQ(dump["_slots"][1]["_label"], "b");
    EXPECT_EQ(dump["_levels"], nlohmann::json::array({1, 2, 3}));
    EXPECT_EQ(dump["_info"], "Json/Info");
    EXPECT_EQ(DumpFields(*gun)["_bullet"], "Prefabs/Bullet");
}

namespace {
// One faulty template: the text, the error it must give and what must survive. A null check means
// that only the error and a successful build are tested.
struct BadCase {
    const char* label;
    const char* json;
    std::string expected;  // the one error line (a prefix for malformed JSON)
    std::function<void(GameObject* root)> check;  // what is kept
};
}  // namespace

TEST_F(ResourcesTest, ProblemsNameTheFileAndMemberAndTheRestIsKept) {
    Write("Prefabs/Bullet.json", kBullet);
    // Each case breaks one thing and, where it has a check, puts something valid next to it, so
    // the check shows that the loader skipped only the faulty part. In "template placing itself"
    // the part skipped is the child, which leaves the root with no children.
    const std::vector<BadCase> cases = {
        {"unknown component",
         R"({"components": [{"type": "Nope"}, {"type": "Gun", "_damage": 3}]})",
         "Prefabs/T.json: components[0]: unknown component type \"Nope\"",
         [](GameObject* root) { EXPECT_EQ(root->GetComponent<Gun>()->_damage, 3); }},
        {"unknown field", R"({"components": [{"type": "Gun", "_dmg": 3, "_rate": 2}]})",
         "Prefabs/T.json: components[0] (Gun) field \"_dmg\": unknown field",
         [](GameObject* root) { EXPECT_EQ(root->GetComponent<Gun>()->_rate, 2); }},
        {"wrong type", R"({"components": [{"type": "Gun", "_rate": "fast", "_damage": 4}]})",
         "Prefabs/T.json: components[0] (Gun) field \"_rate\": expected number, got string",
         [](GameObject* root) {
             EXPECT_EQ(root->GetComponent<Gun>()->_damage, 4);
             // The refused text leaves the default of 0.5, not zero.
             EXPECT_EQ(root->GetComponent<Gun>()->_rate, 0.5f);
         }},
        {"wrong type inside a list of records",
         R"({"children": [{"name": "A", "components": [
              {"type": "Ship", "_slots": [{"_amount": 1}, {"_amount": 2.5, "_label": "x"}]}]}]})",
         "Prefabs/T.json: children[0].components[0] (Ship) field \"_slots[1]._amount\": "
         "expected integer, got number 2.5",
         [](GameObject* root) {
             const auto& slots = root->FindChild("A")->GetComponent<Ship>()->_slots;
             // The second slot has a bad amount, yet the slot itself stays in the list and keeps
             // its label. ASSERT guards the indexing that follows.
             ASSERT_EQ(slots.size(), 2u);
             EXPECT_EQ(slots[1]._label, "x");
         }},
        {"unknown enum name", R"({"components": [{"type": "Ship", "_kind": "Boat"}]})",
         "Prefabs/T.json: components[0] (Ship) field \"_kind\": unknown Kind \"Boat\" (one of "
         "Scout, Tank)",
         nullptr},
        {"child path not found",
         R"({"components": [{"type": "Ship", "_gun": "Body/Nope", "_body": "Body"}],
             "children": [{"name": "Body"}]})",
         "Prefabs/T.json: components[0] (Ship) field \"_gun\": no object at child path "
         "\"Body/Nope\"",
         [](GameObject* root) {
             // The failed "_gun" path does not stop "_body" on the same component from being
             // bound.
             EXPECT_EQ(root->GetComponent<Ship>()->_body.Get(), root->FindChild("Body"));
         }},
        {"reference to a missing component",
         R"({"components": [{"type": "Ship", "_gun": "Body"}], "children": [{"name": "Body"}]})",
         "Prefabs/T.json: components[0] (Ship) field \"_gun\": \"Body\": it has no Gun", nullptr},
        {"missing template reference",
         R"({"components": [{"type": "Gun", "_bullet": "Prefabs/Missing"}]})",
         "Prefabs/T.json: components[0] (Gun) field \"_bullet\": template \"Prefabs/Missing\" "
         "not found",
         [](GameObject* root) { EXPECT_FALSE(root->GetComponent<Gun>()->_bullet.IsSet()); }},
        {"instance of a missing template",
         R"({"children": [{"template": "Prefabs/Missing"}, {"template": "Prefabs/Bullet"}]})",
         "Prefabs/T.json: children[0].template: template \"Prefabs/Missing\" not found or not "
         "loadable",
         [](GameObject* root) {
             // The child that could not be found is dropped instead of leaving an empty object, so
             // Bullet moves up from index 1 to index 0.
             ASSERT_EQ(root->childCount(), 1u);
             EXPECT_EQ(root->Child(0)->name(), "Bullet");
         }},
        {"template placing itself", R"({"name": "T", "children": [{"template": "Prefabs/T"}]})",
         "Prefabs/T.json: template cycle: Prefabs/T -> Prefabs/T",
         [](GameObject* root) { EXPECT_EQ(root->childCount(), 0u); }},
        {"bad object member", R"({"name": "T", "position": "here", "colour": 1})",
         "Prefabs/T.json: colour: unknown member", nullptr},
        {"malformed JSON", "{\"name\": \"T\",\n \"components\": [}",
         "Prefabs/T.json: malformed JSON: parse error at line 2, column", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases share the path Prefabs/T. Without this the second case would get the first
        // one's template from the cache.
        Resources::ClearCache();
        Write("Prefabs/T.json", c.json);
        World world;
        LogCapture log;
        auto loaded = Resources::LoadTemplate("Prefabs/T");
        // Copied before the log is cleared below, because the messages are compared with the
        // template's own problem list as well.
        const auto errors = Errors(log);
        ASSERT_FALSE(errors.empty());
        // Text that is not JSON yields no template, so the checks on building do not apply. The
        // exact column is left open by comparing only the start of the message.
        if (std::string(c.label) == "malformed JSON") {
            EXPECT_EQ(loaded, nullptr);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_THAT(errors[0], ::testing::StartsWith(c.expected));
            continue;
        }
        // Contains rather than an exact match, since a case may hold more than one fault: "bad
        // object member" also gives a text as its position.
        EXPECT_THAT(errors, ::testing::Contains(c.expected)) << "got: " << errors.front();
        ASSERT_NE(loaded, nullptr);
        // The template keeps the same lines that were logged, so a caller can read them without
        // capturing the log.
        EXPECT_THAT(loaded->problems(), ::testing::Contains(c.expected));
        // Reported once, when loaded: building it again is silent.
        log.Clear();
        GameObject* root = Instantiate(*loaded);
        ASSERT_NE(root, nullptr);
        // Building by path goes through the cache and must be as quiet as building from the loaded
        // template above.
        Instantiate("Prefabs/T");
        EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
        if (c.check) c.check(root);
    }
}

// What a hostile or damaged file may hold: each is one error naming the file and the member,
// and the loader goes on with what it can keep (nothing, for text that is not JSON).
TEST_F(ResourcesTest, OversizedNumbersDeepNestingAndOddFilesAreErrorsNotCrashes) {
    // Builds well-formed JSON: 20000 openings, one empty object and 20000 matching closings. Only
    // its depth is wrong, so it must be the nesting limit of 128 that stops it and not a syntax
    // error.
    std::string deepTemplate;
    for (int i = 0; i < 20000; ++i)
        deepTemplate += "{\"children\": [";
    deepTemplate += "{}";
    for (int i = 0; i < 20000; ++i)
        deepTemplate += "]}";
    struct Case {
        const char* label;
        std::string json;
        std::string expected;  // a prefix of the one error
        bool kept;             // the template still loads, without the bad member
    };
    // The numbers sit just outside different limits: 1e400 exceeds a double (about 1.8e308), 1e300
    // fits a double but not a float (about 3.4e38), 3e9 exceeds an int (2147483647), and
    // 18446744073709551615 is the largest unsigned 64-bit value. Only the first makes the text
    // itself unreadable; the others cost just the member. Column 42 in the first message is where
    // the number begins, counting from 1.
    const std::vector<Case> cases = {
        {"number past a double", R"({"components": [{"type": "Gun", "_rate": 1e400}]})",
         "Prefabs/T.json: malformed JSON: number out of range at line 1, column 42: 1e400", false},
        {"number past a float", R"({"components": [{"type": "Gun", "_rate": 1e300}]})",
         "Prefabs/T.json: components[0] (Gun) field \"_rate\": number out of range", true},
        {"number past an int", R"({"components": [{"type": "Gun", "_damage": 3e9}]})",
         "Prefabs/T.json: components[0] (Gun) field \"_damage\": integer out of range", true},
        {"position past a float", R"({"position": [1e39, 0]})",
         "Prefabs/T.json: position: expected [x, y] or [x, y, z]", true},
        {"rotation past a float", R"({"rotation": -1e39})",
         "Prefabs/T.json: rotation: expected degrees", true},
        {"enum value past an int",
         R"({"components": [{"type": "Ship", "_kind": 18446744073709551615}]})",
         "Prefabs/T.json: components[0] (Ship) field \"_kind\": expected name or integer", true},
        {"wrong type of member", R"({"name": 5, "children": {}})",
         "Prefabs/T.json: children: expected array, got object", true},
        {"tree 20000 levels deep", deepTemplate,
         "Prefabs/T.json: malformed JSON: nested deeper than 128 levels", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Resources::ClearCache();
        Write("Prefabs/T.json", c.json);
        World world;
        LogCapture log;
        auto loaded = Resources::LoadTemplate("Prefabs/T");
        const auto errors = Errors(log);
        ASSERT_FALSE(errors.empty());
        // The first error is the one compared, so the expected problem has to be logged ahead of
        // any other in the same file.
        EXPECT_THAT(errors[0], ::testing::StartsWith(c.expected));
        // The deep template is about 320000 characters long, so a message that quoted its input
        // would break this bound.
        EXPECT_LT(errors[0].size(), 300u);
        EXPECT_EQ(loaded != nullptr, c.kept);
        if (loaded) {
            // A template that lost a member must still build; null is accepted only from the load
            // itself.
            EXPECT_NE(Instantiate(*loaded), nullptr);
        }
    }

    // Paths that name no file: never opened (a FIFO would block), reported as missing.
    LogCapture log;
    // A folder whose name ends in .json: the name matches a resource, but there is nothing to read
    // as a file. Creating it also creates Prefabs, which the first mkfifo needs.
    std::filesystem::create_directories(_temp.root() / "Prefabs/Folder.json");
    // mkfifo does not create parent folders, and nothing has been written to Json or Scenes in
    // this test.
    std::filesystem::create_directories(_temp.root() / "Json");
    std::filesystem::create_directories(_temp.root() / "Scenes");
    ASSERT_EQ(mkfifo((_temp.root() / "Prefabs/Fifo.json").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((_temp.root() / "Json/Fifo.json").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((_temp.root() / "Scenes/Fifo.json").c_str(), 0600), 0);
    World world;
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Folder"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Fifo"), nullptr);
    EXPECT_EQ(Resources::LoadJson("Json/Fifo"), std::nullopt);
    EXPECT_FALSE(Scenes::LoadScene("Fifo"));
    // One error for each of the four calls above: two templates, one JSON text and one scene.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    // The content check lists them instead of reading them.
    const auto problems = Resources::CheckContent();
    EXPECT_THAT(problems,
                ::testing::Contains(HasSubstr("Prefabs/Fifo.json: it is a FIFO, not a file")));
}

TEST_F(ResourcesTest, MissingTemplateAnswersNullWithAnErrorNamingThePath) {
    World world;
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Enemies/Nope"), nullptr);
    // The path already failed one line up, yet asking again must log again: three calls, three
    // errors.
    EXPECT_EQ(Instantiate("Prefabs/Enemies/Nope"), nullptr);
    // A path that climbs out of the resources root is refused like a missing one, and the message
    // quotes it as given.
    EXPECT_EQ(Instantiate("../outside"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_THAT(log.Lines()[1].message, HasSubstr("\"Prefabs/Enemies/Nope\" not found"));
    EXPECT_THAT(log.Lines()[2].message, HasSubstr("\"../outside\""));
    // A failed Instantiate must not leave a half-made object behind.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(ResourcesTest, TextResourcesByPathPreferJsonAndAreCached) {
    Write("Json/Data.json", R"({"a": 1})");
    // Same resource path as Data.json. The .json file wins, so this text must never come back.
    Write("Json/Data.txt", "ignored");
    Write("Json/Note.txt", "note");
    Write("Json/Bad.json", "{\"a\": }");
    EXPECT_EQ(Resources::LoadText("Json/Data"), R"({"a": 1})");
    EXPECT_EQ(Resources::LoadText("Json/Note"), "note");
    EXPECT_EQ(Resources::LoadText("Json/None"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("../Json/Note"), std::nullopt);
    Write("Json/Note.txt", "changed");
    EXPECT_EQ(Resources::LoadText("Json/Note"), "note") << "cached";
    Resources::ClearCache();
    EXPECT_EQ(Resources::LoadText("Json/Note"), "changed");

    // Forgetting one resource reads its file again and keeps every other one cached.
    EXPECT_EQ(Resources::LoadText("Json/Data"), R"({"a": 1})");
    Write("Json/Note.txt", "again");
    // Changed on disk but not forgotten, so the old text must keep coming back until the end of
    // the test.
    Write("Json/Data.json", "{}");
    Resources::Forget("Json/Note");
    EXPECT_EQ(Resources::LoadText("Json/Note"), "again");
    EXPECT_EQ(Resources::LoadText("Json/Data"), R"({"a": 1})");
    Write("Prefabs/Forgotten.json", kBullet);
    // Asks before the file exists, so that a remembered miss has to be undone by the Forget below.
    EXPECT_FALSE(Resources::TemplateExists("Prefabs/Gone"));
    EXPECT_NE(Resources::LoadTemplate("Prefabs/Forgotten"), nullptr);
    std::filesystem::rename(_temp.root() / "Prefabs/Forgotten.json",
                            _temp.root() / "Prefabs/Gone.json");
    // Both names need forgetting after the rename: the old one is cached as loaded, the new one
    // was asked for and not found.
    Resources::Forget("Prefabs/Forgotten");
    Resources::Forget("Prefabs/Gone");
    EXPECT_TRUE(Resources::TemplateExists("Prefabs/Gone"));
    {
        LogCapture quiet;
        // Fails because the file moved away, and leaves a miss that ForgetMisses has to clear
        // further down.
        EXPECT_EQ(Resources::LoadTemplate("Prefabs/Forgotten"), nullptr);
    }

    // Forgetting the misses finds files written since; what loaded stays as it was read.
    EXPECT_EQ(Resources::LoadText("Json/Later"), std::nullopt);
    EXPECT_FALSE(Resources::TextExists("Json/Later"));
    Write("Json/Later.txt", "later");
    Write("Prefabs/Forgotten.json", kBullet);
    // Forgetting misses must not touch entries that did load, so this new text stays unread and
    // "again" is still returned.
    Write("Json/Note.txt", "not read");
    Resources::ForgetMisses();
    EXPECT_EQ(Resources::LoadText("Json/Later"), "later");
    EXPECT_TRUE(Resources::TextExists("Json/Later"));
    EXPECT_NE(Resources::LoadTemplate("Prefabs/Forgotten"), nullptr);
    EXPECT_EQ(Resources::LoadText("Json/Note"), "again");

    LogCapture log;
    // The file has held "{}" since it was rewritten above, so this value shows that LoadJson
    // parses the cached text instead of reading the disk again.
    EXPECT_EQ(Resources::LoadJson("Json/Data"), nlohmann::json({{"a", 1}}));
    EXPECT_EQ(Resources::LoadJson("Json/Bad"), std::nullopt);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Lines()[0].message,
                ::testing::StartsWith("Json/Bad.json: malformed JSON: parse error at line 1"));
}

TEST_F(ResourcesTest, FilesAreReadWholeByteForByteWhateverTheirSize) {
    // Around the sizes where a read stops short or the text has to grow.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535},
                                   std::size_t{65536}, std::size_t{65537}, std::size_t{300001}}) {
        SCOPED_TRACE(size);
        std::string content(size, 'x');
        // Puts a byte that is not 'x' at every 997th position: index 0 gets 0, index 997 gets 997
        // % 256 = 229. A size of 0 skips the loop.
        for (std::size_t i = 0; i < size; i += 997)
            content[i] = static_cast<char>(i % 256);  // NULs and bytes past ASCII too
        Write("Json/Sized.txt", content);
        // Takes the full file path instead of a resource path, so one file can be rewritten for
        // each size without clearing the cache.
        const auto read = ReadFileText(_temp.root() / "Json/Sized.txt");
        // An empty file is a successful read of an empty string, not a missing value.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), size);
        // Compared inside EXPECT_TRUE so that a mismatch does not print up to 300001 raw bytes;
        // the size was compared separately.
        EXPECT_TRUE(*read == content);
    }
}

namespace {
// The file's key and the member's name may differ: "type" in the JSON fills kind.
struct Reward {
    int level = 0;
    int amount = 0;
    Kind kind = Kind::Scout;
    static void Fields(FieldTable<Reward>& f) {
        f.Field("level", &Reward::level)
            .Field("amount", &Reward::amount)
            .Field("type", &Reward::kind);
    }
};
struct RewardTable {
    std::vector<Reward> rewards;
    static void Fields(FieldTable<RewardTable>& f) { f.Field("rewards", &RewardTable::rewards); }
};
}  // namespace

TEST_F(ResourcesTest, DataRecordsReadByFieldNameWithEnumsAsIntegers) {
    const auto j = nlohmann::json::parse(R"({"rewards": [
        {"level": 1, "amount": 100, "type": 1},
        {"level": 2, "amount": "lots"},
        {"level": 3, "amount": 5, "type": 7, "bonus": 1}]})");
    RewardTable table;
    // Problems are returned as text and start with the label passed here. A faulty member does not
    // drop its record, so all three rewards are present.
    const auto problems = ReadRecord(j, table, "Json/Data.json");
    ASSERT_EQ(table.rewards.size(), 3u);
    EXPECT_EQ(table.rewards[0].kind, Kind::Tank);
    EXPECT_EQ(table.rewards[0].amount, 100);
    EXPECT_EQ(table.rewards[1].level, 2);
    EXPECT_EQ(table.rewards[1].amount, 0) << "a bad member keeps its default";
    // The order is exact. In the last record "bonus" comes before "type", although the text has
    // them the other way round, which matches the sorted keys of an nlohmann::json object.
    EXPECT_THAT(problems, ::testing::ElementsAre(
                              "Json/Data.json: rewards[1].amount: expected integer, got string",
                              "Json/Data.json: rewards[2].bonus: unknown field",
                              "Json/Data.json: rewards[2].type: no Kind has value 7"));
    // The kind was read from the integer 1 but is written as "Tank", under the file's key "type"
    // rather than the member's name.
    EXPECT_EQ(WriteRecord(table)["rewards"][0],
              nlohmann::json({{"level", 1}, {"amount", 100}, {"type", "Tank"}}));
}

// ---- scenes ----------------------------------------------------------------------------------

namespace {
// Reference paths in a scene start with the name of a scene root, as in "Manager/Body". "B1" names
// a root listed after the Manager, so binding has to wait until the later object exists. The
// override changes the bullet's damage from 1 to 5 for this placement.
const char* kSceneOne = R"({"name": "One", "objects": [
  {"name": "Manager", "components": [{"type": "Ship", "_body": "Manager/Body",
                                      "_gun": "B1"}],
   "children": [{"name": "Body"}]},
  {"template": "Prefabs/Bullet", "name": "B1", "position": [1, 2],
   "overrides": [{"type": "Gun", "_damage": 5}]}
]})";
const char* kSceneTwo = R"({"name": "Two", "objects": [{"name": "Other"}]})";

// Records the scene trace lines.
struct TraceLines {
    std::vector<nlohmann::json> lines;
    Trace::Observer previous;
    TraceLines() {
        // SetObserver hands back the observer it replaces, which is kept for the destructor. The
        // lambda holds this, so the object must stay where it was built while it is installed.
        previous = Trace::SetObserver([this](const nlohmann::json& l) { lines.push_back(l); });
    }
    // Puts the former observer back; otherwise trace lines would go on being sent to a lambda
    // whose object is gone.
    ~TraceLines() { Trace::SetObserver(std::move(previous)); }
    std::vector<std::string> Scenes() const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            // Lines of other kinds are stored but left out here. Reading a const json with []
            // requires the key to exist, so each trace line must carry "kind".
            if (l["kind"] == "scene") out.push_back(l["name"]);
        }
        return out;
    }
};
}  // namespace

TEST_F(ResourcesTest, SceneLoadReplacesSceneObjectsAndKeepsPersistentOnes) {
    Write("Prefabs/Bullet.json", kBullet);
    Write("Scenes/One.json", kSceneOne);
    Write("Scenes/Two.json", kSceneTwo);
    Write("Scenes/Broken.json", "{\"objects\": [");
    // LoadScene takes no world argument, yet the objects it makes are looked up in this one, so
    // the world has to be alive before the call.
    World world;
    TraceLines trace;
    GameObject* keeper = world.CreateObject("Keeper");
    world.DontDestroyOnLoad(keeper);
    GameObject* old = world.CreateObject("Old");
    // The load destroys this object, so the raw pointer must not be used afterwards. The handle
    // can still be asked and turns false.
    Handle<GameObject> oldHandle(old);

    LogCapture log;
    // Called outside a frame, the load is finished on return, and the checks below need no Frame()
    // in between.
    ASSERT_TRUE(Scenes::LoadScene("One"));
    EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
    EXPECT_FALSE(oldHandle) << "scene objects are replaced";
    EXPECT_EQ(Scenes::ActiveSceneName(), "One");
    EXPECT_EQ(trace.Scenes(), (std::vector<std::string>{"One"}));
    GameObject* manager = world.Find("Manager");
    ASSERT_NE(manager, nullptr);
    GameObject* b1 = world.Find("B1");
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->transform().position(), Vec3(1, 2, 0));
    EXPECT_EQ(b1->GetComponent<Gun>()->_damage, 5) << "override";
    auto* ship = manager->GetComponent<Ship>();
    EXPECT_EQ(ship->_body.Get(), manager->FindChild("Body"));
    EXPECT_EQ(ship->_gun.Get(), b1->GetComponent<Gun>()) << "reference across scene roots";

    // A scene change requested during a frame waits for the end of that frame.
    struct Switcher : Component {
        bool managerStillThere = false;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // Inside a frame, true means that the request was accepted, not that the scene has
            // changed. The lookup on the next line must still find the old scene's Manager.
            EXPECT_TRUE(Scenes::LoadScene("Two"));
            managerStillThere = world().Find("Manager") != nullptr;
        }
    };
    // Added to the persistent object, so the component is still valid when its result is read
    // after the swap.
    auto* switcher = keeper->AddComponent<Switcher>();
    Handle<GameObject> managerHandle(manager);
    world.Frame(1.0f / 60);
    EXPECT_TRUE(switcher->managerStillThere);
    EXPECT_FALSE(managerHandle);
    EXPECT_NE(world.Find("Other"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr) << "persistent";
    EXPECT_EQ(Scenes::ActiveSceneName(), "Two");

    // A missing or broken scene leaves the current one in place, with an error naming it.
    log.Clear();
    EXPECT_FALSE(Scenes::LoadScene("Nope"));
    EXPECT_FALSE(Scenes::LoadScene("Broken"));
    ASSERT_EQ(Errors(log).size(), 2u);
    EXPECT_THAT(Errors(log)[0], HasSubstr("Scene \"Nope\" not found"));
    EXPECT_THAT(Errors(log)[1], ::testing::StartsWith("Scenes/Broken.json: malformed JSON"));
    EXPECT_NE(world.Find("Other"), nullptr);
    // The failed loads add no scene line, so the trace still shows just the two changes that
    // happened.
    EXPECT_EQ(trace.Scenes(), (std::vector<std::string>{"One", "Two"}));
}

TEST_F(ResourcesTest, ASceneLoadReadsEveryTemplateItsObjectsCanSpawnBeforeTheyWake) {
    // A gun in the scene fires shells, whose own gun fires sparks: neither is spawned yet.
    Write(
        "Scenes/Armed.json",
        R"({"objects": [{"name": "Turret", "components": [{"type": "Gun", "_bullet": "Prefabs/Shell"}]}]})");
    Write("Prefabs/Shell.json", R"({"components": [{"type": "Gun", "_bullet": "Prefabs/Spark"}]})");
    Write("Prefabs/Spark.json", R"({"components": [{"type": "Gun"}]})");
    World world;
    // The scene names only Shell; Spark is reachable only through Shell's own gun. Loading
    // therefore has to follow template references from file to file.
    ASSERT_TRUE(Scenes::LoadScene("Armed"));
    // Gone from disk after the load: what play spawns must already be in memory.
    std::filesystem::remove(_temp.root() / "Prefabs/Shell.json");
    std::filesystem::remove(_temp.root() / "Prefabs/Spark.json");
    LogCapture log;
    // A new TemplateRef finds the template by its path. With the file deleted, an answer other
    // than null can come only from memory.
    EXPECT_NE(TemplateRef("Prefabs/Shell").Get(), nullptr);
    EXPECT_NE(TemplateRef("Prefabs/Spark").Get(), nullptr);
    EXPECT_TRUE(Errors(log).empty());
}

TEST_F(ResourcesTest, AsyncSceneLoadReportsProgressAndCompletesOnce) {
    Write("Prefabs/Bullet.json", kBullet);
    Write("Scenes/One.json", kSceneOne);
    World world;
    world.CreateObject("Old");
    int calls = 0;
    bool objectsThereAtCallback = false;
    // The callback captures locals by reference, so the load has to finish while this test is
    // still running.
    auto load = Scenes::LoadSceneAsync("One", [&] {
        ++calls;
        objectsThereAtCallback = world.Find("Manager") && !world.Find("Old");
    });
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->isDone());
    std::vector<float> progress;
    // The limit of 20 frames turns a load that never finishes into a failed assertion below
    // instead of an endless loop.
    for (int frame = 0; frame < 20 && !load->isDone(); ++frame) {
        world.Frame(1.0f / 60);
        progress.push_back(load->progress());
        if (!load->isDone()) {
            EXPECT_NE(world.Find("Old"), nullptr) << "swapped at the end only";
        }
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_TRUE(load->succeeded());
    // Progress may stand still from one frame to the next but must never go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(objectsThereAtCallback);
    EXPECT_EQ(Scenes::ActiveSceneName(), "One");
    // One more frame after the end shows that the callback does not run again and that the
    // completion reads as done.
    world.Frame(1.0f / 60);
    EXPECT_TRUE(load->Completion().IsDone());
    EXPECT_EQ(calls, 1);

    LogCapture log;
    // A missing scene is answered at once with null and one error, not with a load object that
    // fails later.
    EXPECT_EQ(Scenes::LoadSceneAsync("Nope"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ResourcesTest, SceneExistsByName) {
    // The content calls itself "Two", but the scene goes by its file name: "One" exists and "Two"
    // does not.
    Write("Scenes/One.json", kSceneTwo);
    Write("Scenes/Sub/Two.json", kSceneTwo);
    // Names match by case, scenes in subfolders do not count, and "../Scenes/One" is refused
    // although it would lead back to an existing file.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"One", true},      {"one", false},           {"Two", false},
        {"Sub/Two", false}, {"../Scenes/One", false}, {"", false}};
    for (const auto& [name, exists] : cases)
        EXPECT_EQ(Scenes::SceneExists(name), exists) << name;
    EXPECT_EQ(Scenes::SceneNames(), (std::vector<std::string>{"One"}));
}

TEST_F(ResourcesTest, ContentCheckListsEveryProblemOfEveryFile) {
    Write("Prefabs/Bullet.json", kBullet);
    Write("Scenes/Two.json", kSceneTwo);
    Write("Json/Data.json", R"({"rewards": []})");
    Write("Sprites/readme.txt", "not JSON, not checked");
    // A clean baseline: a text file under Sprites is no problem, so the entries found below come
    // from the files written after this.
    EXPECT_THAT(Resources::CheckContent(), ::testing::IsEmpty());

    Write("Prefabs/Enemies/Bad.json",
          R"({"components": [{"type": "Gun", "_damage": "x"}, {"type": "Laser"}]})");
    Write("Halvorin/Prefabs/Broken.json", "[1, 2");
    Write("Scenes/Level1.json", R"({"name": "Level1", "objects": [
        {"name": "M", "components": [{"type": "Ship", "_gun": "M/Gun"}]},
        {"template": "Prefabs/Gone"}]})");
    Write("Json/Broken.json", "{");
    Log::SetStderrEnabled(false);
    // An exact set in any order. Files with several faults must list each of them, and one
    // unreadable file must not end the check of the rest.
    EXPECT_THAT(
        Resources::CheckContent(),
        ::testing::UnorderedElementsAre(
            "Prefabs/Enemies/Bad.json: components[0] (Gun) field \"_damage\": expected integer, "
            "got string",
            "Prefabs/Enemies/Bad.json: components[1]: unknown component type \"Laser\"",
            ::testing::StartsWith("Halvorin/Prefabs/Broken.json: malformed JSON: parse error"),
            "Scenes/Level1.json: objects[1].template: template \"Prefabs/Gone\" not found or not "
            "loadable",
            "Scenes/Level1.json: objects[0].components[0] (Ship) field \"_gun\": no object at "
            "child path \"M/Gun\"",
            ::testing::StartsWith("Json/Broken.json: malformed JSON: parse error")));
}

TEST_F(ResourcesTest, ChecksOfOtherLayersSeeEveryAuthoredEntryOfAComponentType) {
    Write("Prefabs/Bullet.json", kBullet);
    Write("Prefabs/Turret.json", R"({"children": [
        {"name": "Barrel", "components": [{"type": "Gun", "_damage": 3}]},
        {"template": "Prefabs/Bullet", "overrides": [{"type": "Gun", "_damage": 9}]}]})");
    Write("Scenes/Three.json", R"({"name": "Three", "objects": [
        {"name": "T", "components": [{"type": "Gun", "_damage": 2}]}]})");
    std::vector<std::string> seen;
    // The callback receives the place of the entry and its authored JSON. Overrides count as
    // entries of their own, while placing Bullet in Turret does not repeat Bullet's own entry,
    // which gives four results.
    Resources::ForEachComponentEntry("Gun", [&](const std::string& where, const nlohmann::json& f) {
        seen.push_back(where + " " + f.value("_damage", nlohmann::json()).dump());
    });
    EXPECT_THAT(seen,
                ::testing::UnorderedElementsAre("Prefabs/Bullet.json: components[0] 1",
                                                "Prefabs/Turret.json: children[0].components[0] 3",
                                                "Prefabs/Turret.json: children[1].overrides[0] 9",
                                                "Scenes/Three.json: objects[0].components[0] 2"));

    // A check added by name runs after the files; a second one under that name replaces it.
    Resources::AddContentCheck(
        "test damage", [](std::vector<std::string>& problems) { problems.push_back("first"); });
    Resources::AddContentCheck("test damage", [](std::vector<std::string>& problems) {
        Resources::ForEachComponentEntry("Gun",
                                         [&](const std::string& where, const nlohmann::json& f) {
                                             // Of the damages 1, 3, 9 and 2 only 9 exceeds 5. An
                                             // entry without "_damage" counts as 0 and passes.
                                             if (f.value("_damage", 0) > 5)
                                                 problems.push_back(where + ": too much damage");
                                         });
    });
    // The exact match also proves the replacement: had the earlier check still been there, "first"
    // would be in the list.
    EXPECT_THAT(Resources::CheckContent(),
                ::testing::ElementsAre("Prefabs/Turret.json: children[1].overrides[0]: too much "
                                       "damage"));
    // An added check stays in place after the test ends. Replacing it with an empty one keeps it
    // out of later content checks in the same process.
    Resources::AddContentCheck("test damage", [](std::vector<std::string>&) {});
}

TEST_F(ResourcesTest, EngineComponentsLoadThroughTheirCheckedAccessors) {
    Write("Prefabs/Rock.json", R"({
        "components": [
            {"type": "CircleCollider", "radius": 0.3, "layer": 4, "offset": [0, 0.5]},
            {"type": "BoxCollider", "size": [-1, 2], "isTrigger": false},
            {"type": "BezierPath", "points": [[0, 0], [1, 1], [2, 0]], "closedLoop": true}
        ]})");
    World world;
    LogCapture log;
    GameObject* rock = Instantiate("Prefabs/Rock");
    ASSERT_NE(rock, nullptr);
    auto* circle = rock->GetComponent<CircleCollider>();
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->radius(), 0.3f);
    EXPECT_EQ(circle->layer(), 4);
    EXPECT_EQ(circle->offset(), Vec2(0, 0.5f));
    auto* box = rock->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger());
    // The pair is refused as a whole: the valid 2 is not taken on its own, so the size stays at
    // (1, 1).
    EXPECT_EQ(box->size(), Vec2(1, 1)) << "a negative size is refused and the default kept";
    // This list has one entry, so the other colliders' fields and the path were accepted without a
    // problem.
    EXPECT_THAT(Resources::LoadTemplate("Prefabs/Rock")->problems(),
                ::testing::ElementsAre("Prefabs/Rock.json: components[1] (BoxCollider) field "
                                       "\"size\": value refused by BoxCollider"));
    auto* path = rock->GetComponent<BezierPath>();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->LocalPoints().size(), 3u);
    EXPECT_TRUE(path->ClosedLoop());
    // Read back as float, because 0.3 as a float and 0.3 as a double are different values.
    EXPECT_EQ(DumpFields(*circle)["radius"].get<float>(), 0.3f);
}

// A template whose root places another one (a variant) takes the base's tree with its overrides
// and additions; a dormant build sets every field and reference and wakes nothing, for templates
// and scenes alike.
TEST_F(ResourcesTest, AVariantTemplateBuiltDormantHasItsFieldsAndNothingAwake) {
    Write("Prefabs/Ship.json", kShip);
    Write("Prefabs/Bullet.json", kBullet);
    Write("Json/Info.txt", "hello");
    // The first override names no child and applies to the root's Ship; the second reaches the gun
    // through "child". Halo is added next to the base's own children rather than replacing them.
    Write("Prefabs/Tank.json", R"({"template": "Prefabs/Ship", "name": "Tank",
        "overrides": [{"type": "Ship", "_title": "Heavy"},
                      {"child": "Body/Gun", "type": "HeavyGun", "_damage": 20}],
        "children": [{"name": "Halo"}]})");
    Write("Scenes/Yard.json", R"({"name": "Yard", "objects": [{"template": "Prefabs/Tank"},
        {"name": "Marker"}]})");
    World world;
    LogCapture log;
    auto tank = Resources::LoadTemplate("Prefabs/Tank");
    ASSERT_NE(tank, nullptr);
    EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();

    // The world is passed in explicitly here, and the build stops before the wake step that
    // Instantiate performs.
    GameObject* built = BuildDormant(*tank, world);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name(), "Tank");
    EXPECT_NE(built->FindChild("Halo"), nullptr);
    const auto* ship = built->GetComponent<Ship>();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->_title, "Heavy");
    EXPECT_EQ(ship->_kind, Kind::Tank) << "what the variant leaves alone is the base's";
    ASSERT_NE(ship->_gun.Get(), nullptr);
    // The base authors 7 and the variant overrides it with 20. Since _gun is a Handle<Gun> bound
    // to that same object, the value also shows that the reference was set.
    EXPECT_EQ(ship->_gun->_damage, 20);
    EXPECT_FALSE(ship->_gun->awoken);
    // Ship::Awake would have copied _body here, so null shows that it has not run.
    EXPECT_EQ(ship->bodySeenByAwake, nullptr);

    // Roots come back in the order of the scene's "objects" list: the Tank variant first, then
    // Marker.
    const auto roots = Scenes::BuildDormant("Yard", world);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetComponent<Ship>()->_title, "Heavy");
    EXPECT_FALSE(roots[0]->GetComponent<Ship>()->_gun->awoken);
    EXPECT_EQ(roots[1]->name(), "Marker");
    // A scene that cannot be found gives an empty list, so callers can loop over the result
    // without a null check.
    EXPECT_TRUE(Scenes::BuildDormant("Nowhere", world).empty());
}
