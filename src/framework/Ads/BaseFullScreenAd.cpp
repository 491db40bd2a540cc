/*
 * Passes loads and shows to the bridge as coroutines and turns their answers into log lines and,
 * for loads, observer events. Initialize must run first; until then both answer without asking the
 * bridge. Each takes a weak pointer to _lifetime before waiting and tests it before touching
 * members again.
 */
#include "framework/Ads/BaseFullScreenAd.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Halvorin::Internal {

BaseFullScreenAd::BaseFullScreenAd(IServiceLocator& registry,
                                   std::unique_ptr<IFullScreenAdBridge> bridge)
    : _bridge(std::move(bridge)) {
    if (!_bridge) throw std::invalid_argument("BaseFullScreenAd: no bridge");
    registry.ResolveInjection(*this);
}

BaseFullScreenAd::~BaseFullScreenAd() = default;

void BaseFullScreenAd::Initialize() {
    _bridge->Initialize();
    _initialized = true;
}

bool BaseFullScreenAd::IsLoaded() const {
    return _bridge->IsLoaded();
}

Engine::Task<bool> BaseFullScreenAd::Load() {
    if (!_initialized) co_return false;
    std::weak_ptr<int> alive = _lifetime;
    const std::pair<bool, std::string> answer = co_await _bridge->Load();
    // Past this wait the slot may be gone; the caller then hears false, even for a loaded ad, and
    // no observer is told.
    if (alive.expired()) co_return false;
    if (answer.first) {
        DispatchEvent([](const AdObserver& observer) {
            if (observer.OnLoaded) observer.OnLoaded();
        });
        co_return true;
    }
    const std::string& message = answer.second;
    _logManager->Log("message=" + message);
    DispatchEvent([&message](const AdObserver& observer) {
        if (observer.OnFailedToLoad) observer.OnFailedToLoad(message);
    });
    co_return false;
}

Engine::Task<AdShowResult> BaseFullScreenAd::Show() {
    if (!_initialized) co_return AdShowResult{AdResult::NotInitialized, "No ads"};
    if (!_bridge->IsLoaded()) co_return AdShowResult{AdResult::NotLoaded, "No ads"};
    std::weak_ptr<int> alive = _lifetime;
    const AdShowResult result = co_await _bridge->Show();
    // The result lives in the coroutine, not the slot, so it still reaches the caller after the
    // slot is destroyed; only the log line is lost.
    if (!alive.expired()) {
        _logManager->Log("result=" + std::string(AdResultName(result.first)) +
                         " message=" + result.second);
    }
    co_return result;
}

void BaseFullScreenAd::Dispose() {
    _bridge->Dispose();
}

}  // namespace Halvorin::Internal
