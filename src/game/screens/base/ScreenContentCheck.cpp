/*
 * Looks for faults in screen content and appends each one as a line to the caller's problems list.
 * One pass compares the templates of MyPrefabPath with the registered screen classes, the other
 * compares the keys of Language components with the texts in the language resource. A fault does
 * not stop the run, so one call can report many.
 */
#include "game/screens/base/ScreenContentCheck.h"

#include <map>
#include <set>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "game/language/ManagerLanguage.h"
#include "game/screens/base/MyPrefabPath.h"

namespace App {

namespace {

// Whether the template's root carries a component of `type` (or of a subclass of it). The
// root's components are added to an object of a scratch world that is never woken.
bool RootCarries(const Engine::Template& t, const Engine::ComponentType& type) {
    Engine::World scratch;
    Engine::GameObject* probe = scratch.CreateUnrealized("probe", nullptr, true);
    for (const Engine::ComponentType* c : t.RootComponentTypes()) {
        // The exact type is answered without creating anything. Otherwise the component is added
        // to the probe, since a subclass is recognised from an actual instance.
        if (c == &type || type.is(c->add(*probe))) return true;
    }
    return false;
}

}  // namespace

void ScreenContentCheck::Run(std::vector<std::string>& problems) {
    CheckTemplates(problems);
    CheckLanguageKeys(problems);
}

void ScreenContentCheck::CheckTemplates(std::vector<std::string>& problems) {
    const Engine::ComponentType* canvas = Engine::ComponentRegistry::Find("Canvas");
    for (const auto& [name, path] : MyPrefabPath::dictionary) {
        const Engine::ComponentType* screen = Engine::ComponentRegistry::Find(name);
        // A dictionary name without a registered class, such as UIPromotion, has nothing to
        // compare against and is passed over.
        if (!screen) continue;
        const std::string where = std::string(path) + ".json";
        if (!Engine::Resources::TemplateExists(path)) {
            problems.push_back(where + ": missing: the template of screen " + std::string(name));
            continue;
        }
        auto t = Engine::Resources::LoadTemplate(path);
        if (!t) continue;  // CheckContent reports why it does not load
        // The canvas test is dropped when no Canvas type is registered. It is separate from the
        // screen test below, so one template can yield both lines.
        if (canvas && !RootCarries(*t, *canvas))
            problems.push_back(where + ": the root of screen " + std::string(name) +
                               "'s template has no Canvas");
        if (!RootCarries(*t, *screen))
            problems.push_back(where + ": the root of screen " + std::string(name) +
                               "'s template has no " + std::string(name));
    }
}

void ScreenContentCheck::CheckLanguageKeys(std::vector<std::string>& problems) {
    // If the resource cannot be read or has another shape, texts stays empty and every key used is
    // then reported as lacking both languages.
    auto json = Engine::Resources::LoadJson(ManagerLanguage::kResource);
    std::map<std::string, std::set<std::string>> texts;  // language -> keys with a text
    if (json && json->is_object()) {
        const auto language = json->find("language");
        if (language != json->end() && language->is_object()) {
            for (const char* name : {"En", "Vi"}) {
                const auto entries = language->find(name);
                if (entries == language->end() || !entries->is_array()) continue;
                for (const auto& e : *entries) {
                    // The order of the tests matters: value() throws on anything but an object,
                    // and get<std::string>() on anything but a string. An entry with an empty text
                    // is left out, so its key counts as untranslated.
                    if (e.is_object() && e.value("value", nlohmann::json()).is_string() &&
                        !e["value"].get<std::string>().empty() &&
                        e.value("key", nlohmann::json()).is_string())
                        texts[name].insert(e["key"].get<std::string>());
                }
            }
        }
    }
    Engine::Resources::ForEachComponentEntry("Language", [&](const std::string& where,
                                                             const nlohmann::json& fields) {
        const auto key = fields.find("key");
        if (key == fields.end() || !key->is_string() || key->get<std::string>().empty()) {
            problems.push_back(where + " (Language): no key");
            // Ends only this entry's check; the walk goes on with the next component.
            return;
        }
        const std::string k = key->get<std::string>();
        for (const auto& [language, word] :
             {std::pair{"En", "English"}, std::pair{"Vi", "Vietnamese"}}) {
            // Each language is tested by itself: a key with only an English text gives one line,
            // for Vietnamese. Indexing a language that was never filled yields an empty set, so
            // its keys all count as missing.
            if (!texts[language].count(k))
                problems.push_back(where + " (Language): key \"" + k + "\" has no " + word +
                                   " text in " + std::string(ManagerLanguage::kResource) + ".json");
        }
    });
}

}  // namespace App
