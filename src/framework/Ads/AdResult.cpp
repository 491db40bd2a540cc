/*
 * Turns the outcome of a show into string literals: one spelling for the trace, one for analytics.
 * Both switches cover the whole enum without a default, so a new result needs a case in each.
 */
#include "framework/Ads/AdResult.h"

namespace Halvorin {

const char* AdResultName(AdResult result) {
    switch (result) {
        case AdResult::NotConfigured:
            return "NotConfigured";
        case AdResult::NotInitialized:
            return "NotInitialized";
        case AdResult::NotLoaded:
            return "NotLoaded";
        case AdResult::Canceled:
            return "Canceled";
        case AdResult::Completed:
            return "Completed";
        case AdResult::Capped:
            return "Capped";
        case AdResult::Failed:
            return "Failed";
    }
    return "Unknown";
}

const char* AdResultTrackingName(AdResult result) {
    switch (result) {
        case AdResult::NotConfigured:
            return "not_configured";
        case AdResult::NotInitialized:
            return "not_initialized";
        case AdResult::NotLoaded:
            return "not_loaded";
        case AdResult::Canceled:
            return "canceled";
        case AdResult::Completed:
            return "completed";
        case AdResult::Capped:
            return "capped";
        case AdResult::Failed:
            return "failed";
    }
    // Reached only by a value outside the enum; the fallback is lower case like the other tracking
    // names, whereas AdResultName answers "Unknown".
    return "unknown";
}

}  // namespace Halvorin
