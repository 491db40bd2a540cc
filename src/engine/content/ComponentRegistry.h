#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Handlers.h"
#include "engine/core/GameObject.h"

namespace Engine {

// A component type that templates and scenes can name: its JSON "type", how to add one to an
// object, its authored fields (see Fields.h) and the handler methods widgets may be bound to
// (see Handlers.h).
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // The tables, built at their first use: a run meets a few dozen of the registered types,
    // and building every table at start-up cost more than the rest of the boot's registration.
    const FieldList& fields() const;
    const HandlerList& handlers() const;
    std::function<FieldList()> buildFields;
    HandlerList (*buildHandlers)() = nullptr;
    Component* (*add)(GameObject& object) = nullptr;
    // Whether the component is of this type or derives from it.
    bool (*is)(const Component* component) = nullptr;
    // The component as the registered type, which is what the field table's `owner` means.
    void* (*self)(Component* component) = nullptr;
    const void* (*selfConst)(const Component* component) = nullptr;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const HandlerInfo* FindHandler(std::string_view handlerName) const;
    // The first component on the object that is of this type (or derives from it), or null.
    Component* FindOn(const GameObject& object) const;

private:
    mutable std::optional<FieldList> _fields;
    mutable std::optional<HandlerList> _handlers;
};

// Every component type known by name. Registration is explicit, by functions that main() and
// the test programs call (RegisterEngineComponents, and the game's own): a static registrar in
// a static library is dropped by the linker whenever nothing else in its file is referenced,
// which is exactly the case for components that only content names.
class ComponentRegistry {
public:
    // The name is the class name as content writes it ("CircleCollider"). Registering the same
    // type under the same name again is harmless; another type under a taken name throws.
    template <class T>
    static void Register(std::string name) {
        ComponentType type = Make<T>(std::move(name));
        type.buildFields = &BuildFieldList<T>;
        type.buildHandlers = &BuildHandlerList<T>;
        Add(std::move(type));
    }
    // For a class that does not declare its own Fields() (one from another library).
    template <class T>
    static void Register(std::string name, void (*declare)(FieldTable<T>&)) {
        ComponentType type = Make<T>(std::move(name));
        type.buildFields = [declare] {
            FieldList list;
            FieldTable<T> table(list);
            declare(table);
            return list;
        };
        Add(std::move(type));
    }

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(const std::type_info& type);
    // The registered type of a component (its dynamic type), or null.
    static const ComponentType* Of(const Component& component);
    static std::vector<const ComponentType*> All();

private:
    template <class T>
    static ComponentType Make(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(std::is_default_constructible_v<T>, "templates build components by default");
        ComponentType type;
        type.name = std::move(name);
        type.type = typeid(T);
        type.add = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
        type.is = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        type.self = [](Component* c) -> void* { return static_cast<T*>(c); };
        type.selfConst = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
        return type;
    }
    static void Add(ComponentType type);
};

// {"type": "Gun", "_damage": 3, ...}: every declared field of a component with its current
// value (references as child paths from their tree's root). Unregistered types give just
// {"type": <C++ name>}.
nlohmann::json DumpFields(const Component& component);

// Registers the engine's own components (Camera, colliders, ...). Idempotent.
void RegisterEngineComponents();
// Parts of it: the drawing components, the animation components and the UI widgets.
void RegisterRenderComponents();
void RegisterAnimationComponents();
void RegisterUIComponents();

}  // namespace Engine
