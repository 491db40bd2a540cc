/*
 * Turns template and scene JSON into descriptions, and descriptions into live objects. Parsing
 * reports bad parts to a ProblemList and keeps the rest. TreeBuilder then creates unrealized
 * objects, adds their components and queues references between objects, which ResolveReferences
 * binds once the whole tree stands. The order is fixed: build, resolve, place, and only then
 * Realize, so that waking code finds its fields and references set. BuildDormant stops before that
 * last step.
 */
#include "engine/content/Template.h"

#include <algorithm>

#include "engine/content/ObjectTree.h"
#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

// ---- Template --------------------------------------------------------------------------------

namespace {
// "Prefabs/Enemies/Bee" gives "Bee"; a path without a slash is returned whole.
std::string LastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// Needs a non-null root. Filling in a missing name here is what lets name() dereference the
// optional without a check. It reads _path, since the parameter has already been moved from.
Template::Template(std::string path, std::string file, std::unique_ptr<Detail::ObjectDesc> root)
    : _path(std::move(path)), _file(std::move(file)), _root(std::move(root)) {
    if (!_root->name) _root->name = LastSegment(_path);
}

Template::~Template() = default;

const std::string& Template::name() const {
    return *_root->name;
}

// Lists the types in file order. Entries whose type was unknown stay in the description with a
// null type, so they are skipped here.
std::vector<const ComponentType*> Template::RootComponentTypes() const {
    std::vector<const ComponentType*> types;
    for (const auto& c : _root->components) {
        if (c.type) types.push_back(c.type);
    }
    return types;
}

namespace {
// Shared by the Instantiate overloads. A null `position` keeps the authored transform, and
// `rotation` is then ignored as well. The parent's world takes precedence over the current one, so
// a child is created in the same world as its parent.
GameObject* InstantiateImpl(const Template& original, GameObject* parent, const Vec3* position,
                            float rotation) {
    World* world = parent ? &parent->world() : World::Current();
    if (!world) {
        Log::Error("Cannot instantiate " + original.path() + ": there is no world");
        return nullptr;
    }
    // Problems were reported when the template was loaded; building it again is silent.
    Detail::TreeBuilder builder(*world, Detail::ProblemList(original.file(), nullptr));
    GameObject* root = builder.BuildTemplate(original, parent);
    if (!root) return nullptr;
    builder.ResolveReferences();
    // Applied before Realize, so that an Awake already sees the requested place. Both values
    // replace what the file sets for the root, so a rotation of 0 also overrides an authored one.
    if (position) {
        root->transform().SetPosition(*position);
        root->transform().SetRotation(rotation);
    }
    world->Realize(root);
    return root;
}
}  // namespace

GameObject* Instantiate(const Template& original, GameObject* parent) {
    return InstantiateImpl(original, parent, nullptr, 0);
}

GameObject* Instantiate(const Template& original, GameObject* parent, Vec3 position,
                        float rotation) {
    return InstantiateImpl(original, parent, &position, rotation);
}

// Follows the same steps as InstantiateImpl but leaves out Realize, and takes the world from the
// caller instead of looking for a current one.
GameObject* BuildDormant(const Template& original, World& world) {
    Detail::TreeBuilder builder(world, Detail::ProblemList(original.file(), nullptr));
    GameObject* root = builder.BuildTemplate(original, nullptr);
    if (root) builder.ResolveReferences();
    return root;
}

// The local shared pointer keeps the template alive until the build is over, even if waking code
// clears the cache meanwhile.
GameObject* Instantiate(std::string_view path, GameObject* parent) {
    auto loaded = Resources::LoadTemplate(path);
    return loaded ? InstantiateImpl(*loaded, parent, nullptr, 0) : nullptr;
}

GameObject* Instantiate(std::string_view path, GameObject* parent, Vec3 position, float rotation) {
    auto loaded = Resources::LoadTemplate(path);
    return loaded ? InstantiateImpl(*loaded, parent, &position, rotation) : nullptr;
}

namespace Detail {

// ---- parsing ---------------------------------------------------------------------------------

void ProblemList::Add(std::string_view member, std::string_view message) const {
    // A list without an output vector drops its messages, which is how a template is rebuilt
    // without repeating them. Otherwise a line reads like "Scenes/Home.json: objects[0].foo:
    // unknown member"; an empty member leaves out the middle part.
    if (!_out) return;
    std::string line = _file + ": ";
    if (!member.empty()) {
        line += member;
        line += ": ";
    }
    line += message;
    _out->push_back(std::move(line));
}

// Builds the location shown in messages: "children[0]" and "tag" give "children[0].tag", while at
// the top level, where the member is empty, the key stands alone.
std::string JoinMember(const std::string& member, const std::string& key) {
    return member.empty() ? key : member + "." + key;
}

namespace {

std::string Indexed(const std::string& member, std::size_t i) {
    return member + "[" + std::to_string(i) + "]";
}

// [x, y] or [x, y, z]; a single number too when `scalar` (scales).
std::optional<Vec3> ReadVector(const nlohmann::json& j, bool scalar, float defaultZ) {
    // With `scalar`, 2 becomes {2, 2, 2}. An array [3, 4] with a defaultZ of 1 becomes {3, 4, 1}.
    // One element that is not a usable number rejects the whole vector, so a half-read value is
    // not applied.
    if (scalar && j.is_number()) {
        const auto s = JsonNumber<float>(j);
        if (!s) return std::nullopt;
        return Vec3{*s, *s, *s};
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return std::nullopt;
    float v[3] = {0, 0, defaultZ};
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto n = JsonNumber<float>(j[i]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return Vec3{v[0], v[1], v[2]};
}

// The caller does the type test and passes it as `ok`; it must match T, because get<T>() throws on
// a value of another kind. On failure `out` is left as it was, so the member counts as not set.
template <class T>
bool Expect(const nlohmann::json& v, bool ok, const char* what, const std::string& at,
            const ProblemList& problems, std::optional<T>& out) {
    if (!ok) {
        problems.Add(at, std::string("expected ") + what + ", got " + JsonKind(v));
        return false;
    }
    out = v.get<T>();
    return true;
}

// Moves the field values out of `j`, so the JSON must not be read again afterwards. An entry that
// cannot be used comes back with a null type, which AddComponent takes as the sign to skip it.
ComponentDesc ParseComponent(nlohmann::json& j, const std::string& member,
                             const ProblemList& problems) {
    ComponentDesc c;
    c.member = member;
    if (!j.is_object()) {
        problems.Add(member, "expected a component object, got " + JsonKind(j));
        return c;
    }
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
        problems.Add(member, "missing \"type\" (the component's class name)");
        return c;
    }
    const std::string typeName = type->get<std::string>();
    c.type = ComponentRegistry::Find(typeName);
    if (!c.type) {
        problems.Add(member, "unknown component type \"" + typeName + "\"");
        return c;
    }
    c.fields = nlohmann::json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        // Kept apart from the fields because it belongs to the description itself: AddComponent
        // applies it through SetEnabled. A value of the wrong kind is reported and the default
        // stays.
        if (it.key() == "enabled") {
            if (it->is_boolean()) {
                c.enabled = it->get<bool>();
            } else {
                problems.Add(member + " (" + typeName + ") enabled",
                             "expected true or false, got " + JsonKind(*it));
            }
            continue;
        }
        c.fields[it.key()] = std::move(it.value());
    }
    return c;
}

// `ok` turns true at the very end, so a caller can drop an entry that was abandoned halfway. The
// type stays a plain name here; BuildInstance looks it up when it matches the override against the
// template.
OverrideDesc ParseOverride(nlohmann::json& j, const std::string& member,
                           const ProblemList& problems, bool& ok) {
    OverrideDesc o;
    o.member = member;
    ok = false;
    if (!j.is_object()) {
        problems.Add(member, "expected an override object, got " + JsonKind(j));
        return o;
    }
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
        problems.Add(member, "missing \"type\" (the component to override)");
        return o;
    }
    o.type = type->get<std::string>();
    o.fields = nlohmann::json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        if (it.key() == "child") {
            // A bad child path gives up the whole override. Going on with an empty path would
            // apply the fields to the template's root, since FindDesc reads "" as the root.
            if (!it->is_string()) {
                problems.Add(JoinMember(member, "child"),
                             "expected child path, got " + JsonKind(*it));
                return o;
            }
            o.child = it->get<std::string>();
            continue;
        }
        o.fields[it.key()] = std::move(it.value());
    }
    ok = true;
    return o;
}

}  // namespace

