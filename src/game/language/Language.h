#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "game/core/ListenerHandle.h"

namespace App {

// Binds the text widget on its object to one key of the language table, and refreshes it when
// the language changes. Without a text widget it does nothing.
class Language : public Engine::Component {
public:
    std::string key;  // authored: the key of the language table shown

    void Start() override;
    void Refresh();

    static void Fields(Engine::FieldTable<Language>& f) { f.Field("key", &Language::key); }

private:
    ListenerHandle _listeners;
};

}  // namespace App
