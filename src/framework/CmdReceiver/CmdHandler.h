#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace Halvorin::Extension::CmdReceiver {

// A command handler that can be compared, so that it can be removed again: a free function, or
// a member function bound to an object. Two handlers are equal when they are the same function
// bound to the same object.
class CmdHandler {
public:
    using Function = void (*)(const std::string& data);

    CmdHandler(Function function)  // NOLINT: implicit, like passing a function to a callback
        : CmdHandler(static_cast<const void*>(nullptr), function,
                     [function](const std::string& data) { function(data); }) {}

    template <class C, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, const std::string&>
    CmdHandler(C* object, M method)
        : CmdHandler(static_cast<const void*>(object), method,
                     [object, method](const std::string& data) { (object->*method)(data); }) {}

    void operator()(const std::string& data) const { _call(data); }

    bool operator==(const CmdHandler& other) const {
        return _target == other._target && _methodType == other._methodType &&
               _sameMethod(_method.get(), other._method.get());
    }

private:
    template <class M>
    CmdHandler(const void* target, M method, std::function<void(const std::string&)> call)
        : _call(std::move(call)),
          _target(target),
          _methodType(typeid(M)),
          _method(std::make_shared<const M>(method)),
          _sameMethod([](const void* a, const void* b) {
              return *static_cast<const M*>(a) == *static_cast<const M*>(b);
          }) {}

    std::function<void(const std::string&)> _call;
    const void* _target;
    std::type_index _methodType;
    std::shared_ptr<const void> _method;
    bool (*_sameMethod)(const void*, const void*);
};

}  // namespace Halvorin::Extension::CmdReceiver