// Recurses through "children" and goes on after a problem, so one pass reports as many mistakes as
// it can find. Component and override values are moved out of `j` on the way, which leaves it
// unfit for a second parse.
ObjectDesc ParseObject(nlohmann::json& j, const std::string& member, const ProblemList& problems) {
    ObjectDesc d;
    d.member = member;
    if (!j.is_object()) {
        problems.Add(member, "expected an object, got " + JsonKind(j));
        return d;
    }
    // Settled before the loop because nlohmann::json visits keys in sorted order: "overrides"
    // comes before "template", so templatePath would still be empty when the overrides are
    // reached. Without a "template" member, "overrides" is reported as unknown.
    const bool instance = j.contains("template");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        nlohmann::json& v = it.value();
        const std::string at = JoinMember(member, key);
        if (key == "name") {
            Expect(v, v.is_string(), "string", at, problems, d.name);
        } else if (key == "tag") {
            Expect(v, v.is_string(), "string", at, problems, d.tag);
        } else if (key == "active") {
            Expect(v, v.is_boolean(), "true or false", at, problems, d.active);
        } else if (key == "rotation") {
            const auto degrees = JsonNumber<float>(v);
            if (degrees) {
                d.rotation = degrees;
            } else {
                problems.Add(at, "expected degrees, got " + JsonKind(v));
            }
        } else if (key == "position" || key == "scale") {
            // A two-element scale gets z = 1 and a two-element position z = 0, so [2, 2] as a
            // scale does not flatten the object along z.
            const bool scale = key == "scale";
            auto vec = ReadVector(v, scale, scale ? 1.0f : 0.0f);
            if (!vec) {
                problems.Add(at, std::string("expected [x, y] or [x, y, z]") +
                                     (scale ? " or a number" : "") + ", got " + JsonKind(v));
            } else if (scale) {
                d.scale = vec;
            } else {
                d.position = vec;
            }
        } else if (key == "components") {
            if (!v.is_array()) {
                problems.Add(at, "expected array, got " + JsonKind(v));
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i)
                d.components.push_back(ParseComponent(v[i], Indexed(at, i), problems));
        } else if (key == "children") {
            if (!v.is_array()) {
                problems.Add(at, "expected array, got " + JsonKind(v));
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i)
                d.children.push_back(ParseObject(v[i], Indexed(at, i), problems));
        } else if (key == "template") {
            // is_string() has to come first, because get_ref throws on any other kind. After a bad
            // path templatePath stays empty, and BuildNode treats the entry as a plain object.
            if (!v.is_string() || !Resources::IsValidPath(v.get_ref<const std::string&>())) {
                problems.Add(at, "expected a template path, got " + JsonKind(v));
                continue;
            }
            d.templatePath = v.get<std::string>();
        } else if (key == "overrides" && instance) {
            if (!v.is_array()) {
                problems.Add(at, "expected array, got " + JsonKind(v));
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                bool ok = false;
                OverrideDesc o = ParseOverride(v[i], Indexed(at, i), problems, ok);
                if (ok) d.overrides.push_back(std::move(o));
            }
        } else {
            problems.Add(at, "unknown member");
        }
    }
    return d;
}

