#pragma once

// Handler methods: the public methods of a component that content may bind a widget to (a
// button's "onClick"), declared once per class much as its fields are:
//
//   class UIConfirm : public UIBase<UIConfirm> {
//   public:
//       void OnClickYes();
//       void OnClickBuy(int price);
//       static void Handlers(Engine::HandlerTable<UIConfirm>& h) {
//           h.Base<UIBase<UIConfirm>>()          // the base class's own Handlers()
//               .Method("OnClickYes", &UIConfirm::OnClickYes)
//               .Method("OnClickBuy", &UIConfirm::OnClickBuy);
//       }
//   };
//
// A method takes nothing, an int or a string; the binding supplies the argument. A class
// without its own Handlers() inherits its base's. ComponentRegistry::Register picks the table up.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;

// The argument a binding passes to its method: none, an integer or a string.
struct BoundArgument {
    enum class Kind : uint8_t { None, Int, String };
    Kind kind = Kind::None;
    int intValue = 0;
    std::string stringValue;

    // "" for none, the decimal number, or the string itself.
    std::string ToString() const;
    bool operator==(const BoundArgument&) const = default;
};

// "nothing", "an int", "a string": for messages.
std::string_view ArgumentKindName(BoundArgument::Kind kind);

struct HandlerInfo {
    std::string name;
    BoundArgument::Kind argument = BoundArgument::Kind::None;  // what the method takes
    // Calls the method on `component`, which must be of the declaring type (or derived).
    std::function<void(Component& component, const BoundArgument& argument)> call;
};
using HandlerList = std::vector<HandlerInfo>;

template <class T>
class HandlerTable {
public:
    explicit HandlerTable(HandlerList& out) : _out(out) {}

    template <class C>
    HandlerTable& Method(std::string name, void (C::*method)()) {
        return Add<C>(std::move(name), BoundArgument::Kind::None,
                      [method](C& c, const BoundArgument&) { (c.*method)(); });
    }
    template <class C>
    HandlerTable& Method(std::string name, void (C::*method)(int)) {
        return Add<C>(std::move(name), BoundArgument::Kind::Int,
                      [method](C& c, const BoundArgument& a) { (c.*method)(a.intValue); });
    }
    template <class C>
    HandlerTable& Method(std::string name, void (C::*method)(const std::string&)) {
        return Add<C>(std::move(name), BoundArgument::Kind::String,
                      [method](C& c, const BoundArgument& a) { (c.*method)(a.stringValue); });
    }
    template <class C>
    HandlerTable& Method(std::string name, void (C::*method)(std::string)) {
        return Add<C>(std::move(name), BoundArgument::Kind::String,
                      [method](C& c, const BoundArgument& a) { (c.*method)(a.stringValue); });
    }

    // The handlers declared by base class B's own Handlers().
    template <class B>
    HandlerTable& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        HandlerList inner;
        HandlerTable<B> table(inner);
        B::Handlers(table);
        for (auto& h : inner)
            Push(std::move(h));
        return *this;
    }

private:
    template <class C, class Fn>
    HandlerTable& Add(std::string name, BoundArgument::Kind kind, Fn fn) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to this type or a base");
        HandlerInfo info;
        info.name = std::move(name);
        info.argument = kind;
        // Bindings check the component's type when they bind; the cast here is the same check
        // again, so a wrong call is dropped rather than undefined.
        info.call = [fn](Component& component, const BoundArgument& argument) {
            if (auto* c = dynamic_cast<C*>(&component)) fn(*c, argument);
        };
        Push(std::move(info));
        return *this;
    }
    void Push(HandlerInfo info) {
        for (const auto& h : _out) {
            if (h.name == info.name) throw std::logic_error("handler declared twice: " + info.name);
        }
        _out.push_back(std::move(info));
    }
    HandlerList& _out;
};

namespace Detail {
template <class F>
struct HandlersOwnerOf {};
template <class B>
struct HandlersOwnerOf<void (*)(HandlerTable<B>&)> {
    using type = B;
};
}  // namespace Detail

// The handler list of T: its own Handlers(HandlerTable<T>&), else the one it inherits, else none.
template <class T>
HandlerList BuildHandlerList() {
    HandlerList list;
    HandlerTable<T> table(list);
    if constexpr (requires(HandlerTable<T> & t) { T::Handlers(t); }) {
        T::Handlers(table);
    } else if constexpr (requires {
                             typename Detail::HandlersOwnerOf<decltype(&T::Handlers)>::type;
                         }) {
        table.template Base<typename Detail::HandlersOwnerOf<decltype(&T::Handlers)>::type>();
    }
    return list;
}

}  // namespace Engine
