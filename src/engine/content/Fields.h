#pragma once

// Authored fields: how a component (or a plain record inside one) declares the members that
// templates, scenes and data files set by name.
//
// A type declares its fields once, in a static Fields() function:
//
//   struct Slot {                          // a record: used inside lists and other records
//       std::string _name;
//       Engine::Handle<Engine::GameObject> _object;
//       static void Fields(Engine::FieldTable<Slot>& f) {
//           f.Field("_name", &Slot::_name).Field("_object", &Slot::_object);
//       }
//   };
//   class Gun : public Engine::Component {
//   public:
//       int _damage = 1;
//       Engine::TemplateRef _bulletPrefab;   // "Prefabs/Bullets/Small", loaded on first use
//       Engine::Handle<Engine::GameObject> _muzzle;   // "Body/Muzzle", inside the same tree
//       Engine::Handle<Engine::Animator> _animator;   // "." = the template root
//       std::vector<Slot> _slots;
//       static void Fields(Engine::FieldTable<Gun>& f) {
//           f.Base<GunBase>()                 // the base class's own Fields(), if it has one
//               .Field("_damage", &Gun::_damage)
//               .Field("_bulletPrefab", &Gun::_bulletPrefab)
//               .Field("_muzzle", &Gun::_muzzle)
//               .Field("_animator", &Gun::_animator)
//               .Field("_slots", &Gun::_slots);
//       }
//   };
//   ComponentRegistry::Register<Gun>("Gun");   // see ComponentRegistry.h
//
// A class without its own Fields() inherits its base's. Members kept private behind accessors
// are declared with f.Property("loop", &AudioSource::loop, &AudioSource::SetLoop). The same table
// serves loading, the content checker and DumpFields().
//
// Field kinds and their JSON:
//   int (any integer type), float, double   number (an integer field rejects 2.5)
//   bool, std::string                       true/false, "text"
//   Vec2, Vec3                              [x, y], [x, y] or [x, y, z]
//   Color                                   [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB(AA)"
//   enum                                    its name ("Tinker") or its integer value; names come
//                                           from EnumNames(E), found by argument-dependent lookup:
//                                           std::vector<Engine::EnumName> EnumNames(ShipType) {
//                                               return {{"Tinker", 0}, {"Thunder", 1}}; }
//   std::vector<T>, std::array<T, N>        [ ... ] of any kind here
//   records (types with Fields())           { "member": value, ... }
//   TemplateRef                             "Prefabs/..." resource path, or null
//   TextRef                                 "Json/..." text resource path, or null
//   const AudioClip*                        "Audio/..." clip path, or null
//   Handle<GameObject>                      child path inside the same template or scene, or null
//   Handle<C>                               the first C (component or interface) on that object
// Another library may teach the loader a new kind by specialising FieldCodec<T> (Read, Write,
// TypeName, as below).

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Template;

// A reference to a template by resource path. The template is loaded on first use and shared
// with every other reference to it.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : _path(std::move(path)) {}

    const std::string& path() const { return _path; }
    bool IsSet() const { return !_path.empty(); }
    // Null when unset or when the path names no loadable template (logged by the loader).
    const Template* Get() const;

    GameObject* Instantiate(GameObject* parent = nullptr) const;
    GameObject* Instantiate(GameObject* parent, Vec3 position, float rotation = 0) const;

private:
    std::string _path;
    mutable std::shared_ptr<const Template> _loaded;
    mutable bool _tried = false;
};

// A reference to a text resource by path, read on first use.
class TextRef {
public:
    TextRef() = default;
    explicit TextRef(std::string path) : _path(std::move(path)) {}

    const std::string& path() const { return _path; }
    bool IsSet() const { return !_path.empty(); }
    // Empty when unset or missing (logged by the loader).
    const std::string& text() const;

private:
    std::string _path;
    mutable std::shared_ptr<const std::string> _text;
};

