#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/progress/LevelStar.h"

namespace App {

// Best stars per level, saved as one JSON string:
// {"stars":{"1":{"star":3},"2":{"star":0}}}.
struct AllLevelStar {
    std::map<int, LevelStar> stars;

    std::string ToJson() const;

    // Reads the saved text, keeping levels 1 to `maxLevel`. A star outside 0..3 reads as the
    // nearest count, one that is no whole number as 0; keys that are not such levels are left
    // out. Each is described in `problems`; `ok` is false when nothing could be read at all (not
    // JSON, not an object, or "stars" not an object), in which case the table is empty.
    struct ParseResult;
    static ParseResult Parse(std::string_view text, int maxLevel);
};

struct AllLevelStar::ParseResult {
    AllLevelStar table;
    bool ok = true;
    std::string problems;  // empty when the text was sound
};

}  // namespace App
