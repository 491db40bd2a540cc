/*
 * Scales only the height of the camera's view: 2280 safe pixels of 2400 give 0.95.
 */
#include "game/screens/device/CameraSafeArea.h"

#include "engine/platform/Display.h"

namespace App {

void CameraSafeArea::Start() {
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    camera->rect.height = Engine::Screen::safeArea().height / float(Engine::Screen::height());
}

}  // namespace App
