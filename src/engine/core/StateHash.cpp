#include "engine/core/StateHash.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// FNV-1a, 64 bits: stable across builds and machines, unlike std::hash.
struct Fnv {
    uint64_t value = 14695981039346656037ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    void Text(std::string_view text) {
        Bytes(text.data(), text.size());
        Bytes("", 1);  // "ab" + "c" must not equal "a" + "bc"
    }
    // Quantised, so that a last-bit difference of the arithmetic does not show.
    void Number(float v) {
        const int64_t q = std::isfinite(v) ? std::llround(double(v) * 1024.0) : INT64_MIN;
        Bytes(&q, sizeof q);
    }
};

void HashTree(const GameObject& o, uint64_t& sum) {
    if (!o.activeInHierarchy()) return;
    Fnv h;
    h.Text(o.name());
    h.Text(o.tag());
    const Transform& t = o.transform();
    const Vec3 p = t.position();
    const Vec3 s = t.lossyScale();
    for (float v : {p.x, p.y, p.z, t.rotation(), s.x, s.y, s.z})
        h.Number(v);
    sum += h.value;  // a sum: the order objects were made in does not matter
    for (std::size_t i = 0; i < o.childCount(); ++i)
        HashTree(*o.Child(i), sum);
}

}  // namespace

std::string StateHash(const World& world, const nlohmann::json& runState) {
    uint64_t objects = 0;
    for (const GameObject* root : world.Roots()) {
        // Kept across scene loads: the program's own (managers, a developer's command socket),
        // whose state the run state carries.
        if (!root->IsPersistent()) HashTree(*root, objects);
    }
    Fnv h;
    h.Text(runState.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    h.Bytes(&objects, sizeof objects);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h.value));
    return text;
}

}  // namespace Engine
