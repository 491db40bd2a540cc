/*
 * Maps a mediation network's enum value to its text through one switch, returning string literals
 * that last for the whole program, so callers must not free them.
 */
#include "framework/Ads/AdNetwork.h"

namespace Halvorin {

const char* AdNetworkName(AdNetwork network) {
    // There is no default label, so compilers that check enum switches can warn when a new
    // enumerator lacks a case.
    switch (network) {
        case AdNetwork::AdColony:
            return "AdColony";
        case AdNetwork::AdMob:
            return "AdMob";
        case AdNetwork::AppLovin:
            return "AppLovin";
        case AdNetwork::InMobi:
            return "InMobi";
        case AdNetwork::IronSource:
            return "IronSource";
        case AdNetwork::MetaAudienceNetwork:
            return "MetaAudienceNetwork";
        case AdNetwork::Mintegral:
            return "Mintegral";
        case AdNetwork::Pangle:
            return "Pangle";
        case AdNetwork::PubMatic:
            return "PubMatic";
        case AdNetwork::Smaato:
            return "Smaato";
        case AdNetwork::Tapjoy:
            return "Tapjoy";
        case AdNetwork::EngineAds:
            return "EngineAds";
        case AdNetwork::LiftoffMonetize:
            return "LiftoffMonetize";
    }
    // Reached when no case matches, as with 13 cast to the enum, whose last value is 12.
    return "Unknown";
}

}  // namespace Halvorin
