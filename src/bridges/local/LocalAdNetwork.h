#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridges/local/LocalServiceSettings.h"
#include "engine/core/Async.h"
#include "framework/Ads/AdFormat.h"

namespace Halvorin {

class LocalFullScreenAd;

// Stands in for the mobile-ads SDK: a network of our own whose every answer is set in the "ads"
// section of the local service settings (see LocalServiceSettings), so that each path can be
// forced. Its ads are house ads for the game. Every event reaches the caller from the main loop
// (never inline), as the SDK does with main-thread delivery on, and every request and event is
// an "ad" line of the headless trace.
class LocalAdNetwork : public std::enable_shared_from_this<LocalAdNetwork> {
public:
    using Settings = LocalServiceSettings::Ads;
    using AdUnit = LocalServiceSettings::AdUnit;

    // How a load ended.
    struct LoadOutcome {
        enum Kind { Loaded, Failed, Empty } kind = Loaded;
        std::string message;  // when failed
    };
    using LoadCallback = std::function<void(std::shared_ptr<LocalFullScreenAd> ad,
                                            const std::optional<std::string>& error)>;

    // Made through std::make_shared: its waits hold it weakly.
    explicit LocalAdNetwork(Settings settings);

    void SetRaiseAdEventsOnMainThread(bool on) { _mainThreadEvents = on; }
    bool RaisesAdEventsOnMainThread() const { return _mainThreadEvents; }

    // Answers with a status text after the settings' delay, or never (so asked, or without an
    // application id, which is also an error in the log). Ready to load from then on.
    void Initialize(std::function<void(const std::string& status)> onInitialized);
    bool IsInitialized() const { return _initialized; }
    void SetRequestConfiguration(std::vector<std::string> testDeviceIds);
    const std::vector<std::string>& TestDeviceIds() const { return _testDeviceIds; }
    // The debugging console: it has nothing to show here and closes at once.
    void OpenAdInspector(std::function<void(const std::optional<std::string>& error)> onClosed);

    // Loads a full-screen ad of the format for the ad unit; the callback receives the ad, or the
    // error's message, or neither (as the settings ask). An app-open load names the orientation.
    void LoadAd(AdFormat format, const std::string& adUnitId, LoadCallback callback,
                std::optional<bool> portrait = std::nullopt);

    // One load of the format's ad unit as the settings answer it, counted for failFirst. Used by
    // full-screen loads and banners alike.
    Engine::Task<LoadOutcome> RunLoad(AdFormat format, std::string adUnitId,
                                      std::optional<bool> portrait = std::nullopt);

    const AdUnit& Unit(AdFormat format) const { return _settings.Unit(format); }
    const std::string& ApplicationId() const { return _settings._applicationId; }
    // Pixels per density-independent unit: the development host's, screen height / 1080.
    static float PixelScale();
    // "en" or "vi": the settings' language, else the device's (LANGUAGE, LC_ALL, LC_MESSAGES,
    // LANG).
    const std::string& Language() const { return _language; }
    // Whether a shown ad is a page that a player sees and closes: a window draws the world.
    // Otherwise (headless, or nothing drawing) an ad closes by itself after its duration.
    static bool ShowsPages();

    // Runs `event` from the main loop, as the SDK delivers its events.
    static void Deliver(std::function<void()> event);

private:
    static Engine::Task<void> RunInitialize(std::weak_ptr<LocalAdNetwork> network,
                                            LocalServiceSettings::Behaviour behaviour,
                                            std::function<void(const std::string&)> callback);
    static Engine::Task<void> RunLoadAd(std::shared_ptr<LocalAdNetwork> network, AdFormat format,
                                        std::string adUnitId, LoadCallback callback,
                                        std::optional<bool> portrait);

    Settings _settings;
    std::string _language;
    bool _mainThreadEvents = false;
    bool _initialized = false;
    std::vector<std::string> _testDeviceIds;
    std::array<int, 6> _loadCount{};  // by AdFormat value
};

}  // namespace Halvorin
