#pragma once

namespace Halvorin {

// The components of the local ad network's pages, strips and showcase scene.
void RegisterLocalAdComponents();

}  // namespace Halvorin
