#pragma once

namespace App {

// The home screen's components content may name.
void RegisterHomeComponents();

}  // namespace App
