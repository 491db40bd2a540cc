#pragma once

#include <string>
#include <vector>

namespace App {

// What --check-content finds wrong with the screens, one line each:
// - a screen class of MyPrefabPath whose template is missing, or whose template root lacks a
//   canvas or the screen's component (classes not built yet are not looked for);
// - a Language component whose key has no English or no Vietnamese text.
class ScreenContentCheck {
public:
    static void Run(std::vector<std::string>& problems);
    static void CheckTemplates(std::vector<std::string>& problems);
    static void CheckLanguageKeys(std::vector<std::string>& problems);
};

}  // namespace App
