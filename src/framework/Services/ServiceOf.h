#pragma once

#include "framework/Services/ServiceAttribute.h"

namespace Halvorin {

// Declares the service name of an interface. Untagged types leave it unspecialised; a tagged one
// specialises it next to its own declaration:
//
//     template <>
//     struct Halvorin::ServiceOf<IMultiAdsManager> {
//         static ServiceAttribute Attribute() { return ServiceAttribute("IMultiAdsManager"); }
//     };
//
// A specialisation belongs to exactly one type, so, unlike a static member, it is not inherited:
// an interface deriving from a tagged one is not tagged itself unless it says so.
template <class T>
struct ServiceOf {};

}  // namespace Halvorin
