#pragma once

#include "framework/Services/Interfaces.h"

namespace Halvorin {

// The interfaces and base classes a type derives from, in the order it lists them. C++ cannot
// enumerate a class's bases, so a class that is provided as a service, and an interface that
// inherits another, declare them:
//
//     template <>
//     struct Halvorin::Implements<ManagerMultiAds>
//         : Halvorin::Interfaces<Halvorin::ObserverManager<AdObserver>, IMultiAdsManager> {};
//
// Base classes are followed to their own interfaces; every listed type must be a base of T.
template <class T>
struct Implements : Interfaces<> {};

}  // namespace Halvorin
