#pragma once

#include <string>

namespace App {

// One text of the language table.
struct LangKeyValue {
    std::string key;
    std::string value;
};

}  // namespace App