// Only a top level that is not an object gives no scene; smaller problems are reported and the
// rest is kept.
std::optional<SceneDesc> ParseScene(nlohmann::json& j, std::string name, std::string file,
                                    const ProblemList& problems) {
    if (!j.is_object()) {
        problems.Add(
            "", "expected a scene object {\"name\": ..., \"objects\": [...]}, got " + JsonKind(j));
        return std::nullopt;
    }
    SceneDesc scene;
    scene.name = std::move(name);
    scene.file = std::move(file);
    for (auto it = j.begin(); it != j.end(); ++it) {
        nlohmann::json& v = it.value();
        // The member is merely checked. scene.name always comes from the caller, so a file
        // Home.json that says "Hom" is reported and still loads as "Home".
        if (it.key() == "name") {
            if (!v.is_string()) {
                problems.Add("name", "expected string, got " + JsonKind(v));
            } else if (v.get<std::string>() != scene.name) {
                problems.Add("name", "\"" + v.get<std::string>() +
                                         "\" differs from the file's name \"" + scene.name + "\"");
            }
        } else if (it.key() == "objects") {
            if (!v.is_array()) {
                problems.Add("objects", "expected array, got " + JsonKind(v));
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i)
                scene.objects.push_back(ParseObject(v[i], Indexed("objects", i), problems));
        } else {
            problems.Add(it.key(), "unknown member");
        }
    }
    return scene;
}

