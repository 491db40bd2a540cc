/*
 * Holds the text table and the chosen language, and answers text lookups from them. Awake loads
 * the table first and then the saved choice. ChangeLanguage flips the choice, stores it and raises
 * the event on which each Language label calls GetText again.
 */
#include "game/language/ManagerLanguage.h"

#include "engine/content/Resources.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/PrefReader.h"

namespace App {

void ManagerLanguage::Awake() {
    if (!SingletonAwake()) return;
    LoadJsonData();
    auto* store = Engine::PrefStore::Current();
    const std::string saved = PrefReader(store).String(kSavedKey, "En");
    if (auto parsed = ParseLanguageSelected(saved)) {
        languageSelected = *parsed;
    } else {
        // Left in the store as it is: the next ChangeLanguage writes a good name over it.
        Engine::Log::Error(std::string("Saved \"") + kSavedKey + "\" is " +
                           Engine::QuoteText(saved) + ", not En or Vi; using En");
        languageSelected = LanguageSelected::En;
    }
}

void ManagerLanguage::LoadJsonData() {
    // Cleared first, so a failed read leaves an empty table and not the previous one.
    languages = Languages();
    const auto text = Engine::Resources::LoadText(kResource);
    if (!text) {
        Engine::Log::Error(std::string("Can't read the text resource ") + kResource +
                           "; every text will be empty");
        return;
    }
    std::vector<std::string> problems;
    languages = Languages::Parse(*text, Engine::Resources::TextFile(kResource), problems);
    for (const auto& problem : problems)
        Engine::Log::Error(problem);
}

std::string ManagerLanguage::GetText(std::string_view key) const {
    for (const auto& entry : languages.language.Of(languageSelected)) {
        if (entry.key != key) continue;
        // An empty value ends the search, so a later duplicate of the key is not tried.
        if (entry.value.empty()) break;
        return entry.value;
    }
    // The key is cut to 200 characters to keep the log line short.
    Engine::Log::Error("Cannot find key: " + std::string(key.substr(0, 200)));
    return {};
}

void ManagerLanguage::ChangeLanguage() {
    languageSelected =
        languageSelected == LanguageSelected::En ? LanguageSelected::Vi : LanguageSelected::En;
    if (auto* store = Engine::PrefStore::Current()) {
        store->SetString(kSavedKey, std::string(LanguageSelectedName(languageSelected)));
        store->Flush();
    }
    // Raised after languageSelected has changed, because Language::Refresh reads the texts through
    // it.
    if (auto* events = ManagerEvents::Instance())
        events->DispatcherListener(MyEventID::ChangeLanguage);
}

}  // namespace App
