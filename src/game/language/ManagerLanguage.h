#pragma once

#include <string>
#include <string_view>

#include "game/core/Singleton.h"
#include "game/language/LanguageSelected.h"
#include "game/language/Languages.h"

namespace App {

// Every player-facing text, by key, in English or Vietnamese. The choice is saved under
// "LanguageSelected"; switching raises ChangeLanguage so that labels on screen refresh.
class ManagerLanguage : public Singleton<ManagerLanguage> {
public:
    static constexpr const char* kResource = "Json/Language";
    static constexpr const char* kSavedKey = "LanguageSelected";

    LanguageSelected languageSelected = LanguageSelected::En;
    Languages languages;

    void Awake() override;

    virtual void LoadJsonData();
    // languageSelected from the saved "LanguageSelected" (En when absent or not a language).
    void LoadLanguageSelected();
    // The value of the first entry with exactly this key in the selected language; "" (and the
    // error "Cannot find key: " + key) when there is none or it is empty.
    std::string GetText(std::string_view key) const;
    // En -> Vi, anything else -> En; saved and flushed at once.
    void ChangeLanguage();
};

}  // namespace App
