#pragma once

// Templates: object trees described in JSON, loaded by resource path and instantiated any number
// of times (see resources/README.md for the authoring guide).
//
// A template file is one object:
//   {
//     "name": "Bee",                 default: the file's name
//     "tag": "Enemy",                default: "Untagged"
//     "active": true,                default: true
//     "position": [0, 1, 0],         local; [x, y] or [x, y, z]; default: origin
//     "rotation": 90,                local, degrees about z, counter-clockwise
//     "scale": [1, 1, 1],            a number, [x, y] or [x, y, z]; default: 1
//     "components": [
//       {"type": "EnemiesBase", "enabled": true, "_health": 10, "_gun": "Body/Gun"}
//     ],
//     "children": [ <object>, ... ]
//   }
// Component members other than "type" and "enabled" are the component's declared fields
// (Fields.h). Child paths ("Body/Gun", "." for the root) are relative to the template's root.
//
// In "children" (and in a scene's "objects") an entry may instead place another template:
//   {"template": "Prefabs/Enemies/BigBoy/shield", "name": "shield", "position": [0, 0],
//    "overrides": [{"child": "Body", "type": "Shield", "_shieldHP": 500}],
//    "components": [...], "children": [...]}
// "name", "tag", "active", "position", "rotation" and "scale" replace the template root's;
// each override sets fields of the first component of that type on the object at "child"
// (default: the instance's root); extra components and children are added to the instance root.
// Child paths in an instance entry are relative to the instance's root.
//
// Problems (unknown component or field, wrong type, broken reference) name the file and the
// member, e.g. `Prefabs/Foo.json: children[0].components[1] (CircleCollider) field "radius":
// expected number, got string`; the bad field or component is skipped and the rest is kept.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;
class World;
struct ComponentType;

namespace Detail {
struct ObjectDesc;
}

class Template {
public:
    Template(std::string path, std::string file, std::unique_ptr<Detail::ObjectDesc> root);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& path() const { return _path; }  // "Prefabs/Enemies/Bee"
    const std::string& file() const { return _file; }  // "Prefabs/Enemies/Bee.json"
    const std::string& name() const;                   // the root object's name
    // What was wrong in the file, one line each (already logged when it was loaded).
    const std::vector<std::string>& problems() const { return _problems; }

    const Detail::ObjectDesc& root() const { return *_root; }
    // The registered types of the components on the root, as authored (unknown ones left out).
    std::vector<const ComponentType*> RootComponentTypes() const;
    void AddProblem(std::string line) { _problems.push_back(std::move(line)); }

private:
    std::string _path;
    std::string _file;
    std::unique_ptr<Detail::ObjectDesc> _root;
    std::vector<std::string> _problems;
};

// Builds the template's tree under `parent` (null: a root object) in the parent's world, or the
// current world: every object is created, every field set and every child-path reference bound,
// then the tree is woken (Awake, OnEnable) before this returns. Without a position the root keeps
// its authored local transform; with one, position and rotation are world values.
GameObject* Instantiate(const Template& original, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& original, GameObject* parent, Vec3 position,
                        float rotation = 0);
// By resource path; null (with a logged error naming the path) when it cannot be loaded.
GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
GameObject* Instantiate(std::string_view path, GameObject* parent, Vec3 position,
                        float rotation = 0);

// Builds the template's tree as a root of `world` with every field set and reference bound, but
// never wakes it (no Awake, OnEnable or Start): for checks that read authored values, usually
// in a scratch world of their own. Null when it cannot be built.
GameObject* BuildDormant(const Template& original, World& world);

}  // namespace Engine
