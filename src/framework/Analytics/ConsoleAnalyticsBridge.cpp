/*
 * Turns each screen, event or ad revenue call into one FastLog::Info message, with Text formatting
 * the parameter values.
 */
#include "framework/Analytics/ConsoleAnalyticsBridge.h"

#include "framework/Logs/FastLog.h"

namespace Halvorin::Internal {

Engine::Task<bool> ConsoleAnalyticsBridge::Initialize() {
    return Engine::FromResult(true);
}

std::string ConsoleAnalyticsBridge::Text(const AnalyticsValue& value) {
    // The cases rely on the enum following the order of the variant's alternatives: std::get
    // throws std::bad_variant_access when the type asked for is not the one held.
    switch (KindOf(value)) {
        case AnalyticsValueKind::Bool:
            return std::get<bool>(value) ? "true" : "false";
        case AnalyticsValueKind::Int32:
            return std::to_string(std::get<std::int32_t>(value));
        case AnalyticsValueKind::Int64:
            return std::to_string(std::get<std::int64_t>(value));
        case AnalyticsValueKind::Float:
            return InvariantText(std::get<float>(value));
        case AnalyticsValueKind::Double:
            return InvariantText(std::get<double>(value));
        case AnalyticsValueKind::String:
            return std::get<std::string>(value);
    }
    // Reached only when no case matches, as with a variant left valueless by an exception.
    return {};
}

void ConsoleAnalyticsBridge::LogScreen(const std::optional<std::string>& name) {
    // No name gives "screen=" with nothing after it.
    FastLog::Info("screen=" + name.value_or(""));
}

void ConsoleAnalyticsBridge::LogEvent(const std::string& name,
                                      const AnalyticsParameters& parameters) {
    // An event level_start with level=3 and hard=true becomes "[level_start] [level=3]
    // [hard=true]".
    std::string line = "[" + name + "]";
    for (const auto& [key, value] : parameters)
        line += " [" + key + "=" + Text(value) + "]";
    FastLog::Info(line);
}

void ConsoleAnalyticsBridge::LogAdRevenue(AdNetwork /*mediationNetwork*/,
                                          const std::string& monetizationNetwork, double revenue,
                                          const std::string& /*currencyCode*/, AdFormat format,
                                          const std::string& /*adUnit*/,
                                          const AnalyticsParameters& /*extraParameters*/) {
    // The message leaves out the currency, the ad unit, the mediation network and the extra
    // parameters.
    FastLog::Info("[network=" + monetizationNetwork + "] revenue=" + InvariantText(revenue) +
                  " format=" + AdFormatName(format));
}

}  // namespace Halvorin::Internal
