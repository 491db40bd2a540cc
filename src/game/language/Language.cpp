#include "game/language/Language.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/language/ManagerLanguage.h"

namespace App {

void Language::Start() {
    Refresh();
    _listeners.Listen(MyEventID::ChangeLanguage, this, &Language::Refresh);
}

void Language::Refresh() {
    // One widget kind serves plain and rich text here (rich text is a flag on it).
    auto* text = GetComponent<Engine::Text>();
    const auto* language = ManagerLanguage::Instance();
    if (!text || !language) return;
    text->SetText(language->GetText(key));
}

}  // namespace App
