/*
 * Connects the drawing components to authored JSON. The FieldCodec specialisations turn one JSON
 * value into one typed value and back, reporting problems with the path of the offending element.
 * RegisterRenderComponents then builds a field table per component, pairing a content name with a
 * getter and a setter; the field's type selects the codec. Checks on form sit in the codecs, while
 * limits that belong to a single field sit in its setter, which returns false to refuse a value.
 * The specialisations must stay above the registrations, since C++ requires them to be declared
 * before their first use.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ResourceNames.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace Engine {

namespace {
// A sorting layer by name, checked against the known layers when read: a misspelt layer is a
// content problem, not a silent move to "Default".
struct SortingLayerName {
    std::string name;
};
}  // namespace

// The wrapper struct exists so that layer fields select this codec; a plain std::string field
// would accept any text.
template <>
struct FieldCodec<SortingLayerName> {
    static void Read(const nlohmann::json& j, SortingLayerName& out, FieldReader& r,
                     const std::string& path) {
        if (!j.is_string()) return r.Error(path, "expected sorting layer name, got " + JsonKind(j));
        const std::string name = j.get<std::string>();
        // Names are compared with the list as it stands at this moment, so custom layers have to
        // be set through SortingLayers::Set before content that uses them is read.
        const auto& names = SortingLayers::Names();
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            // Listing the known layers in the message lets an author correct a misspelling without
            // looking them up.
            std::string all;
            for (const auto& n : names)
                all += (all.empty() ? "" : ", ") + n;
            return r.Error(path, "unknown sorting layer \"" + name + "\" (one of " + all + ")");
        }
        out.name = name;
    }
    static nlohmann::json Write(const SortingLayerName& v) { return v.name; }
    static std::string TypeName() { return "sorting layer"; }
};

// 0.5 or [0.5, 1].
template <>
struct FieldCodec<FloatRange> {
    static void Read(const nlohmann::json& j, FloatRange& out, FieldReader& r,
                     const std::string& path) {
        // A single number becomes a range whose ends are equal, for which Pick returns that number
        // whatever the random draw.
        if (const auto v = JsonNumber<float>(j)) {
            out = FloatRange(*v);
            return;
        }
        // The size is tested before either element is touched, so a short array or another kind of
        // value falls through to the error at the end.
        const bool pair = j.is_array() && j.size() == 2;
        const auto first = pair ? JsonNumber<float>(j[0]) : std::nullopt;
        const auto second = pair ? JsonNumber<float>(j[1]) : std::nullopt;
        if (first && second) {
            const float lo = *first, hi = *second;
            // Equal ends pass and reversed ones are refused: [1, 0.5] is an error and is not
            // silently swapped. The output keeps its earlier value.
            if (hi < lo) return r.Error(path, "range [min, max] has max below min");
            out = FloatRange(lo, hi);
            return;
        }
        r.Error(path, "expected number or [min, max], got " + JsonKind(j));
    }
    static nlohmann::json Write(FloatRange v) {
        // The shorter form is written when it loses nothing, so [0.5, 0.5] comes back as 0.5,
        // which Read turns into the same range.
        if (v.min == v.max) return v.min;
        return {v.min, v.max};
    }
    static std::string TypeName() { return "range"; }
};

namespace {
// Keys of a curve or gradient: [{"t": 0, <value>: ...}, ...], up to the fixed key count, t in
// 0..1 and rising.
template <class Keys, class ReadValue>
void ReadLifeKeys(const nlohmann::json& j, Keys& keys, int& count, const char* valueName,
                  FieldReader& r, const std::string& path, ReadValue readValue) {
    // Reading stops at the first problem, as each error path returns at once. An empty array is
    // valid and sets the count to 0, which the Evaluate methods treat as having no keys.
    if (!j.is_array()) return r.Error(path, "expected array of keys, got " + JsonKind(j));
    // The keys live in a fixed array of 4 in both the curve and the gradient, so this check also
    // keeps read[i] within bounds.
    if (j.size() > keys.size()) {
        return r.Error(path, "expected at most " + std::to_string(keys.size()) + " keys, got " +
                                 std::to_string(j.size()));
    }
    // Work goes into a copy that replaces the target after the last key has passed, so an error in
    // the third key leaves the earlier curve whole.
    Keys read = keys;
    // Any value below 0 would do here; it lets the first key sit at 0.
    float last = -1;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const auto& k = j[i];
        if (!k.is_object() || !k.contains("t") || !k.contains(valueName)) {
            return r.Error(at, std::string("expected {\"t\": ..., \"") + valueName +
                                   "\": ...}, got " + JsonKind(k));
        }
        // Both required members are known to be present by now, so this loop looks for extras,
        // such as a misspelt addition.
        for (const auto& [member, value] : k.items()) {
            if (member != "t" && member != valueName)
                return r.Error(at + "." + member, "unknown member");
        }
        const auto time = JsonNumber<float>(k["t"]);
        if (!time) return r.Error(at + ".t", "expected number, got " + JsonKind(k["t"]));
        const float t = *time;
        // Evaluate searches the keys in order and relies on this. Equal neighbours are accepted,
        // so times 0, 0.5, 0.5, 1 describe a sudden step, while 0, 0.6, 0.5 fails at the third
        // key.
        if (t < 0 || t > 1 || t < last)
            return r.Error(at + ".t", "key times run from 0 to 1, rising");
        last = t;
        read[i].t = t;
        bool ok = true;
        // The callback reports its own error, with the path given here, and clears ok; this
        // function adds no second message.
        readValue(k[valueName], read[i], at + "." + valueName, ok);
        if (!ok) return;
    }
    keys = read;
    // Slots past the new count may still hold older keys. They do no harm, because Evaluate and
    // Write stop at the count.
    count = int(j.size());
}

// Reports through the caller's reader and tells whether it did.
class CountingReader : public FieldReader {
public:
    // The codecs' Read functions return nothing, so a caller that must know whether a nested read
    // failed passes one of these and looks at the flag afterwards.
    explicit CountingReader(FieldReader& inner) : _inner(inner) {}
    void Error(const std::string& field, const std::string& message) override {
        failed = true;
        _inner.Error(field, message);
    }
    // A key's value cannot point at another object, so a request for a reference is turned into an
    // ordinary error and sets the flag as well.
    bool Reference(const std::string& field, const std::string&, Bind) override {
        Error(field, "not an object reference");
        return false;
    }
    bool failed = false;

private:
    // Held by reference, so the wrapped reader has to outlive this one; the gradient codec creates
    // it on the stack for a single value.
    FieldReader& _inner;
};
}  // namespace

template <>
struct FieldCodec<LifeCurve> {
    static void Read(const nlohmann::json& j, LifeCurve& out, FieldReader& r,
                     const std::string& path) {
        // The shared key reader checks the array, the times and the member names; the lambda
        // supplies the one part that differs, reading the number under "value".
        ReadLifeKeys(
            j, out.keys, out.count, "value", r, path,
            [&r](const nlohmann::json& v, LifeCurve::Key& key, const std::string& at, bool& ok) {
                const auto number = JsonNumber<float>(v);
                if (!number) {
                    ok = false;
                    return r.Error(at, "expected number, got " + JsonKind(v));
                }
                key.value = *number;
            });
    }
    static nlohmann::json Write(const LifeCurve& c) {
        // Starting from an explicit array makes a curve without keys write [], which Read accepts;
        // a default json value would be null, which it rejects.
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < c.count; ++i)
            a.push_back({{"t", c.keys[i].t}, {"value", c.keys[i].value}});
        return a;
    }
    static std::string TypeName() { return "curve"; }
};

template <>
struct FieldCodec<LifeGradient> {
    static void Read(const nlohmann::json& j, LifeGradient& out, FieldReader& r,
                     const std::string& path) {
        ReadLifeKeys(
            j, out.keys, out.count, "color", r, path,
            [&r](const nlohmann::json& v, LifeGradient::Key& key, const std::string& at, bool& ok) {
                // A fresh counter per key, so the flag speaks for this colour alone. Messages
                // still reach the outer reader.
                CountingReader counting(r);
                // The colour is written into the reader's working copy, so a partly read one never
                // reaches the gradient in use.
                FieldCodec<Color>::Read(v, key.color, counting, at);
                ok = !counting.failed;
            });
    }
    static nlohmann::json Write(const LifeGradient& g) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < g.count; ++i)
            a.push_back({{"t", g.keys[i].t}, {"color", FieldCodec<Color>::Write(g.keys[i].color)}});
        return a;
    }
    static std::string TypeName() { return "gradient"; }
};

// {"time": 0.2, "count": 10}
template <>
struct FieldCodec<ParticleBurst> {
    static void Read(const nlohmann::json& j, ParticleBurst& out, FieldReader& r,
                     const std::string& path) {
        if (!j.is_object())
            return r.Error(path, "expected {\"time\", \"count\"}, got " + JsonKind(j));
        // Both members are optional: one that is absent leaves the field as it was, 0 in a new
        // burst. Unlike the key lists, reading goes on after an error, so several mistakes in one
        // burst are reported together.
        for (const auto& [member, value] : j.items()) {
            if (member == "time") {
                FieldCodec<float>::Read(value, out.time, r, path + ".time");
            } else if (member == "count") {
                FieldCodec<int>::Read(value, out.count, r, path + ".count");
                // The value is already stored when it is checked, so a negative count is reset to
                // 0 as well as reported.
                if (out.count < 0) {
                    out.count = 0;
                    r.Error(path + ".count", "a burst emits 0 or more particles");
                }
            } else {
                r.Error(path + "." + member, "unknown member");
            }
        }
    }
    static nlohmann::json Write(const ParticleBurst& b) {
        return {{"time", b.time}, {"count", b.count}};
    }
    static std::string TypeName() { return "burst"; }
};

// The parameter has no name because its type alone matters: it picks the overload, and its value
// is not used.
std::vector<EnumName> EnumNames(HAlign) {
    return {{"Left", 0}, {"Center", 1}, {"Right", 2}};
}
std::vector<EnumName> EnumNames(VAlign) {
    return {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}};
}
// The numbers have to equal the enumerators' values. Inserting a mode ahead of Additive in the
// enum without changing this list would make content select the wrong one. The same holds for the
// two lists below.
std::vector<EnumName> EnumNames(BlendMode) {
    return {{"Alpha", 0}, {"Additive", 1}};
}
std::vector<EnumName> EnumNames(EmitShape) {
    return {{"Cone", 0}, {"Circle", 1}};
}
std::vector<EnumName> EnumNames(SimulationSpace) {
    return {{"Local", 0}, {"World", 1}};
}

namespace {

// Fields shared by the drawing components, added to a table of any type that offers the Drawable
// accessors. The "template" keyword before Property is needed because the table's type depends on
// D.
template <class D>
void DrawableFields(FieldTable<D>& f) {
    f.template Property<SortingLayerName>(
         "sortingLayer", [](const D& d) { return SortingLayerName{d.sortingLayerName()}; },
         [](D& d, SortingLayerName v) { d.SetSortingLayer(v.name); })
        .template Property<int>(
            "sortingOrder", [](const D& d) { return d.sortingOrder(); },
            [](D& d, int v) { d.SetSortingOrder(v); });
}

// One particle setting, authored flat on the component ("startLifetime": [0.5, 1]).
template <class M>
void Setting(FieldTable<ParticleSystem>& f, const char* name, M ParticleSettings::*member) {
    // The member pointer is captured by value, as the lambdas are kept in the table after this
    // function has returned.
    f.Property<M>(
        name, [member](const ParticleSystem& p) { return p.settings().*member; },
        [member](ParticleSystem& p, M v) { p.settings().*member = std::move(v); });
}

// Like Setting, for numbers where a negative has no use: the setter refuses it and leaves the old
// value in place. Zero passes.
template <class M>
void NonNegative(FieldTable<ParticleSystem>& f, const char* name, M ParticleSettings::*member) {
    f.Property<M>(
        name, [member](const ParticleSystem& p) { return p.settings().*member; },
        [member](ParticleSystem& p, M v) {
            if (v < 0) return false;
            p.settings().*member = v;
            return true;
        });
}

}  // namespace

// One entry per drawing component content may name.
void RegisterRenderComponents() {
    // The string is the name content uses for the component, and the lambda fills in the table of
    // its fields. Renaming either a component or a field here breaks content written with the old
    // name.
    ComponentRegistry::Register<SpriteRenderer>(
        "SpriteRenderer", [](FieldTable<SpriteRenderer>& f) {
            f.Property<SpritePath>(
                 "sprite", [](const SpriteRenderer& s) { return SpritePath{s.sprite()}; },
                 [](SpriteRenderer& s, SpritePath v) { s.SetSprite(std::move(v.path)); })
                .Property<Vec2>(
                    "size", [](const SpriteRenderer& s) { return s.size(); },
                    [](SpriteRenderer& s, Vec2 v) { s.SetSize(v); })
                .Property<Color>(
                    "color", [](const SpriteRenderer& s) { return s.color(); },
                    [](SpriteRenderer& s, Color v) { s.SetColor(v); })
                .Property<bool>(
                    "flipX", [](const SpriteRenderer& s) { return s.flipX(); },
                    [](SpriteRenderer& s, bool v) { s.SetFlipX(v); })
                .Property<bool>(
                    "flipY", [](const SpriteRenderer& s) { return s.flipY(); },
                    [](SpriteRenderer& s, bool v) { s.SetFlipY(v); });
            DrawableFields(f);
        });
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer", [](FieldTable<MeshRenderer>& f) {
        // Apart from "size", these fields reach into the renderer's material, so content sets
        // texture and tiling directly on the component with no nested material object.
        f.Property<SpritePath>(
             "texture", [](const MeshRenderer& m) { return SpritePath{m.material().mainTexture}; },
             [](MeshRenderer& m, SpritePath v) { m.material().mainTexture = std::move(v.path); })
            .Property<Vec2>(
                "tiling", [](const MeshRenderer& m) { return m.material().mainTextureScale; },
                [](MeshRenderer& m, Vec2 v) {
                    // One bad axis refuses the whole pair: [2, 0] leaves both tiling values as
                    // they were.
                    if (v.x <= 0 || v.y <= 0) return false;  // nothing would draw
                    m.material().mainTextureScale = v;
                    return true;
                })
            .Property<Vec2>(
                "offset", [](const MeshRenderer& m) { return m.material().mainTextureOffset; },
                [](MeshRenderer& m, Vec2 v) { m.material().mainTextureOffset = v; })
            .Property<Color>(
                "color", [](const MeshRenderer& m) { return m.material().color; },
                [](MeshRenderer& m, Color v) { m.material().color = v; })
            .Property<Vec2>(
                "size", [](const MeshRenderer& m) { return m.size(); },
                [](MeshRenderer& m, Vec2 v) { m.SetSize(v); });
        DrawableFields(f);
    });
    ComponentRegistry::Register<TextRenderer>("TextRenderer", [](FieldTable<TextRenderer>& f) {
        // SetAlignment takes both axes at once, so the "hAlign" and "vAlign" setters pass the
        // other axis's current value back in. This lets the two fields be applied in either order,
        // or one without the other.
        f.Property<std::string>(
             "text", [](const TextRenderer& t) { return t.text(); },
             [](TextRenderer& t, std::string v) { t.SetText(std::move(v)); })
            .Property<float>(
                "fontSize", [](const TextRenderer& t) { return t.fontSize(); },
                [](TextRenderer& t, float v) {
                    // Stricter than NonNegative: a size of 0 is refused too.
                    if (v <= 0) return false;
                    t.SetFontSize(v);
                    return true;
                })
            .Property<Color>(
                "color", [](const TextRenderer& t) { return t.color(); },
                [](TextRenderer& t, Color v) { t.SetColor(v); })
            .Property<Vec2>(
                "boxSize", [](const TextRenderer& t) { return t.boxSize(); },
                [](TextRenderer& t, Vec2 v) { t.SetBoxSize(v); })
            .Property<HAlign>(
                "hAlign", [](const TextRenderer& t) { return t.hAlign(); },
                [](TextRenderer& t, HAlign v) { t.SetAlignment(v, t.vAlign()); })
            .Property<VAlign>(
                "vAlign", [](const TextRenderer& t) { return t.vAlign(); },
                [](TextRenderer& t, VAlign v) { t.SetAlignment(t.hAlign(), v); })
            .Property<bool>(
                "richText", [](const TextRenderer& t) { return t.rich(); },
                [](TextRenderer& t, bool v) { t.SetRich(v); })
            .Property<FontName>(
                "font", [](const TextRenderer& t) { return FontName{t.font()}; },
                [](TextRenderer& t, FontName v) { t.SetFont(std::move(v.name)); });
        DrawableFields(f);
    });
    ComponentRegistry::Register<ParticleSystem>(
        "ParticleSystem", [](FieldTable<ParticleSystem>& f) {
            // A duration of 0 is accepted here; Simulate raises it to 0.001 seconds when it runs.
            NonNegative(f, "duration", &ParticleSettings::duration);
            Setting(f, "looping", &ParticleSettings::looping);
            Setting(f, "playOnAwake", &ParticleSettings::playOnAwake);
            // Play negates this to set the clock, so a negative delay would begin the cycle
            // part-way through, past its early bursts.
            NonNegative(f, "startDelay", &ParticleSettings::startDelay);
            // The ranges carry no sign check. EmitOne raises a lifetime to at least 0.001, and a
            // negative speed sends particles backwards along their direction.
            Setting(f, "startLifetime", &ParticleSettings::startLifetime);
            Setting(f, "startSpeed", &ParticleSettings::startSpeed);
            Setting(f, "startSize", &ParticleSettings::startSize);
            Setting(f, "startRotation", &ParticleSettings::startRotation);
            Setting(f, "rotationSpeed", &ParticleSettings::rotationSpeed);
            Setting(f, "startColor", &ParticleSettings::startColor);
            // Signed on purpose in its use: Simulate subtracts it from the vertical velocity, so a
            // negative value makes particles rise.
            Setting(f, "gravity", &ParticleSettings::gravity);
            // Awake reserves the pool from this number, and EmitOne enlarges it if the setting
            // grows later. With 0, nothing is emitted.
            NonNegative(f, "maxParticles", &ParticleSettings::maxParticles);
            // A rate of 0 leaves the bursts as the sole source of particles.
            NonNegative(f, "rateOverTime", &ParticleSettings::rateOverTime);
            // Bursts may be listed in any order, since Simulate scans the whole list at each step.
            Setting(f, "bursts", &ParticleSettings::bursts);
            Setting(f, "shape", &ParticleSettings::shape);
            Setting(f, "angle", &ParticleSettings::angle);
            NonNegative(f, "radius", &ParticleSettings::radius);
            // Content says "simulationSpace" where the struct's member is called space.
            Setting(f, "simulationSpace", &ParticleSettings::space);
            // With no keys, the size stays at the particle's start size for its whole life.
            Setting(f, "sizeOverLifetime", &ParticleSettings::sizeOverLifetime);
            Setting(f, "colorOverLifetime", &ParticleSettings::colorOverLifetime);
            // Written out in full because the setting is a plain string, while the field has to be
            // a SpritePath to select that type's codec. Draw compares paths, so a change shows at
            // the next draw.
            f.Property<SpritePath>(
                "sprite", [](const ParticleSystem& p) { return SpritePath{p.settings().sprite}; },
                [](ParticleSystem& p, SpritePath v) { p.settings().sprite = std::move(v.path); });
            Setting(f, "blend", &ParticleSettings::blend);
            DrawableFields(f);
        });
}

}  // namespace Engine
