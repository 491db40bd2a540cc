/*
 * Writes ad steps to the engine trace under the "ad" category, merging any details into one JSON
 * object.
 */
#include "framework/Ads/AdTrace.h"

#include "engine/core/Trace.h"

namespace Halvorin::Internal {

void TraceAd(std::string_view step, AdFormat format, nlohmann::json details) {
    nlohmann::json extra = {{"format", AdFormatName(format)}};
    // Details are merged last, so a "format" key among them would replace the one set above. The
    // default argument is JSON null, not an object, and adds nothing.
    if (details.is_object()) extra.update(details);
    Engine::Trace::Write("ad", step, extra);
}

void TraceAd(std::string_view step, nlohmann::json details) {
    Engine::Trace::Write("ad", step, details.is_object() ? details : nlohmann::json());
}

}  // namespace Halvorin::Internal
