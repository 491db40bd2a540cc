#pragma once

#include "engine/content/Fields.h"

namespace App {

// A template to warm up when the level is created, and how many copies.
struct PreloadObjects {
    Engine::TemplateRef _gameObject;
    int _amount = 0;

    static void Fields(Engine::FieldTable<PreloadObjects>& f) {
        f.Field("_gameObject", &PreloadObjects::_gameObject)
            .Field("_amount", &PreloadObjects::_amount);
    }
};

}  // namespace App
