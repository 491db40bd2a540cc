#pragma once

// Internal to the engine: the parsed form of template and scene files, and the builder that
// turns it into unrealized objects. Templates, scenes and the content checker share it, so that
// the checker sees exactly what loading does.

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Math.h"

namespace Engine {

class GameObject;
class Template;
class World;

namespace Detail {

// Where problems of one file go: "file: member: message" lines, or nowhere (a silent build of a
// template whose problems were reported when it was loaded).
class ProblemList {
public:
    ProblemList() = default;
    ProblemList(std::string file, std::vector<std::string>* out)
        : _file(std::move(file)), _out(out) {}

    const std::string& file() const { return _file; }
    bool reporting() const { return _out != nullptr; }
    void Add(std::string_view member, std::string_view message) const;

private:
    std::string _file;
    std::vector<std::string>* _out = nullptr;
};

struct ComponentDesc {
    const ComponentType* type = nullptr;  // null: unknown (reported when parsed)
    nlohmann::json fields;                // the entry without "type" and "enabled"
    bool enabled = true;
    std::string member;  // "children[0].components[1]"
};

struct OverrideDesc {
    std::string child;  // child path inside the template ("" = its root)
    std::string type;
    nlohmann::json fields;
    std::string member;
};

struct ObjectDesc {
    std::string member;  // "" for a template's root, "objects[2].children[0]"...
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<float> rotation;
    std::optional<Vec3> scale;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string templatePath;  // non-empty: an instance of that template
    std::vector<OverrideDesc> overrides;

    const std::string& NameOr(const std::string& fallback) const { return name ? *name : fallback; }
};

struct SceneDesc {
    std::string name;
    std::string file;  // "Scenes/Home.json"
    std::vector<ObjectDesc> objects;
};

// Resources::LoadTemplate that logs a failure only the first time (builds report their own).
std::shared_ptr<const Template> LoadTemplateQuietly(std::string_view path);

// Joins member paths: ("children[0]", "components") -> "children[0].components".
std::string JoinMember(const std::string& member, const std::string& key);

// The parsers take the parsed text apart: its values are moved into the description.
ObjectDesc ParseObject(nlohmann::json& j, const std::string& member, const ProblemList& problems);
// Reads and parses Scenes/<name>.json; none (with the reason in `problems`) when missing or
// malformed.
std::optional<SceneDesc> ReadScene(std::string_view name, const ProblemList& problems);
std::optional<SceneDesc> ParseScene(nlohmann::json& j, std::string name, std::string file,
                                    const ProblemList& problems);

// What child paths are relative to: one root (templates) or a scene's root objects, where the
// first segment names the root.
struct Scope {
    GameObject* root = nullptr;
    const std::vector<GameObject*>* roots = nullptr;
};

GameObject* FindByPath(const Scope& scope, std::string_view path);

// Builds object trees unrealized in one world and binds their references at the end.
class TreeBuilder {
public:
    // Problems that concern the whole build (template cycles) go to `top`.
    TreeBuilder(World& world, ProblemList top);

    // An object entry (plain or template instance) under `parent`; null when it cannot be built.
    GameObject* Build(const ObjectDesc& desc, GameObject* parent, const Scope& scope,
                      const ProblemList& problems);
    // A template's whole tree. Its own problems go to `report` (its trial build when loaded),
    // or nowhere (they were reported then).
    GameObject* BuildTemplate(const Template& t, GameObject* parent,
                              const ProblemList* report = nullptr);
    // Binds every queued reference; call once, after the last Build.
    void ResolveReferences();

private:
    struct Override {
        const OverrideDesc* desc;
        ProblemList problems;
        const ComponentType* type;
    };
    using OverrideMap = std::map<const ComponentDesc*, Override>;
    struct PendingRef {
        Scope scope;
        std::string path;
        FieldReader::Bind bind;
        ProblemList problems;
        std::string member;  // `components[1] (Gun) field "_muzzle"`
    };
    class Reader;

    GameObject* BuildNode(const ObjectDesc& desc, GameObject* parent, Scope scope,
                          const ProblemList& problems, const OverrideMap* overrides,
                          bool templateRoot, const std::string& fallbackName);
    GameObject* BuildInstance(const ObjectDesc& desc, GameObject* parent, const Scope& scope,
                              const ProblemList& problems);
    GameObject* BuildTemplateTree(const Template& t, GameObject* parent,
                                  const ProblemList& problems, const OverrideMap* overrides);
    void AddComponent(GameObject& object, const ComponentDesc& desc, const Scope& scope,
                      const ProblemList& problems, const OverrideMap* overrides);

    World& _world;
    ProblemList _top;
    std::vector<std::string> _templateStack;  // paths being built, to stop cycles
    std::vector<PendingRef> _refs;
};

// Builds a scene's objects as unrealized roots in `world`, references bound.
std::vector<GameObject*> BuildSceneObjects(World& world, const SceneDesc& scene,
                                           const ProblemList& problems);

}  // namespace Detail
}  // namespace Engine
