/*
 * Creates the touch-blocking overlay from its template and removes it again. Show either returns a
 * usable dialog or throws.
 */
#include "framework/Scenes/BlockDialog.h"

#include <stdexcept>
#include <string>

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Halvorin {

BlockDialog* BlockDialog::Show() {
    Engine::GameObject* object = Engine::Instantiate(kTemplate);
    if (object == nullptr) {
        throw std::runtime_error(std::string("Cannot show the block dialog: the template \"") +
                                 kTemplate + "\" cannot be loaded");
    }
    auto* dialog = object->GetComponent<BlockDialog>();
    if (dialog == nullptr) {
        // Without this the instantiated panel would stay in the world with nobody holding a dialog
        // to hide it.
        object->world().Destroy(object);
        throw std::runtime_error(std::string("Cannot show the block dialog: the template \"") +
                                 kTemplate + "\" has no BlockDialog on its root");
    }
    return dialog;
}

void BlockDialog::Hide() {
    // Destroys the whole object, not just this component, so the panel goes too.
    world().Destroy(&gameObject());
}

}  // namespace Halvorin
