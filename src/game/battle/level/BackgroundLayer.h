/*
 * Ties a scene object to its scroll divisor and exposes both, with a name, to the content loader.
 */
#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace App {

// One scrolling layer of the battle backdrop.
struct BackgroundLayer {
    std::string name;
    Engine::Handle<Engine::GameObject> layerObject;
    // Divides the scroll speed: 2 scrolls half as fast as 1.
    float parallaxScale = 1;

    static void Fields(Engine::FieldTable<BackgroundLayer>& f) {
        f.Field("name", &BackgroundLayer::name)
            .Field("layerObject", &BackgroundLayer::layerObject)
            .Field("parallaxScale", &BackgroundLayer::parallaxScale);
    }
};

}  // namespace App
