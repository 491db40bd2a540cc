#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ColorTarget.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class DataErrors;
class GameObject;

enum class AnimProperty : uint8_t { Position, Rotation, Scale, Color, Sprite };

// Keyframes of one property of one object below the animated root. Vector properties may key a
// subset of their components ("position.y" keys component 1 only), so the others stay free for
// code to set.
struct AnimationCurve {
    std::string path;  // child path below the animated object, '/'-separated; "" is the object
    AnimProperty property = AnimProperty::Position;
    uint8_t first = 0;          // first keyed component (position/scale: x y z; colour: r g b a)
    uint8_t count = 1;          // keyed components per key (0 for sprite keys)
    std::vector<float> times;   // ascending
    std::vector<float> values;  // `count` floats per key
    std::vector<std::string> sprites;  // one per key for sprite curves (stepped)

    // Linear between keys, the first key's value before it and the last key's after it.
    void Sample(float t, float* out) const;
    // The key in force at t for stepped keys (the first key before it).
    std::size_t StepIndex(float t) const;
};

// A keyframed clip on local position, rotation, scale, colour/alpha and sprite.
//
// JSON: {"length": 1, "loop": true, "curves": [
//          {"path": "", "property": "position.y", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 2}]},
//          {"path": "Wing", "property": "color", "keys": [{"t": 0, "v": "#FF8080"}]},
//          {"property": "sprite", "keys": [{"t": 0, "v": "Sprites/Boss/eye_open"}]}]}
// Properties: position, position.x|y|z, rotation (degrees), scale, scale.x|y|z, color ([r,g,b],
// [r,g,b,a] or "#RRGGBB[AA]"), alpha, sprite. "length" defaults to the last key's time.
struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;

    // Clip time after `elapsed` seconds of play: wrapped when looping, held at the end otherwise.
    float LocalTime(double elapsed) const { return LocalTime(elapsed, loop); }
    float LocalTime(double elapsed, bool looping) const;
    // The root's keyed position after `elapsed` seconds, unrolled across loops so that a looping
    // walk keeps going; components the clip does not key read 0.
    Vec3 RootPositionAt(double elapsed) const;
    bool HasRootPosition() const;

    static AnimationClip FromJson(const nlohmann::json& j, std::string name, std::string_view where,
                                  DataErrors& errors);
};

// One clip's curves resolved against the objects under one animated root.
class ClipBinding {
public:
    // Resolves every curve; a missing child or a look curve on an object without a colour target
    // is a warning naming both, and that curve is skipped.
    void Bind(const AnimationClip& clip, GameObject& root, std::string_view owner);
    // Writes the clip's values at clip time t. With skipRootPosition the root's position keys
    // are left alone (root motion moves the object instead).
    void Apply(float t, bool skipRootPosition) const;

private:
    struct Target {
        const AnimationCurve* curve;
        Handle<GameObject> object;
        Handle<ColorTarget> look;
        bool isRoot;
    };
    std::vector<Target> _targets;
};

// Finds a descendant by a '/'-separated path of child names ("" is `root`).
GameObject* FindByPath(GameObject& root, std::string_view path);

}  // namespace Engine