struct EnumName {
    std::string_view name;
    int value;
};

// Where a field's value is read: reports problems and binds child-path references once the
// whole object tree exists. Codecs name the field they report on with a path such as
// "_slots[1]._object".
class FieldReader {
public:
    // Binds the reference to the object found at the path; false with `why` set when that object
    // is not what the field needs.
    using Bind = std::function<bool(GameObject& target, std::string& why)>;

    virtual ~FieldReader() = default;
    virtual void Error(const std::string& field, const std::string& message) = 0;
    // Queues a reference for binding after the tree is built. Where no tree exists (plain data
    // records) it reports the field instead and answers false.
    virtual bool Reference(const std::string& field, const std::string& childPath, Bind bind) = 0;
};

// Forwards errors and refuses references: what a Property reads through.
class PropertyReader : public FieldReader {
public:
    explicit PropertyReader(FieldReader& inner) : _inner(inner) {}
    void Error(const std::string& field, const std::string& message) override {
        failed = true;
        _inner.Error(field, message);
    }
    bool Reference(const std::string& field, const std::string&, Bind) override {
        Error(field, "object references cannot be set through a property");
        return false;
    }
    bool failed = false;

private:
    FieldReader& _inner;
};

// One declared field, type-erased: `owner` points at the declaring type.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(void* owner, const nlohmann::json& value, FieldReader& reader,
                       const std::string& fieldPath)>
        read;
    std::function<nlohmann::json(const void* owner)> write;
};
using FieldList = std::vector<FieldInfo>;

template <class T, class Enable = void>
struct FieldCodec;  // Read(json, T&, FieldReader&, path), Write(const T&) -> json, TypeName()

// Reads the members of a JSON object into `owner` through `fields`; unknown members are
// reported. `skip` names members that belong to the container (a component's "type").
void ReadFields(const FieldList& fields, void* owner, const nlohmann::json& object,
                FieldReader& reader, const std::string& pathPrefix,
                const std::function<bool(const std::string&)>& skip = {});
nlohmann::json WriteFields(const FieldList& fields, const void* owner);

// Readable names for messages: the registered component name, else the unqualified C++ name.
std::string TypeNameOf(const std::type_info& type);
// "Root/Body/Gun": an object's place in its tree, for dumps and messages.
std::string ObjectPath(const GameObject& object);
// "number 2.5", "string", "array"...: what a JSON value is, for messages.
std::string JsonKind(const nlohmann::json& value);

template <class T>
class FieldTable {
public:
    explicit FieldTable(FieldList& out) : _out(out) {}

