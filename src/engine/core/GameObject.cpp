/*
 * Computes world transforms through the parent chain and drives component hooks as objects switch
 * on, switch off or move in the hierarchy. No world value is cached, so a change to a parent shows
 * in its descendants at the next read. SetActive and SetParent both end in UpdateHierarchyActive,
 * which derives the effective state and passes it down the tree. WakeAndEnable runs Awake once and
 * then OnEnable; DisableAll and SetEnabled undo the enabling. They share _awoken and
 * _enabledHooksRan, which keep the hooks paired even when a hook changes the state midway.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace Engine {

// ---- Transform -------------------------------------------------------------------------------

Transform* Transform::parent() const {
    return _owner->parent() ? &_owner->parent()->transform() : nullptr;
}

// Scale, then rotation, then translation, and the parent does the same with the result. With
// position (10, 0), rotation 90 and scale 2, the point (1, 0) becomes (2, 0), then (0, 2), then
// (10, 2).
Vec3 Transform::TransformPoint(Vec3 p) const {
    const Vec3 scaled = Vec3::Scale(p, _localScale);
    const Vec2 r = Rotate(scaled.xy(), _localRotation);
    const Vec3 inParent{r.x + _localPosition.x, r.y + _localPosition.y,
                        scaled.z + _localPosition.z};
    const Transform* up = parent();
    return up ? up->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost ancestor first. An axis whose scale is
// practically zero cannot be undone and gives 0 instead of infinity.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* up = parent();
    const Vec3 inParent = up ? up->InverseTransformPoint(world) : world;
    const Vec3 d = inParent - _localPosition;
    const Vec2 r = Rotate(d.xy(), -_localRotation);
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : 0.0f; };
    return {safeDiv(r.x, _localScale.x), safeDiv(r.y, _localScale.y), safeDiv(d.z, _localScale.z)};
}

Vec3 Transform::position() const {
    const Transform* up = parent();
    return up ? up->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 worldPosition) {
    const Transform* up = parent();
    _localPosition = up ? up->InverseTransformPoint(worldPosition) : worldPosition;
}

// Angles simply add up and are not wrapped, so 200 under 200 reads as 400.
float Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() + _localRotation : _localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* up = parent();
    _localRotation = up ? worldDegrees - up->rotation() : worldDegrees;
}

// Multiplies axis by axis without regard to rotation, so a rotated object under an unevenly scaled
// parent gets only an approximation.
Vec3 Transform::lossyScale() const {
    const Transform* up = parent();
    return up ? Vec3::Scale(up->lossyScale(), _localScale) : _localScale;
}

Vec3 Transform::up() const {
    const Vec2 v = Rotate({0, 1}, rotation());
    return {v.x, v.y, 0};
}

Vec3 Transform::right() const {
    const Vec2 v = Rotate({1, 0}, rotation());
    return {v.x, v.y, 0};
}

void Transform::SetUp(Vec2 v) {
    if (v.SqrLength() < 1e-12f) return;
    // Up at angle a is (-sin a, cos a), hence the negated x: v = (1, 0) gives -90 degrees.
    SetRotation(std::atan2(-v.x, v.y) * kRad2Deg);
}

// ---- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

GameObject::~GameObject() {
    if (_observer) _observer->OnObservedDestroyed(*this);
}

const std::string& GameObject::tag() const {
    return World::TagName(_tagId);
}

void GameObject::SetTag(std::string_view tag) {
    _tagId = World::TagId(tag);
}

bool GameObject::CompareTag(std::string_view tag) const {
    return World::TagName(_tagId) == tag;
}

// Only the root's flag counts; one set on a child has no effect while it has a parent.
bool GameObject::IsPersistent() const {
    const GameObject* root = this;
    while (root->_parent)
        root = root->_parent;
    return root->_persistent;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

std::size_t GameObject::SiblingIndex() const {
    // Roots have no parent list, so their order comes from the world's list.
    const auto& list = _parent ? _parent->_children : _world->_roots;
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_observer) _observer->OnActiveSelfChanged(*this, active);
    // An unrealized object only records the flag; its hooks wait until it is realized.
    if (!_realized) return;
    UpdateHierarchyActive(!_parent || _parent->_activeInHierarchy);
}

void GameObject::UpdateHierarchyActive(bool parentActive) {
    const bool now = parentActive && _activeSelf && _realized;
    // An unchanged state ends the walk here, since the descendants depend on this object only
    // through that state.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (now) {
        WakeAndEnable();
        // A hook may have deactivated us again; the children then stay as they are.
        for (std::size_t i = 0; i < _children.size() && _activeInHierarchy; ++i) {
            _children[i]->UpdateHierarchyActive(true);
        }
    } else {
        DisableAll();
        // OnDisable may have switched the object on again, and that nested call has then already
        // dealt with the children. Indexing also survives a hook that adds children.
        for (std::size_t i = 0; i < _children.size() && !_activeInHierarchy; ++i) {
            _children[i]->UpdateHierarchyActive(false);
        }
    }
}

void GameObject::WakeAndEnable() {
    for (std::size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
        WakeAndEnable(_components[i].get());
    }
}

void GameObject::WakeAndEnable(Component* c) {
    if (!c->_awoken) {
        // Set before the call, so that an Awake which leads back here does not run twice.
        c->_awoken = true;
        c->Awake();
    }
    // Awake may have switched the object or the component off again.
    if (_activeInHierarchy && c->_enabled && !c->_enabledHooksRan) {
        // Flag and tick registration come before OnEnable, so a component that disables itself
        // inside the hook is unregistered and gets its OnDisable.
        c->_enabledHooksRan = true;
        _world->RegisterTicks(c);
        c->OnEnable();
    }
}

void GameObject::DisableAll() {
    for (std::size_t i = 0; i < _components.size() && !_activeInHierarchy; ++i) {
        Component* c = _components[i].get();
        // Routines stop even on a disabled component, because StartCoroutine asks only whether the
        // object is active.
        if (c->_routineCount) _world->_scheduler.StopAll(*c);
        if (c->_enabledHooksRan) {
            c->_enabledHooksRan = false;
            _world->UnregisterTicks(c);
            c->OnDisable();
        }
    }
}

// Takes ownership. The component is fully linked and listed before it wakes, so Awake can already
// reach its object and siblings. On an inactive object, waking waits for activation.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component, uint8_t tickMask) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_casts = &CastTable::Of(typeid(*c));
    c->_tickMask = tickMask;
    _components.push_back(std::move(component));
    if (_activeInHierarchy) WakeAndEnable(c);
    return c;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    for (const GameObject* p = newParent; p; p = p->_parent) {
        if (p == this) return;  // would make a cycle
    }
    // The world values must be read before relinking, as they are computed through the old parent.
    const Vec3 pos = _transform.position();
    const float rot = _transform.rotation();
    const Vec3 scale = _transform.lossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        _world->RemoveRoot(this);
    }
    _parent = newParent;
    if (_parent) {
        _parent->_children.push_back(this);
    } else {
        _world->AddRoot(this);
    }
    if (worldPositionStays) {
        _transform.SetPosition(pos);
        _transform.SetRotation(rot);
        const Vec3 parentScale = _parent ? _parent->transform().lossyScale() : Vec3::One();
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally; under a zero scale the
        // world value is taken over as it is.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        _transform.SetLocalScale({div(scale.x, parentScale.x), div(scale.y, parentScale.y),
                                  div(scale.z, parentScale.z)});
    }
    // The new parent may differ in active state, so hooks can run here, after the transform is
    // settled.
    if (_realized) UpdateHierarchyActive(!_parent || _parent->_activeInHierarchy);
}

// ---- Component -------------------------------------------------------------------------------

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // While the object is inactive only the flag changes; WakeAndEnable reads it on activation.
    if (!_gameObject || !_gameObject->_activeInHierarchy) return;
    if (enabled && !_enabledHooksRan) {
        _gameObject->WakeAndEnable(this);
    } else if (!enabled && _enabledHooksRan) {
        _enabledHooksRan = false;
        world().UnregisterTicks(this);
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->_activeInHierarchy;
}

// Needs an attached component, because world() goes through _gameObject; a constructor is too
// early.
void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    world().scheduler().Schedule(*this, name, world().time().time + delay, -1.0, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delay, float interval,
                                std::function<void()> fn) {
    world().scheduler().Schedule(*this, name, world().time().time + delay, interval, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
    // An empty name would make the same call as the overload that cancels everything.
    if (!name.empty()) world().scheduler().Cancel(*this, name);
}

void Component::CancelInvoke() {
    world().scheduler().Cancel(*this, {});
}

bool Component::IsInvoking(std::string_view name) const {
    return world().scheduler().IsScheduled(*this, name);
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!_gameObject->activeInHierarchy()) return 0;  // inactive objects run no sequences
    return world().scheduler().Start(*this, std::move(routine), world().time().time,
                                     world().time().frameCount);
}

void Component::StopCoroutine(RoutineId id) {
    world().scheduler().Stop(id);
}

void Component::StopAllCoroutines() {
    world().scheduler().StopAll(*this);
}

}  // namespace Engine
