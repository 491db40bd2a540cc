/*
 * Records analytics calls as JSON: the LogEvent overloads build a parameter object, tag it with
 * the kind of call, and hand it to Record, which writes the file line and then the trace line.
 */
#include "bridges/firebase/LocalFirebaseAnalytics.h"

#include "engine/core/Trace.h"

namespace Halvorin {

LocalFirebaseAnalytics::LocalFirebaseAnalytics(const std::string& dataDir)
    : _file(dataDir, FileName) {}

// Null params mean a call without parameters: the file line then has no "params" key, while the
// trace line carries an empty object.
void LocalFirebaseAnalytics::Record(const char* call, const std::string& name,
                                    const nlohmann::ordered_json& params) {
    nlohmann::ordered_json line = {{"call", call}, {"event", name}};
    if (!params.is_null()) line["params"] = params;
    _file.Append(line);
    if (!Engine::Trace::IsOpen()) return;
    // Converting to nlohmann::json sorts the keys, so "value" then "currency" in the file becomes
    // "currency" then "value" in the trace.
    const nlohmann::json traced =
        params.is_null() ? nlohmann::json::object() : nlohmann::json(params);
    Engine::Trace::Write("analytics", name, {{"backend", "firebase"}, {"params", traced}});
}

void LocalFirebaseAnalytics::LogEvent(const std::string& name) {
    Record("event", name, nullptr);
}

void LocalFirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                      std::int32_t value) {
    Record("int", name, {{parameterName, value}});
}

void LocalFirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                      std::int64_t value) {
    Record("long", name, {{parameterName, value}});
}

void LocalFirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                      double value) {
    Record("double", name, {{parameterName, value}});
}

void LocalFirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                      const std::string& value) {
    Record("string", name, {{parameterName, value}});
}

void LocalFirebaseAnalytics::LogEvent(const std::string& name,
                                      const std::vector<Parameter>& parameters) {
    // Starting from an object and not from null makes an empty list write "params" as {}. When two
    // parameters share a name, the later value replaces the earlier one.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const Parameter& parameter : parameters) {
        std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
    }
    Record("parameters", name, params);
}

}  // namespace Halvorin