// Gives nothing when the file is missing, unreadable, malformed or not a JSON object. Each case
// adds a problem, so callers have something to log.
std::optional<SceneDesc> ReadScene(std::string_view name, const ProblemList& problems) {
    const std::string path = "Scenes/" + std::string(name);
    const std::string file = path + ".json";
    auto text = Resources::FindFile(path, {".json"});
    if (!text) {
        problems.Add("", "scene \"" + std::string(name) + "\" not found");
        return std::nullopt;
    }
    const auto content = ReadFileText(*text);
    if (!content) {
        problems.Add("", "cannot be read");
        return std::nullopt;
    }
    // The problem list puts the file name in front again, so the parser's own prefix is cut off
    // below. For "Scenes/Home.json" that is 16 characters plus 2 for the colon and space.
    std::string error;
    auto json = ParseJson(*content, file, &error);
    if (!json) {
        // The parse message already starts with the file name.
        problems.Add("", error.substr(file.size() + 2));
        return std::nullopt;
    }
    return ParseScene(*json, std::string(name), file, problems);
}

// ---- building --------------------------------------------------------------------------------

GameObject* FindByPath(const Scope& scope, std::string_view path) {
    // Resolves a child path against built objects. Under a template root the search starts with
    // the root's children, so the root's own name is not part of the path. In a scene, "." has no
    // special meaning.
    if (path.empty()) return nullptr;
    if (scope.root && path == ".") return scope.root;
    std::vector<std::string_view> segments;
    // The bound is <= so that a trailing slash is noticed: for "a/" the second round has start = 2
    // and end = 2, an empty segment. For "a/b" start goes 0, 2, 4 and the loop ends with two
    // segments.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end == start) return nullptr;  // "a//b", "/a", "a/"
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    GameObject* at = nullptr;
    std::size_t i = 0;
    if (scope.root) {
        at = scope.root;
    } else if (scope.roots) {
        // In a scene the first segment names one of its root objects.
        for (GameObject* root : *scope.roots) {
            // When roots share a name, the first in the file's order is taken.
            if (root->name() == segments[0]) {
                at = root;
                break;
            }
        }
        i = 1;
    }
    for (; at && i < segments.size(); ++i)
        at = at->FindChild(segments[i]);
    return at;
}

// Connects ReadFields to the builder for one component: errors get the component's location in
// front, and references go to the builder's queue instead of being looked up.
class TreeBuilder::Reader : public FieldReader {
public:
    Reader(TreeBuilder& builder, const ProblemList& problems, std::string prefix,
           const Scope& scope)
        : _builder(builder), _problems(problems), _prefix(std::move(prefix)), _scope(scope) {}

    void Error(const std::string& field, const std::string& message) override {
        _problems.Add(_prefix + " field \"" + field + "\"", message);
    }
    bool Reference(const std::string& field, const std::string& childPath, Bind bind) override {
        // The target may not be built yet, for example a later sibling, so the lookup waits for
        // ResolveReferences. Returning true therefore says the reference was queued, not that its
        // path is right.
        _builder._refs.push_back(
            {_scope, childPath, std::move(bind), _problems, _prefix + " field \"" + field + "\""});
        return true;
    }

private:
    TreeBuilder& _builder;
    const ProblemList& _problems;
    std::string _prefix;
    Scope _scope;
};

TreeBuilder::TreeBuilder(World& world, ProblemList top) : _world(world), _top(std::move(top)) {}

GameObject* TreeBuilder::Build(const ObjectDesc& desc, GameObject* parent, const Scope& scope,
                               const ProblemList& problems) {
    return BuildNode(desc, parent, scope, problems, nullptr, false, "GameObject");
}

GameObject* TreeBuilder::BuildTemplate(const Template& t, GameObject* parent,
                                       const ProblemList* report) {
    return BuildTemplateTree(t, parent, report ? *report : ProblemList(t.file(), nullptr), nullptr);
}

