#pragma once

namespace Halvorin {

// A list of types, the direct bases a class declares through Implements<T>.
template <class... Ts>
struct Interfaces {};

}  // namespace Halvorin
