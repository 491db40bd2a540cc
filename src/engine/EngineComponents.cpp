#include "engine/ComponentRegistry.h"
#include "engine/Display.h"

namespace Engine {

// One line per engine component that content may name.
void RegisterEngineComponents() {
    ComponentRegistry::Register<Camera>("Camera", [](FieldTable<Camera>& f) {
        f.Field("orthographicSize", &Camera::orthographicSize);
    });
}

}  // namespace Engine
