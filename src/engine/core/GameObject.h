#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

// Position, rotation about z (degrees, counter-clockwise) and scale, relative to the parent.
// World values are composed through the parent chain on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    GameObject& gameObject() const { return *_owner; }
    Transform* parent() const;

    Vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; }
    float localRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) { _localRotation = degrees; }
    Vec3 localScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; }

    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;

    // Unit axes in world space.
    Vec3 up() const;
    Vec3 right() const;
    // Points the up axis along v (world space); a zero vector leaves the rotation as it is.
    void SetUp(Vec2 v);

    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

private:
    GameObject* _owner;
    Vec3 _localPosition;
    float _localRotation = 0;
    Vec3 _localScale = Vec3::One();
};

// Told when an object's own active flag changes and when the object goes away, so that an
// owner of many objects (a pool) can keep track of them without walking them all.
class ActiveSelfObserver {
public:
    virtual void OnActiveSelfChanged(GameObject& object, bool active) = 0;
    virtual void OnObservedDestroyed(GameObject& object) = 0;

protected:
    ~ActiveSelfObserver() = default;
};

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const;
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const;
    int tagId() const { return _tagId; }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    World& world() const { return *_world; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // One observer per object (null: none); `token` is the observer's own, handed back by
    // observerToken(). The observer is told of changes only, never of the current state.
    void SetActiveSelfObserver(ActiveSelfObserver* observer, int32_t token = 0) {
        _observer = observer;
        _observerToken = token;
    }
    ActiveSelfObserver* activeSelfObserver() const { return _observer; }
    int32_t observerToken() const { return _observerToken; }

    // True from Destroy() until the object is actually gone at the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }
    bool IsPersistent() const;

    // Hierarchy.
    GameObject* parent() const { return _parent; }
    std::size_t childCount() const { return _children.size(); }
    GameObject* Child(std::size_t index) const {
        return index < _children.size() ? _children[index] : nullptr;
    }
    GameObject* FindChild(std::string_view name) const;  // direct children only
    std::size_t SiblingIndex() const;
    // Moves the object under `parent` (null: to the root). With worldPositionStays the object
    // keeps its world position, rotation and scale.
    void SetParent(GameObject* parent, bool worldPositionStays = true);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component), TickMaskOf<T>());
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component, uint8_t tickMask);

    // By type or by interface: the first match in component order.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = ComponentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        }
    }
    // This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : _children) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents<T>(out);
        for (auto* child : _children)
            child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent) {
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    std::size_t componentCount() const { return _components.size(); }
    Component* ComponentAt(std::size_t i) const {
        return i < _components.size() ? _components[i].get() : nullptr;
    }

    // Calls fn(component) on every active and enabled component (contacts, app events).
    template <class Fn>
    void ForEachActiveComponent(Fn&& fn) {
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c && c->_enabled && _activeInHierarchy) fn(*c);
        }
    }

private:
    friend class World;
    friend class Component;
    GameObject(World& world, std::string name);

    void UpdateHierarchyActive(bool parentActive);
    void WakeAndEnable();
    void WakeAndEnable(Component* c);
    void DisableAll();

    World* _world;
    std::string _name;
    int _tagId = 0;
    Transform _transform{*this};
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _realized = false;  // false while a template is being built
    bool _destroyRequested = false;
    bool _persistent = false;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::size_t _worldIndex = 0;
    ActiveSelfObserver* _observer = nullptr;
    int32_t _observerToken = 0;
};

inline Transform& Component::transform() const {
    return _gameObject->transform();
}
inline World& Component::world() const {
    return _gameObject->world();
}
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace Engine
