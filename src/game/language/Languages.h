#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/language/LangKeyValue.h"
#include "game/language/LanguageSelected.h"

namespace App {

// The text table of `Json/Language`: {"language": {"En": [{"key": ..., "value": ...}], "Vi":
// [...]}}. The per-language record is nested because the on-screen text component is also called
// Language.
struct Languages {
    struct Language {
        std::vector<LangKeyValue> En;
        std::vector<LangKeyValue> Vi;

        const std::vector<LangKeyValue>& Of(LanguageSelected selected) const {
            return selected == LanguageSelected::Vi ? Vi : En;
        }
    };
    Language language;

    // Reads what it can: a damaged entry or array is skipped and named in `problems` (one line
    // each, prefixed with `file`); malformed JSON gives an empty table and one problem.
    static Languages Parse(std::string_view text, std::string_view file,
                           std::vector<std::string>& problems);
};

}  // namespace App
