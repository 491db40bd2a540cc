#pragma once

namespace App {

// The screen components content may name, the content check of the screens (templates of
// MyPrefabPath, language keys) and the "screens" member of --dump-state.
void RegisterScreenComponents();

}  // namespace App
