#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "bridges/local/JsonLinesFile.h"

namespace Halvorin {

// Stands in for the Firebase analytics service: every call is one line of
// "analytics_firebase.jsonl" in the data folder, naming the call that was made ("event" without
// parameters, "int", "long", "double" or "string" for one, "parameters" for a list), and one
// "analytics" line of the headless trace.
class LocalFirebaseAnalytics {
public:
    using ParameterValue = std::variant<std::int64_t, double, std::string>;
    struct Parameter {
        std::string name;
        ParameterValue value;
    };

    static constexpr const char* FileName = "analytics_firebase.jsonl";
    static constexpr const char* EventScreenView = "screen_view";
    static constexpr const char* ParameterScreenName = "screen_name";

    explicit LocalFirebaseAnalytics(const std::string& dataDir);

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::string& parameterName, std::int32_t value);
    void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value);
    void LogEvent(const std::string& name, const std::string& parameterName, double value);
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& value);
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    const std::string& Path() const { return _file.Path(); }

private:
    void Record(const char* call, const std::string& name, const nlohmann::ordered_json& params);

    JsonLinesFile _file;
};

}  // namespace Halvorin