// _templateStack holds the templates now being built, outermost first. If A places B and B places
// A, the message is "template cycle: A -> B -> A". Placing one template twice side by side is
// fine, since its path is popped after each build. Both refusals go to _top, because nested
// templates are built with a silent problem list.
GameObject* TreeBuilder::BuildTemplateTree(const Template& t, GameObject* parent,
                                           const ProblemList& problems,
                                           const OverrideMap* overrides) {
    if (std::find(_templateStack.begin(), _templateStack.end(), t.path()) != _templateStack.end()) {
        std::string chain;
        for (const auto& p : _templateStack)
            chain += p + " -> ";
        _top.Add("", "template cycle: " + chain + t.path());
        return nullptr;
    }
    // Each file is bounded by the parser; a chain of files placing one another is bounded here.
    constexpr std::size_t kMaxTemplateNesting = 32;
    // With 32 templates already open, the 33rd is refused.
    if (_templateStack.size() >= kMaxTemplateNesting) {
        _top.Add("", "templates placed inside one another more than " +
                         std::to_string(kMaxTemplateNesting) + " deep, at " + t.path());
        return nullptr;
    }
    _templateStack.push_back(t.path());
    GameObject* root = BuildNode(t.root(), parent, Scope{}, problems, overrides, true, t.name());
    _templateStack.pop_back();
    return root;
}

// Creates one object and its subtree, parents before children. `scope` is taken by value because a
// template's root replaces it with its own. `overrides` goes down the whole tree, since an
// override may aim at a component of any child described in the template's file.
GameObject* TreeBuilder::BuildNode(const ObjectDesc& desc, GameObject* parent, Scope scope,
                                   const ProblemList& problems, const OverrideMap* overrides,
                                   bool templateRoot, const std::string& fallbackName) {
    // An entry that places a template brings its own overrides, so the ones passed in are not
    // handed on.
    if (!desc.templatePath.empty()) return BuildInstance(desc, parent, scope, problems);
    GameObject* o =
        _world.CreateUnrealized(desc.NameOr(fallbackName), parent, desc.active.value_or(true));
    // From here child paths start at this very object, so two copies of a template each bind to
    // their own children.
    if (templateRoot) scope = Scope{o, nullptr};
    if (desc.tag) o->SetTag(*desc.tag);
    Transform& t = o->transform();
    if (desc.position) t.SetLocalPosition(*desc.position);
    if (desc.rotation) t.SetLocalRotation(*desc.rotation);
    if (desc.scale) t.SetLocalScale(*desc.scale);
    for (const auto& component : desc.components)
        AddComponent(*o, component, scope, problems, overrides);
    static const std::string kDefaultName = "GameObject";
    // The result is not checked: a child whose template fails is left out and its siblings are
    // still built.
    for (const auto& child : desc.children)
        BuildNode(child, o, scope, problems, overrides, false, kDefaultName);
    return o;
}

namespace {
// The counterpart of FindByPath for descriptions, used before any object exists. It matches names
// written in the file, so a child without a "name" cannot be reached, although it is built as
// "GameObject". Children that come from a nested template are not searched either.
const ObjectDesc* FindDesc(const ObjectDesc& root, std::string_view path) {
    if (path.empty() || path == ".") return &root;
    const ObjectDesc* at = &root;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        const ObjectDesc* next = nullptr;
        for (const auto& child : at->children) {
            if (child.name && *child.name == segment) {
                next = &child;
                break;
            }
        }
        at = next;
        start = end + 1;
    }
    return at;
}
}  // namespace

