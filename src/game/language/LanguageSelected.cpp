/*
 * Converts the language choice to and from its stored name; matching is exact, so "en" gives
 * nullopt.
 */
#include "game/language/LanguageSelected.h"

namespace App {

std::string_view LanguageSelectedName(LanguageSelected language) {
    switch (language) {
        case LanguageSelected::Vi:
            return "Vi";
        case LanguageSelected::En:
            return "En";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "Unknown";
}

std::optional<LanguageSelected> ParseLanguageSelected(std::string_view name) {
    if (name == "Vi") return LanguageSelected::Vi;
    if (name == "En") return LanguageSelected::En;
    return std::nullopt;
}

}  // namespace App
