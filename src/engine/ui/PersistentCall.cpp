/*
 * Reads handler calls from JSON, checks them, binds them to a live component and runs them. Read
 * first checks the shape of the object, then finds the component type and its handler in the
 * registry, and last registers a reference whose callback fills in _bound and _handler. Until that
 * callback has succeeded, Invoke does nothing. Write turns a call back into the same JSON members.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace Engine {

void PersistentCall::Invoke() const {
    // The handle gives null once the component is gone, so a call that outlives its target is
    // skipped.
    Component* c = _bound.Get();
    if (c && _handler) _handler->call(*c, argument);
}

namespace {

// On failure reports the error under the member's own path and leaves `out` as it was.
bool ReadString(const nlohmann::json& j, const char* member, std::string& out, FieldReader& r,
                const std::string& path) {
    auto it = j.find(member);
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
        r.Error(path + "." + member, "expected a non-empty string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Joins the handler names with commas for the error message, or gives "none" for a type without
// handlers.
std::string HandlerNames(const ComponentType& type) {
    std::string all;
    for (const auto& h : type.handlers())
        all += (all.empty() ? "" : ", ") + h.name;
    return all.empty() ? "none" : all;
}

}  // namespace

void FieldCodec<PersistentCall>::Read(const nlohmann::json& j, PersistentCall& out, FieldReader& r,
                                      const std::string& path) {
    // Starting from a fresh call drops any earlier binding, so a failed read leaves the call
    // unbound.
    out = PersistentCall{};
    if (!j.is_object()) return r.Error(path, "expected object, got " + JsonKind(j));
    // Unknown members are errors, so a misspelled "args" is reported instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key != "target" && key != "component" && key != "method" && key != "arg")
            return r.Error(path + "." + key, "unknown member of a handler call");
    }
    if (!ReadString(j, "target", out.target, r, path) ||
        !ReadString(j, "component", out.component, r, path) ||
        !ReadString(j, "method", out.method, r, path))
        return;
    if (auto arg = j.find("arg"); arg != j.end()) {
        // A number such as 1.5 is not an integer to the JSON library and ends in the error branch,
        // as do booleans and null.
        if (arg->is_number_integer()) {
            FieldCodec<int>::Read(*arg, out.argument.intValue, r, path + ".arg");
            out.argument.kind = BoundArgument::Kind::Int;
        } else if (arg->is_string()) {
            out.argument.stringValue = arg->get<std::string>();
            out.argument.kind = BoundArgument::Kind::String;
        } else {
            return r.Error(path + ".arg", "expected an integer or a string, got " + JsonKind(*arg));
        }
    }
    const ComponentType* type = ComponentRegistry::Find(out.component);
    if (!type) return r.Error(path + ".component", "unknown component \"" + out.component + "\"");
    const HandlerInfo* handler = type->FindHandler(out.method);
    if (!handler) {
        return r.Error(path + ".method", out.component + " has no handler \"" + out.method +
                                             "\" (its handlers: " + HandlerNames(*type) + ")");
    }
    // Without "arg" the argument keeps its default kind, so this one comparison covers a missing
    // argument, an unwanted one and one of the wrong type.
    if (handler->argument != out.argument.kind) {
        return r.Error(
            path, out.HandlerName() + " takes " + std::string(ArgumentKindName(handler->argument)) +
                      ", the call gives " + std::string(ArgumentKindName(out.argument.kind)));
    }
    // The callback writes through this pointer, so `out` must still be at the same address
    // whenever the reference is resolved.
    PersistentCall* call = &out;
    r.Reference(path + ".target", out.target,
                [call, type, handler](GameObject& object, std::string& why) {
                    Component* c = type->FindOn(object);
                    if (!c) {
                        why = "it has no " + type->name;
                        return false;
                    }
                    // Set together, so a call has either both its component and its handler or
                    // neither.
                    call->_bound = c;
                    call->_handler = handler;
                    return true;
                });
}

nlohmann::json FieldCodec<PersistentCall>::Write(const PersistentCall& call) {
    nlohmann::json j = {
        {"target", call.target}, {"component", call.component}, {"method", call.method}};
    // A bound call writes the path of the object it is bound to now; an unbound one keeps the
    // authored text.
    if (const Component* c = call.boundComponent()) j["target"] = ObjectPath(c->gameObject());
    // Other kinds write no "arg", which Read takes as a call without an argument.
    if (call.argument.kind == BoundArgument::Kind::Int) j["arg"] = call.argument.intValue;
    if (call.argument.kind == BoundArgument::Kind::String) j["arg"] = call.argument.stringValue;
    return j;
}

}  // namespace Engine
