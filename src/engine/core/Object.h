#pragma once

#include <cstdint>
#include <type_traits>

namespace Engine {

// Identifies a live engine object; stale once the object is gone (the generation moves on).
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

// Base of game objects and components: registered in a process-wide slot table so that weak
// handles can tell, in O(1), whether what they point at still exists.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    static bool IsAlive(ObjectId id);
    static Object* Resolve(ObjectId id);
    static std::size_t LiveCount();

private:
    ObjectId _id;
};

// A weak reference to an engine object, or to an interface implemented by a component: reads as
// none (null) once the object is destroyed, so "does it still exist" is one test.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(U* object) {  // NOLINT: handles are made from pointers everywhere
        if constexpr (std::is_base_of_v<Object, U>) {
            if (object) {
                _id = object->Id();
                _ptr = object;
            }
        } else {
            Bind(object);
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}  // NOLINT

    // For interfaces: binds to `ptr`, alive as long as `owner` is.
    static Handle Of(const Object* owner, T* ptr) {
        Handle h;
        if (owner && ptr) {
            h._id = owner->Id();
            h._ptr = ptr;
        }
        return h;
    }

    T* Get() const { return Object::IsAlive(_id) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Handle(); }

private:
    template <class U>
    void Bind(U* object) {
        // An interface pointer: find the engine object that implements it.
        if (auto* owner = dynamic_cast<Object*>(object)) {
            _id = owner->Id();
            _ptr = object;
        }
    }
    ObjectId _id;
    T* _ptr = nullptr;
};

}  // namespace Engine