    // `member` may belong to a base class of T.
    template <class M, class C>
    FieldTable& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to this type or a base");
        FieldInfo info;
        info.name = std::move(name);
        info.typeName = FieldCodec<M>::TypeName();
        info.read = [member](void* owner, const nlohmann::json& value, FieldReader& reader,
                             const std::string& path) {
            FieldCodec<M>::Read(value, static_cast<T*>(owner)->*member, reader, path);
        };
        info.write = [member](const void* owner) {
            return FieldCodec<M>::Write(static_cast<const T*>(owner)->*member);
        };
        Add(std::move(info));
        return *this;
    }

    // A value reached through accessors, for classes that keep their members private or check
    // what they are given (a collider's radius). Getter: V(const T&) or a const member function;
    // setter: void(T&, V) or a member function; one answering bool reports false as a problem.
    // V defaults to what the getter answers. A value that fails to read leaves the setter
    // uncalled; object references cannot go through a property (they are bound after the tree
    // is built).
    template <class V = void, class Get, class Set>
    FieldTable& Property(std::string name, Get get, Set set) {
        using Value = std::conditional_t<std::is_void_v<V>,
                                         std::decay_t<std::invoke_result_t<Get, const T&>>, V>;
        FieldInfo info;
        info.name = std::move(name);
        info.typeName = FieldCodec<Value>::TypeName();
        info.read = [get, set](void* owner, const nlohmann::json& value, FieldReader& reader,
                               const std::string& path) {
            T& self = *static_cast<T*>(owner);
            Value v = std::invoke(get, std::as_const(self));
            PropertyReader guard(reader);
            FieldCodec<Value>::Read(value, v, guard, path);
            if (guard.failed) return;
            if constexpr (std::is_same_v<std::invoke_result_t<Set, T&, Value>, bool>) {
                // A setter that checks answers false for a value it refused (and logs why).
                if (!std::invoke(set, self, std::move(v))) {
                    reader.Error(path, "value refused by " + TypeNameOf(typeid(T)));
                }
            } else {
                std::invoke(set, self, std::move(v));
            }
        };
        info.write = [get](const void* owner) {
            return FieldCodec<Value>::Write(std::invoke(get, *static_cast<const T*>(owner)));
        };
        Add(std::move(info));
        return *this;
    }

    // The fields declared by base class B's own Fields().
    template <class B>
    FieldTable& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        FieldList inner;
        FieldTable<B> table(inner);
        B::Fields(table);
        for (auto& f : inner) {
            auto read = std::move(f.read);
            auto write = std::move(f.write);
            f.read = [read](void* owner, const nlohmann::json& value, FieldReader& reader,
                            const std::string& path) {
                read(static_cast<B*>(static_cast<T*>(owner)), value, reader, path);
            };
            f.write = [write](const void* owner) {
                return write(static_cast<const B*>(static_cast<const T*>(owner)));
            };
            Add(std::move(f));
        }
        return *this;
    }

private:
    void Add(FieldInfo info) {
        for (const auto& f : _out) {
            if (f.name == info.name) throw std::logic_error("field declared twice: " + info.name);
        }
        _out.push_back(std::move(info));
    }
    FieldList& _out;
};

namespace Detail {
template <class F>
struct FieldsOwnerOf {};
template <class B>
struct FieldsOwnerOf<void (*)(FieldTable<B>&)> {
    using type = B;
};
}  // namespace Detail

// The field list of T: its own Fields(FieldTable<T>&), else the one it inherits, else none.
template <class T>
FieldList BuildFieldList() {
    FieldList list;
    FieldTable<T> table(list);
    if constexpr (requires(FieldTable<T> & t) { T::Fields(t); }) {
        T::Fields(table);
    } else if constexpr (requires { typename Detail::FieldsOwnerOf<decltype(&T::Fields)>::type; }) {
        table.template Base<typename Detail::FieldsOwnerOf<decltype(&T::Fields)>::type>();
    }
    return list;
}

template <class T>
concept HasFields = requires {
    &T::Fields;
};

template <class T>
const FieldList& FieldsOf() {
    static const FieldList list = BuildFieldList<T>();
    return list;
}

// ---- codecs ----------------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, FieldReader& r, const std::string& path) {
        if (!j.is_boolean()) return r.Error(path, "expected true or false, got " + JsonKind(j));
        out = j.get<bool>();
    }
    static nlohmann::json Write(bool v) { return v; }
    static std::string TypeName() { return "bool"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& j, T& out, FieldReader& r, const std::string& path) {
        // 3.0 is as good as 3; 2.5 and numbers past the type's range are not.
        const auto v = JsonNumber<T>(j);
        if (v) {
            out = *v;
        } else if (j.is_number_integer() ||
                   (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>())) {
            r.Error(path, "integer out of range");
        } else {
            r.Error(path, "expected integer, got " + JsonKind(j));
        }
    }
    static nlohmann::json Write(T v) { return v; }
    static std::string TypeName() { return "int"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& j, T& out, FieldReader& r, const std::string& path) {
        if (!j.is_number()) return r.Error(path, "expected number, got " + JsonKind(j));
        const auto v = JsonNumber<T>(j);
        if (!v) return r.Error(path, "number out of range, got " + JsonKind(j));
        out = *v;
    }
    static nlohmann::json Write(T v) { return v; }
    static std::string TypeName() { return "float"; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, FieldReader& r,
                     const std::string& path) {
        if (!j.is_string()) return r.Error(path, "expected string, got " + JsonKind(j));
        out = j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v) { return v; }
    static std::string TypeName() { return "string"; }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& out, FieldReader& r, const std::string& path);
    static nlohmann::json Write(Vec2 v) { return {v.x, v.y}; }
    static std::string TypeName() { return "Vec2"; }
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const nlohmann::json& j, Vec3& out, FieldReader& r, const std::string& path);
    static nlohmann::json Write(Vec3 v) { return {v.x, v.y, v.z}; }
    static std::string TypeName() { return "Vec3"; }
};

