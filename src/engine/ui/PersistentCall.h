#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/content/Handlers.h"
#include "engine/core/Object.h"

namespace Engine {

class Component;

// A handler call authored on a widget, as content writes it in a button's "onClick":
//   {"target": "Panel", "component": "UIConfirm", "method": "OnClickYes"}
//   {"target": ".", "component": "UIPlay", "method": "OnClickBuyBooster", "arg": "BoosterBom"}
// "target" is a child path in the same template or scene; the call goes to the first component
// of that registered type (or a subclass) on that object. "arg" (an integer or a string) is what
// the method takes, and is required exactly when it takes one. The component and the method are
// found once, when the tree is built; an unknown component or method, a wrong argument or a
// target without that component is a content problem.
struct PersistentCall {
    std::string target;
    std::string component;
    std::string method;
    BoundArgument argument;

    // "UIConfirm.OnClickYes".
    std::string HandlerName() const { return component + "." + method; }
    // The component the call is bound to, once bound; null while unbound or once it is gone.
    Component* boundComponent() const { return _bound.Get(); }
    void Invoke() const;

    Handle<Component> _bound;
    const HandlerInfo* _handler = nullptr;
};

template <>
struct FieldCodec<PersistentCall> {
    static void Read(const nlohmann::json& j, PersistentCall& out, FieldReader& r,
                     const std::string& path);
    static nlohmann::json Write(const PersistentCall& call);
    static std::string TypeName() { return "handler call"; }
};

}  // namespace Engine
