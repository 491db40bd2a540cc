#pragma once

namespace App {

// The start-up and scene-flow components content may name.
void RegisterBootComponents();

}  // namespace App