template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& out, FieldReader& r, const std::string& path);
    static nlohmann::json Write(Color c) { return {c.r, c.g, c.b, c.a}; }
    static std::string TypeName() { return "Color"; }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(const nlohmann::json& j, TemplateRef& out, FieldReader& r,
                     const std::string& path);
    static nlohmann::json Write(const TemplateRef& v) {
        return v.IsSet() ? nlohmann::json(v.path()) : nlohmann::json();
    }
    static std::string TypeName() { return "template"; }
};

template <>
struct FieldCodec<TextRef> {
    static void Read(const nlohmann::json& j, TextRef& out, FieldReader& r,
                     const std::string& path);
    static nlohmann::json Write(const TextRef& v) {
        return v.IsSet() ? nlohmann::json(v.path()) : nlohmann::json();
    }
    static std::string TypeName() { return "text"; }
};

// An audio clip by resource path ("Audio/tap"), or null.
template <>
struct FieldCodec<const AudioClip*> {
    static void Read(const nlohmann::json& j, const AudioClip*& out, FieldReader& r,
                     const std::string& path);
    static nlohmann::json Write(const AudioClip* clip) {
        return clip ? nlohmann::json(clip->path()) : nlohmann::json();
    }
    static std::string TypeName() { return "audio clip"; }
};

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires(E e) {
    EnumNames(e);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const std::vector<EnumName>* Names() {
        if constexpr (HasEnumNames<E>) {
            static const std::vector<EnumName> names = EnumNames(E{});
            return &names;
        } else {
            return nullptr;
        }
    }
    static void Read(const nlohmann::json& j, E& out, FieldReader& r, const std::string& path) {
        const auto* names = Names();
        if (j.is_string() && names) {
            const std::string s = j.get<std::string>();
            for (const auto& n : *names) {
                if (n.name == s) {
                    out = static_cast<E>(n.value);
                    return;
                }
            }
            std::string all;
            for (const auto& n : *names)
                all += (all.empty() ? "" : ", ") + std::string(n.name);
            return r.Error(path, "unknown " + TypeName() + " \"" + s + "\" (one of " + all + ")");
        }
        const auto number = JsonNumber<int>(j);
        if (!j.is_number_integer() || !number) {
            return r.Error(path,
                           std::string(names ? "expected name or integer" : "expected integer") +
                               ", got " + JsonKind(j));
        }
        const int64_t v = *number;
        if (names) {
            bool known = false;
            for (const auto& n : *names)
                known = known || n.value == v;
            if (!known)
                return r.Error(path, "no " + TypeName() + " has value " + std::to_string(v));
        }
        out = static_cast<E>(v);
    }
    static nlohmann::json Write(E v) {
        if (const auto* names = Names()) {
            for (const auto& n : *names) {
                if (n.value == static_cast<int>(v)) return std::string(n.name);
            }
        }
        return static_cast<int64_t>(v);
    }
    static std::string TypeName() { return TypeNameOf(typeid(E)); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, FieldReader& r,
                     const std::string& path) {
        if (!j.is_array()) return r.Error(path, "expected array, got " + JsonKind(j));
        // Sized once and read in place: queued references point into the elements.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string itemPath = path + "[" + std::to_string(i) + "]";
            if constexpr (std::is_same_v<T, bool>) {
                bool v = false;
                FieldCodec<bool>::Read(j[i], v, r, itemPath);
                out[i] = v;
            } else {
                FieldCodec<T>::Read(j[i], out[i], r, itemPath);
            }
        }
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& item : v)
            a.push_back(FieldCodec<T>::Write(item));
        return a;
    }
    static std::string TypeName() { return "list<" + FieldCodec<T>::TypeName() + ">"; }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static void Read(const nlohmann::json& j, std::array<T, N>& out, FieldReader& r,
                     const std::string& path) {
        if (!j.is_array()) return r.Error(path, "expected array, got " + JsonKind(j));
        if (j.size() > N) {
            return r.Error(path, "expected at most " + std::to_string(N) + " items, got " +
                                     std::to_string(j.size()));
        }
        for (std::size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::Read(j[i], out[i], r, path + "[" + std::to_string(i) + "]");
    }
    static nlohmann::json Write(const std::array<T, N>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& item : v)
            a.push_back(FieldCodec<T>::Write(item));
        return a;
    }
    static std::string TypeName() {
        return "array<" + FieldCodec<T>::TypeName() + ", " + std::to_string(N) + ">";
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& j, T& out, FieldReader& r, const std::string& path) {
        if (!j.is_object()) return r.Error(path, "expected object, got " + JsonKind(j));
        ReadFields(FieldsOf<T>(), &out, j, r, path + ".");
    }
    static nlohmann::json Write(const T& v) { return WriteFields(FieldsOf<T>(), &v); }
    static std::string TypeName() { return TypeNameOf(typeid(T)); }
};

