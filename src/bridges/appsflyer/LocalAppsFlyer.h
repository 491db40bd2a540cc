#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridges/local/JsonLinesFile.h"
#include "bridges/local/LocalServiceSettings.h"
#include "engine/core/Async.h"

namespace Halvorin {

// Stands in for the install-attribution service and its ad-revenue module: the start, every event
// and every ad revenue report are one line of "attribution.jsonl" in the data folder and one
// "analytics" line of the headless trace. The developer key is kept in memory only: it is never
// written anywhere.
class LocalAppsFlyer {
public:
    using StringMap = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* FileName = "attribution.jsonl";

    LocalAppsFlyer(const std::string& dataDir, LocalServiceSettings::Behaviour startBehaviour);

    void InitSDK(const std::string& devKey, const std::string& appId);
    void SetIsDebug(bool isDebug);
    void StartAdRevenue();
    void SetAdRevenueIsDebug(bool isDebug);
    // Answers as the settings ask; refuses a developer key that is not 21 letters and digits, as
    // the service would.
    Engine::Task<void> StartSDK();

    void SendEvent(const std::string& name, const StringMap& values);
    void LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, double revenue,
                      const std::string& currencyCode, const StringMap& additionalParameters);

    bool IsStarted() const { return _started; }
    const std::string& Path() const { return _file.Path(); }

private:
    void Write(const std::string& traceName, nlohmann::ordered_json line,
               const nlohmann::ordered_json& params);

    JsonLinesFile _file;
    LocalServiceSettings::Behaviour _startBehaviour;
    std::string _devKey;
    std::string _appId;
    bool _isDebug = false;
    bool _adRevenue = false;
    bool _adRevenueIsDebug = false;
    bool _started = false;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Halvorin
