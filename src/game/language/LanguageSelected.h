#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace App {

// The two languages of the text table; the name is what "LanguageSelected" stores.
enum class LanguageSelected : int32_t {
    Vi = 0,
    En = 1,
};

std::string_view LanguageSelectedName(LanguageSelected language);
std::optional<LanguageSelected> ParseLanguageSelected(std::string_view name);

}  // namespace App