template <class C>
struct FieldCodec<Handle<C>> {
    static void Read(const nlohmann::json& j, Handle<C>& out, FieldReader& r,
                     const std::string& path) {
        out.Reset();
        if (j.is_null()) return;
        if (!j.is_string()) return r.Error(path, "expected child path, got " + JsonKind(j));
        const std::string childPath = j.get<std::string>();
        if (childPath.empty()) return;
        Handle<C>* target = &out;
        r.Reference(path, childPath, [target](GameObject& object, std::string& why) {
            if constexpr (std::is_same_v<C, GameObject>) {
                *target = &object;
                return true;
            } else {
                C* found = object.GetComponent<C>();
                if (!found) {
                    why = "it has no " + TypeNameOf(typeid(C));
                    return false;
                }
                *target = Handle<C>(found);
                return true;
            }
        });
    }
    static nlohmann::json Write(const Handle<C>& h) {
        const C* p = h.Get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<C, GameObject>) {
            return ObjectPath(*p);
        } else {
            const auto* component = dynamic_cast<const Component*>(p);
            return component ? nlohmann::json(ObjectPath(component->gameObject()))
                             : nlohmann::json(true);
        }
    }
    static std::string TypeName() {
        if constexpr (std::is_same_v<C, GameObject>) {
            return "object";
        } else {
            return "component " + TypeNameOf(typeid(C));
        }
    }
};

// ---- plain data records ----------------------------------------------------------------------

// Reads a data record (no object tree: no child-path references) from JSON, member by field
// name. Answers one line per problem ("Json/Data.json: rewards[2].amount: expected integer, got
// string"); bad members keep their defaults.
std::vector<std::string> ReadRecordFields(const FieldList& fields, void* owner,
                                          const nlohmann::json& j, std::string_view file);

template <class T>
std::vector<std::string> ReadRecord(const nlohmann::json& j, T& out, std::string_view file) {
    return ReadRecordFields(FieldsOf<T>(), &out, j, file);
}

template <class T>
nlohmann::json WriteRecord(const T& value) {
    return WriteFields(FieldsOf<T>(), &value);
}

}  // namespace Engine