// Builds a template placed by another file. Overrides are matched to the template's components
// first, because they must be known while the components are being added. The placing entry's own
// values, components and children follow once the tree stands.
GameObject* TreeBuilder::BuildInstance(const ObjectDesc& desc, GameObject* parent,
                                       const Scope& /*scope*/, const ProblemList& problems) {
    auto loaded = LoadTemplateQuietly(desc.templatePath);
    if (!loaded) {
        problems.Add(JoinMember(desc.member, "template"),
                     "template \"" + desc.templatePath + "\" not found or not loadable");
        return nullptr;
    }
    OverrideMap overrides;
    for (const auto& o : desc.overrides) {
        const ObjectDesc* target = FindDesc(loaded->root(), o.child);
        if (!target) {
            problems.Add(o.member,
                         "no child \"" + o.child + "\" in template \"" + desc.templatePath + "\"");
            continue;
        }
        const ComponentType* type = ComponentRegistry::Find(o.type);
        if (!type) {
            problems.Add(o.member, "unknown component type \"" + o.type + "\"");
            continue;
        }
        // When the object has several components of this type, the first one is the one
        // overridden.
        auto component = std::find_if(target->components.begin(), target->components.end(),
                                      [type](const ComponentDesc& c) { return c.type == type; });
        if (component == target->components.end()) {
            problems.Add(o.member, "template \"" + desc.templatePath + "\" has no " + o.type +
                                       " on \"" + (o.child.empty() ? "." : o.child) + "\"");
            continue;
        }
        // The key is the address of the component's description inside `loaded`. AddComponent
        // looks up the same address, so this very template must be the one built below, and it
        // must stay alive until then.
        overrides.emplace(&*component, Override{&o, problems, type});
    }
    // The template's own problems are silenced here, while each override carries the placing
    // file's list, so a mistake in an override is reported where it was written.
    GameObject* root =
        BuildTemplateTree(*loaded, parent, ProblemList(loaded->file(), nullptr), &overrides);
    if (!root) return nullptr;
    // Set values replace the template's and do not combine with them: a template scale of 2 placed
    // with a scale of 3 ends up at 3. Unset ones leave the template's value alone.
    if (desc.name) root->SetName(*desc.name);
    if (desc.tag) root->SetTag(*desc.tag);
    if (desc.active) root->SetActive(*desc.active);
    Transform& t = root->transform();
    if (desc.position) t.SetLocalPosition(*desc.position);
    if (desc.rotation) t.SetLocalRotation(*desc.rotation);
    if (desc.scale) t.SetLocalScale(*desc.scale);
    // Components and children added by the placing entry resolve their paths from the instance's
    // root, so they can also name objects that came with the template.
    const Scope instance{root, nullptr};
    for (const auto& component : desc.components)
        AddComponent(*root, component, instance, problems, nullptr);
    for (const auto& child : desc.children)
        BuildNode(child, root, instance, problems, nullptr, false, "GameObject");
    return root;
}

// Adds the component, then fills its fields from the description and, when there is one, from the
// override. The object is still unrealized, so the enabled state and the fields are in place
// before anything wakes.
void TreeBuilder::AddComponent(GameObject& object, const ComponentDesc& desc, const Scope& scope,
                               const ProblemList& problems, const OverrideMap* overrides) {
    if (!desc.type) return;  // unknown type: reported when parsed
    Component* component = desc.type->add(object);
    if (!desc.enabled) component->SetEnabled(false);
    void* self = desc.type->self(component);
    const Override* override = nullptr;
    if (overrides) {
        auto it = overrides->find(&desc);
        if (it != overrides->end()) override = &it->second;
    }
    Reader reader(*this, problems, desc.member + " (" + desc.type->name + ")", scope);
    if (!override) {
        ReadFields(desc.type->fields(), self, desc.fields, reader, "");
        return;
    }
    // Each field is read once (references point into the component), from the override when
    // it sets it.
    const nlohmann::json& patch = override->desc->fields;
    // If the template sets speed 2 and hp 10 and the override sets speed 5, this pass reads hp and
    // the next reads speed 5. The 2 is not read at all, and a replaced reference is not queued.
    ReadFields(desc.type->fields(), self, desc.fields, reader, "",
               [&patch](const std::string& key) { return patch.contains(key); });
    Reader overrideReader(*this, override->problems,
                          override->desc->member + " (" + desc.type->name + ")", scope);
    ReadFields(desc.type->fields(), self, patch, overrideReader, "");
}

// Must run after the last object is built and before Realize. A path that finds nothing, or a
// target the binder turns down, is reported and the remaining references are still tried. Clearing
// the queue keeps a second call from binding them again.
void TreeBuilder::ResolveReferences() {
    for (auto& ref : _refs) {
        GameObject* target = FindByPath(ref.scope, ref.path);
        if (!target) {
            ref.problems.Add(ref.member, "no object at child path \"" + ref.path + "\"");
            continue;
        }
        std::string why;
        if (!ref.bind(*target, why)) ref.problems.Add(ref.member, "\"" + ref.path + "\": " + why);
    }
    _refs.clear();
}

// Returns the roots unrealized; waking them is the caller's task. An object whose template could
// not be built is left out.
std::vector<GameObject*> BuildSceneObjects(World& world, const SceneDesc& scene,
                                           const ProblemList& problems) {
    TreeBuilder builder(world, problems);
    std::vector<GameObject*> roots;
    // The scope points at the vector that the loop below is still filling. That works because
    // paths are looked up in ResolveReferences, after the loop, so the first object may refer to
    // the last one.
    const Scope scope{nullptr, &roots};
    for (const auto& object : scene.objects) {
        if (GameObject* o = builder.Build(object, nullptr, scope, problems)) roots.push_back(o);
    }
    builder.ResolveReferences();
    return roots;
}

}  // namespace Detail
}  // namespace Engine
