/*
 * Turns clip JSON into keyframe curves, evaluates them at a given time and writes the results onto
 * scene objects. FromJson hands each curve to ReadCurve, which looks the property up in
 * kProperties and passes its keys to ReadValue; a curve with a bad key is reported and left out
 * while the rest of the clip still loads. ClipBinding::Bind pairs curves with objects found by
 * path, and Apply samples those pairs. Bind has to run before Apply, and the clip must stay alive
 * and unmoved in between, because the binding points at its curves.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/ResourceNames.h"

namespace Engine {

using nlohmann::json;

// `out` needs room for `count` floats and is left untouched when the curve has no keys. Keys of 10
// at t = 0 and 20 at t = 2, sampled at 0.5, give f = 0.25 and so 12.5.
void AnimationCurve::Sample(float t, float* out) const {
    const std::size_t n = times.size();
    if (n == 0) return;
    const float* v = values.data();
    if (t <= times.front() || n == 1) {
        std::copy(v, v + count, out);
        return;
    }
    if (t >= times.back()) {
        std::copy(v + (n - 1) * count, v + n * count, out);
        return;
    }
    // The early returns leave t strictly between the first and last key times, so hi is at least 1
    // and below n. For key times 0, 1, 1, 2 sampled at 1, upper_bound lands past both equal keys
    // and the later one wins, which is how a curve can jump.
    const std::size_t hi = std::upper_bound(times.begin(), times.end(), t) - times.begin();
    const std::size_t lo = hi - 1;
    const float span = times[hi] - times[lo];
    const float f = span > 0 ? (t - times[lo]) / span : 1.0f;
    for (std::size_t c = 0; c < count; ++c)
        out[c] = Lerp(v[lo * count + c], v[hi * count + c], f);
}

// With key times 0, 0.5 and 1, t = 0.7 gives hi = 2 and answers key 1. The hi == 0 case keeps the
// unsigned subtraction from wrapping when t lies before the first key.
std::size_t AnimationCurve::StepIndex(float t) const {
    const std::size_t hi = std::upper_bound(times.begin(), times.end(), t) - times.begin();
    return hi == 0 ? 0 : hi - 1;
}

// For length 2 and elapsed 5, looping gives 1 and not looping gives 2. A looping clip at exactly
// its length is already back at 0. The arithmetic stays in double so that a long play time does
// not lose precision before it is wrapped.
float AnimationClip::LocalTime(double elapsed, bool looping) const {
    if (length <= 0 || elapsed <= 0) return 0;
    if (looping) return static_cast<float>(std::fmod(elapsed, static_cast<double>(length)));
    return static_cast<float>(std::min(elapsed, static_cast<double>(length)));
}

bool AnimationClip::HasRootPosition() const {
    for (const auto& c : curves) {
        if (c.path.empty() && c.property == AnimProperty::Position) return true;
    }
    return false;
}

Vec3 AnimationClip::RootPositionAt(double elapsed) const {
    float p[3] = {0, 0, 0};
    double cycles = 0;
    // With length 2 and position.x going from 0 to 3, elapsed 5 is two whole cycles plus t = 1, so
    // x = 1.5 + 2 * 3 = 7.5. At exactly 2 the wrap to t = 0 is made up by the first whole cycle,
    // so x reads 3 without a jump back.
    if (loop && length > 0 && elapsed > 0) cycles = std::floor(elapsed / length);
    const float t = LocalTime(elapsed);
    for (const auto& c : curves) {
        if (!c.path.empty() || c.property != AnimProperty::Position) continue;
        float now[3], start[3], end[3];
        c.Sample(t, now);
        // A cycle's travel is measured from time 0 to `length`, not from first key to last, so
        // keys beyond a shorter `length` add nothing to it.
        c.Sample(0, start);
        c.Sample(length, end);
        for (std::size_t i = 0; i < c.count; ++i) {
            p[c.first + i] = now[i] + static_cast<float>(cycles) * (end[i] - start[i]);
        }
    }
    return {p[0], p[1], p[2]};
}

namespace {

struct PropertyName {
    const char* name;
    AnimProperty property;
    uint8_t first;
    uint8_t count;  // 0: taken from the first key
};
// "alpha" is colour component 3 keyed alone, so it takes plain numbers where "color" takes a
// colour value.
constexpr PropertyName kProperties[] = {
    {"position", AnimProperty::Position, 0, 0},   {"position.x", AnimProperty::Position, 0, 1},
    {"position.y", AnimProperty::Position, 1, 1}, {"position.z", AnimProperty::Position, 2, 1},
    {"rotation", AnimProperty::Rotation, 0, 1},   {"scale", AnimProperty::Scale, 0, 0},
    {"scale.x", AnimProperty::Scale, 0, 1},       {"scale.y", AnimProperty::Scale, 1, 1},
    {"scale.z", AnimProperty::Scale, 2, 1},       {"color", AnimProperty::Color, 0, 0},
    {"alpha", AnimProperty::Color, 3, 1},         {"sprite", AnimProperty::Sprite, 0, 0},
};

// Reads one key value into the curve; returns false (and reports) when it does not fit.
bool ReadValue(const json& v, AnimationCurve& curve, bool firstKey, const std::string& where,
               DataErrors& errors) {
    if (curve.property == AnimProperty::Sprite) {
        if (!v.is_string()) {
            errors.Add(where, "expected a sprite path");
            return false;
        }
        // Kept when missing (it draws as the checker), but named here, not at its first frame.
        const std::string& sprite = v.get_ref<const std::string&>();
        if (!sprite.empty() && !SpriteFileExists(sprite))
            errors.Add(where, "sprite " + Engine::QuoteText(sprite) + " not found");
        curve.sprites.push_back(sprite);
        return true;
    }
    // "alpha" has count 1 and goes on to the single-number branch below. For "color", the first
    // key replaces the count with the number of components ReadColor reports, and later keys have
    // to match it because `values` has one fixed stride.
    if (curve.property == AnimProperty::Color && curve.count != 1) {
        Color c;
        int n = 0;
        if (!AnimJson::ReadColor(v, c, n) || (!firstKey && n != curve.count)) {
            errors.Add(where, firstKey ? "expected a colour"
                                       : "expected a colour like the curve's first key");
            return false;
        }
        curve.count = static_cast<uint8_t>(n);
        const float rgba[4] = {c.r, c.g, c.b, c.a};
        curve.values.insert(curve.values.end(), rgba, rgba + n);
        return true;
    }
    if (curve.count == 1) {
        const auto number = Engine::JsonNumber<float>(v);
        if (!number) {
            errors.Add(where, v.is_number() ? "number out of range" : "expected a number");
            return false;
        }
        curve.values.push_back(*number);
        return true;
    }
    // The first key of "position" or "scale" arrives with count 0, and its array size becomes the
    // count for the whole curve. The elements are all checked before the first is stored, so the
    // unchecked dereference in the loop below holds.
    const bool sized =
        v.is_array() && (v.size() == 2 || v.size() == 3) && (firstKey || v.size() == curve.count);
    bool numbers = sized;
    for (std::size_t i = 0; numbers && i < v.size(); ++i)
        numbers = Engine::JsonNumber<float>(v[i]).has_value();
    if (!numbers) {
        errors.Add(where, firstKey ? "expected [x, y] or [x, y, z]"
                                   : "expected as many numbers as the curve's first key");
        return false;
    }
    curve.count = static_cast<uint8_t>(v.size());
    for (const auto& x : v)
        curve.values.push_back(*Engine::JsonNumber<float>(x));
    return true;
}

// After a false return the curve may be partly filled, so the caller has to discard it.
bool ReadCurve(const json& j, AnimationCurve& curve, const std::string& where, DataErrors& errors) {
    if (!j.is_object()) {
        errors.Add(where, "expected an object");
        return false;
    }
    curve.path = AnimJson::String(j, "path", "", where, errors);
    const std::string property = AnimJson::String(j, "property", "", where, errors);
    const PropertyName* found = nullptr;
    for (const auto& p : kProperties) {
        if (property == p.name) found = &p;
    }
    if (!found) {
        errors.Add(AnimJson::Member(where, "property"), "unknown property '" + property + "'");
        return false;
    }
    curve.property = found->property;
    curve.first = found->first;
    curve.count = found->count;
    // Marks a whole-colour curve as different from "alpha" until its first key sets the real
    // count.
    if (curve.property == AnimProperty::Color && curve.count == 0) curve.count = 4;
    const auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
        errors.Add(AnimJson::Member(where, "keys"), "expected a non-empty array of keys");
        return false;
    }
    float previous = -1;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        const std::string kw = AnimJson::Index(AnimJson::Member(where, "keys"), i);
        // `contains` is tested first because nlohmann's const operator[] requires the key to
        // exist.
        const auto time = k.is_object() && k.contains("t") ? Engine::JsonNumber<float>(k["t"])
                                                           : std::optional<float>();
        if (!time || !k.contains("v")) {
            errors.Add(kw, "expected {\"t\": time, \"v\": value}");
            return false;
        }
        const float t = *time;
        // Equal times pass; sampling depends on this order because it searches `times` by
        // bisection.
        if (t < previous) {
            errors.Add(AnimJson::Member(kw, "t"), "key times must not go backwards");
            return false;
        }
        previous = t;
        if (!ReadValue(k["v"], curve, i == 0, AnimJson::Member(kw, "v"), errors)) return false;
        // Added only once the value was accepted, so that key i keeps matching entry i of the
        // values or sprites.
        curve.times.push_back(t);
    }
    return true;
}

}  // namespace

AnimationClip AnimationClip::FromJson(const json& j, std::string name, std::string_view where,
                                      DataErrors& errors) {
    AnimationClip clip;
    clip.name = std::move(name);
    if (!j.is_object()) {
        errors.Add(where, "expected a clip object");
        return clip;
    }
    clip.loop = AnimJson::Bool(j, "loop", false, where, errors);
    float lastKey = 0;
    // Curves are read before "length" because the last key time among the accepted curves is its
    // fallback, also when the given length is negative.
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_array()) {
            errors.Add(AnimJson::Member(where, "curves"), "expected an array");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                AnimationCurve curve;
                if (ReadCurve((*it)[i], curve,
                              AnimJson::Index(AnimJson::Member(where, "curves"), i), errors)) {
                    lastKey = std::max(lastKey, curve.times.back());
                    clip.curves.push_back(std::move(curve));
                }
            }
        }
    }
    clip.length = AnimJson::Float(j, "length", lastKey, where, errors);
    if (clip.length < 0) {
        errors.Add(AnimJson::Member(where, "length"), "must not be negative");
        clip.length = lastKey;
    }
    return clip;
}

// "Body/Wing" looks up "Body" under the root, then "Wing" under that. A step that finds nothing
// ends the walk and answers null.
GameObject* FindByPath(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

void ClipBinding::Bind(const AnimationClip& clip, GameObject& root, std::string_view owner) {
    _targets.clear();
    for (const auto& curve : clip.curves) {
        GameObject* object = FindByPath(root, curve.path);
        if (!object) {
            Log::Warning(std::string(owner) + ": clip '" + clip.name + "' keys '" + curve.path +
                         "', which is not a child of '" + root.name() + "'");
            continue;
        }
        ColorTarget* look = nullptr;
        if (curve.property == AnimProperty::Color || curve.property == AnimProperty::Sprite) {
            look = object->GetComponent<ColorTarget>();
            if (!look) {
                Log::Warning(std::string(owner) + ": clip '" + clip.name + "' keys the look of '" +
                             object->name() + "', which has nothing that draws");
                continue;
            }
        }
        // Stores the address of the curve inside `clip`, while the object and its look are held as
        // handles that Apply checks again on each call.
        _targets.push_back({&curve, object, look, curve.path.empty()});
    }
}

void ClipBinding::Apply(float t, bool skipRootPosition) const {
    for (const auto& target : _targets) {
        const AnimationCurve& c = *target.curve;
        GameObject* object = target.object.Get();
        if (!object) continue;
        Transform& tr = object->transform();
        // Four floats fit the widest sampled curve, a colour with alpha.
        float v[4];
        switch (c.property) {
            case AnimProperty::Position: {
                if (skipRootPosition && target.isRoot) break;
                c.Sample(t, v);
                // Starts from the current position so that components the curve does not key
                // survive: "position.y" has first = 1 and count = 1, so only p.y is replaced.
                // Scale and colour work the same way.
                Vec3 p = tr.localPosition();
                float* xyz[3] = {&p.x, &p.y, &p.z};
                for (std::size_t i = 0; i < c.count; ++i)
                    *xyz[c.first + i] = v[i];
                tr.SetLocalPosition(p);
                break;
            }
            case AnimProperty::Scale: {
                c.Sample(t, v);
                Vec3 s = tr.localScale();
                float* xyz[3] = {&s.x, &s.y, &s.z};
                for (std::size_t i = 0; i < c.count; ++i)
                    *xyz[c.first + i] = v[i];
                tr.SetLocalScale(s);
                break;
            }
            case AnimProperty::Rotation:
                c.Sample(t, v);
                tr.SetLocalRotation(v[0]);
                break;
            case AnimProperty::Color: {
                ColorTarget* look = target.look.Get();
                if (!look) break;
                c.Sample(t, v);
                Color color = look->AnimatedColor();
                float* rgba[4] = {&color.r, &color.g, &color.b, &color.a};
                for (std::size_t i = 0; i < c.count; ++i)
                    *rgba[c.first + i] = v[i];
                look->SetAnimatedColor(color);
                break;
            }
            case AnimProperty::Sprite: {
                ColorTarget* look = target.look.Get();
                if (!look || c.sprites.empty()) break;
                const std::string& sprite = c.sprites[c.StepIndex(t)];
                // Sprites are stepped, so the same one stays in force over many frames and is set
                // only when it differs.
                if (look->AnimatedSprite() != sprite) look->SetAnimatedSprite(sprite);
                break;
            }
        }
    }
}

}  // namespace Engine
