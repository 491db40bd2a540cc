/*
 * Holds the process-wide table of component types, looked up by name or by C++ type, and uses it
 * to find components and dump their fields. Add stores each description once; its field and
 * handler lists are built when first asked for and then kept. DumpFields goes from a live
 * component to its registered type, then writes the fields that type describes.
 */
#include "engine/content/ComponentRegistry.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace Engine {

namespace {
// The name map owns the descriptions and the type map points into them. Entries are not removed,
// so pointers handed out by Find stay good while the registry exists.
struct RegistryState {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};
RegistryState& State() {
    // Built on first call, so Add also works from static initialisers, whatever their order.
    static RegistryState state;
    return state;
}
}  // namespace

const FieldList& ComponentType::fields() const {
    // Without a builder an empty list is stored, so the check is not repeated; FindField returns
    // pointers into this stored list.
    if (!_fields) _fields = buildFields ? buildFields() : FieldList();
    return *_fields;
}

const HandlerList& ComponentType::handlers() const {
    if (!_handlers) _handlers = buildHandlers ? buildHandlers() : HandlerList();
    return *_handlers;
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const auto& f : fields()) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const HandlerInfo* ComponentType::FindHandler(std::string_view handlerName) const {
    for (const auto& h : handlers()) {
        if (h.name == handlerName) return &h;
    }
    return nullptr;
}

Component* ComponentType::FindOn(const GameObject& object) const {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        // The first match in component order wins, and empty slots are skipped.
        if (c && is(c)) return c;
    }
    return nullptr;
}

std::string BoundArgument::ToString() const {
    switch (kind) {
        case Kind::Int:
            return std::to_string(intValue);
        case Kind::String:
            return stringValue;
        case Kind::None:
            break;
    }
    return {};
}

std::string_view ArgumentKindName(BoundArgument::Kind kind) {
    switch (kind) {
        case BoundArgument::Kind::Int:
            return "an int";
        case BoundArgument::Kind::String:
            return "a string";
        case BoundArgument::Kind::None:
            break;
    }
    return "nothing";
}

void ComponentRegistry::Add(ComponentType type) {
    auto& s = State();
    auto it = s.byName.find(type.name);
    if (it != s.byName.end()) {
        // Registering the same type again under its name does nothing, and the first description
        // stays; a different type under that name throws.
        if (it->second->type == type.type) return;
        throw std::logic_error("component name \"" + type.name + "\" is already registered for " +
                               it->second->type.name());
    }
    auto owned = std::make_unique<ComponentType>(std::move(type));
    // Taken before ownership moves into the name map; the heap object itself stays put. A type
    // added under a second name still maps to its first here, as emplace does not overwrite.
    s.byType.emplace(owned->type, owned.get());
    s.byName.emplace(owned->name, std::move(owned));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& s = State();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) {
    auto& s = State();
    auto it = s.byType.find(std::type_index(type));
    return it == s.byType.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Of(const Component& component) {
    // Through a reference, typeid gives the object's most derived class, so a subclass must be
    // registered itself to be found.
    return Find(typeid(component));
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> all;
    // The map is ordered, so the result is sorted by name, whatever the order of registration.
    for (const auto& [name, type] : State().byName)
        all.push_back(type.get());
    return all;
}

nlohmann::json DumpFields(const Component& component) {
    const ComponentType* type = ComponentRegistry::Of(component);
    if (!type) return {{"type", TypeNameOf(typeid(component))}};
    nlohmann::json out = WriteFields(type->fields(), type->selfConst(&component));
    // Set after the fields, so a field called "type" would be overwritten by the component's name.
    out["type"] = type->name;
    return out;
}

}  // namespace Engine
