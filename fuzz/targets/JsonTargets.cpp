// The JSON reader itself. It takes a quicker path of its own for well-formed text, so beyond not
// crashing it must agree with the library on every input: the same value, kinds of number and
// signs of zero included, or a refusal where the library refuses.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzTarget.h"
#include "engine/core/Json.h"

namespace {

bool Same(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_structured()) {
        if (a.size() != b.size()) return false;
        auto ib = b.begin();
        for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
            if (a.is_object() && ia.key() != ib.key()) return false;
            if (!Same(*ia, *ib)) return false;
        }
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

int Depth(const nlohmann::json& v) {
    if (!v.is_structured()) return 0;
    int deepest = 0;
    for (const auto& child : v)
        deepest = std::max(deepest, Depth(child));
    return deepest + 1;
}

[[noreturn]] void Disagree(const char* what, std::string_view input) {
    std::fprintf(stderr, "json_reader: %s for %zu bytes of input\n", what, input.size());
    std::abort();
}

}  // namespace

VELMORA_FUZZ_TARGET(json_reader) {
    const nlohmann::json library = nlohmann::json::parse(input, nullptr, false);
    const bool libraryTakes = !library.is_discarded();

    nlohmann::json quick;
    if (Engine::JsonCursor(input).Document(quick)) {
        if (!libraryTakes) Disagree("the quick reader took text the library refuses", input);
        if (!Same(quick, library)) Disagree("the quick reader built another value", input);
    }

    const auto parsed = Engine::ParseJson(input, "Fuzz.json", nullptr);
    if (parsed) {
        if (!libraryTakes) Disagree("ParseJson took text the library refuses", input);
        if (!Same(*parsed, library)) Disagree("ParseJson built another value", input);
    } else if (libraryTakes && Depth(library) <= Engine::kMaxJsonDepth) {
        Disagree("ParseJson refused text the library takes within the depth bound", input);
    }
}
