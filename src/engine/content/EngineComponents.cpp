/*
 * Makes the engine's camera, physics, path and audio components available to content by name, then
 * calls the functions that do the same for drawing, animation and UI. Registration stores only a
 * function that declares the fields; the registry runs it when a type's table is first needed.
 * From then on a JSON value passes through the field's codec and into the component's setter or
 * member, and a dump takes the opposite way through the getter.
 */
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Display.h"
#include "engine/tween/BezierPath.h"

namespace Engine {

namespace {
// The collider fields every shape shares; setters check what they are given, and a refused
// value is a content problem.
template <class C>
void ColliderFields(FieldTable<C>& f) {
    // The word "template" before Property is required because f's type depends on C. The layer and
    // offset lambdas return the setter's answer, which is how a refusal reaches Property; the
    // isTrigger one returns nothing, so it cannot refuse.
    f.template Property<bool>(
         "isTrigger", [](const C& c) { return c.isTrigger(); },
         [](C& c, bool v) { c.SetIsTrigger(v); })
        .template Property<int>(
            "layer", [](const C& c) { return c.layer(); },
            [](C& c, int v) { return c.SetLayer(v); })
        .template Property<Vec2>(
            "offset", [](const C& c) { return c.offset(); },
            [](C& c, Vec2 v) { return c.SetOffset(v); });
}
}  // namespace

// One entry per engine component that content may name.
void RegisterEngineComponents() {
    // A public member, so the number goes straight into it with no setter to refuse it.
    ComponentRegistry::Register<Camera>("Camera", [](FieldTable<Camera>& f) {
        f.Field("orthographicSize", &Camera::orthographicSize);
    });
    ComponentRegistry::Register<CircleCollider>(
        "CircleCollider", [](FieldTable<CircleCollider>& f) {
            ColliderFields(f);
            f.Property<float>(
                "radius", [](const CircleCollider& c) { return c.radius(); },
                [](CircleCollider& c, float v) { return c.SetRadius(v); });
        });
    ComponentRegistry::Register<BoxCollider>("BoxCollider", [](FieldTable<BoxCollider>& f) {
        ColliderFields(f);
        f.Property<Vec2>(
            "size", [](const BoxCollider& c) { return c.size(); },
            [](BoxCollider& c, Vec2 v) { return c.SetSize(v); });
    });
    ComponentRegistry::Register<PolygonCollider>(
        "PolygonCollider", [](FieldTable<PolygonCollider>& f) {
            ColliderFields(f);
            // The getter copies the points into a vector because that is the type the codec
            // handles. The setter gets the whole list in one call: with [[0, 0], [1, "a"], [2, 0]]
            // the second item fails, SetPoints is not called and the collider keeps its earlier
            // points.
            f.Property<std::vector<Vec2>>(
                "points",
                [](const PolygonCollider& c) {
                    return std::vector<Vec2>(c.points().begin(), c.points().end());
                },
                [](PolygonCollider& c, std::vector<Vec2> v) { return c.SetPoints(v); });
        });
    // An empty table still lets content name the type, but a field written on it is reported as
    // unknown.
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D", [](FieldTable<Rigidbody2D>&) {});
    ComponentRegistry::Register<BezierPath>("BezierPath", [](FieldTable<BezierPath>& f) {
        // Members are applied one at a time, and nlohmann::json iterates keys in sorted order, so
        // "closedLoop" is set before "points". Passing the current flag on to SetPoints carries
        // that value through.
        f.Property<std::vector<Vec3>>(
             "points", [](const BezierPath& p) { return p.LocalPoints(); },
             [](BezierPath& p, std::vector<Vec3> v) { p.SetPoints(std::move(v), p.ClosedLoop()); })
            .Property<bool>(
                "closedLoop", [](const BezierPath& p) { return p.ClosedLoop(); },
                [](BezierPath& p, bool v) { p.SetClosedLoop(v); });
    });
    // A null or empty path reads as a null clip and is passed to SetClip, while a path that fails
    // to read leaves the current clip in place.
    ComponentRegistry::Register<AudioSource>("AudioSource", [](FieldTable<AudioSource>& f) {
        // A clip by path: a missing one is a content problem naming this field.
        f.Property<const AudioClip*>(
             "clip", [](const AudioSource& a) { return a.clip(); },
             [](AudioSource& a, const AudioClip* clip) { a.SetClip(clip); })
            .Property<bool>(
                "loop", [](const AudioSource& a) { return a.loop(); },
                [](AudioSource& a, bool v) { a.SetLoop(v); })
            .Property<float>(
                "volume", [](const AudioSource& a) { return a.volume(); },
                [](AudioSource& a, float v) { a.SetVolume(v); })
            .Property<bool>(
                "mute", [](const AudioSource& a) { return a.mute(); },
                [](AudioSource& a, bool v) { a.SetMute(v); })
            .Property<bool>(
                "playOnAwake", [](const AudioSource& a) { return a.playOnAwake(); },
                [](AudioSource& a, bool v) { a.SetPlayOnAwake(v); });
    });
    RegisterRenderComponents();
    RegisterAnimationComponents();
    RegisterUIComponents();
}

}  // namespace Engine
