#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace App {

// An authoring aid on a level: makes the wave ("Wave{n}", inactive) and row ("Row{n}") objects
// under the level object.
class CreateLevel : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> levelmanager;

    Engine::GameObject* CreatWave(int index);
    Engine::GameObject* CreatRow(int index, Engine::GameObject* wave);
    void OnButtonClick() {}

    static void Fields(Engine::FieldTable<CreateLevel>& f) {
        f.Field("levelmanager", &CreateLevel::levelmanager);
    }
};

}  // namespace App
