#pragma once

namespace Halvorin {

// The mediation networks an ad impression can come from. The values are fixed: analytics and the
// ad network bridge pass them on.
enum class AdNetwork {
    AdColony = 0,
    AdMob = 1,
    AppLovin = 2,
    InMobi = 3,
    IronSource = 4,
    MetaAudienceNetwork = 5,
    Mintegral = 6,
    Pangle = 7,
    PubMatic = 8,
    Smaato = 9,
    Tapjoy = 10,
    EngineAds = 11,
    LiftoffMonetize = 12,
};

// The enumerator's own name ("AdMob"); "Unknown" for a value outside the list.
const char* AdNetworkName(AdNetwork network);

}  // namespace Halvorin
