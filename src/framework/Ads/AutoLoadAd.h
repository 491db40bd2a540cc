#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Async.h"
#include "framework/Ads/IAd.h"

namespace Halvorin::Internal {

// Keeps an ad loaded: it starts loading when initialised, retries a failed load after
// 2, 4, 8, 16, 32 and then every 64 seconds (real time, so a paused game keeps loading), never
// gives up, and lets every Load during a run join that run.
class AutoLoadAd : public virtual IAd {
public:
    explicit AutoLoadAd(std::unique_ptr<IAd> ad);
    ~AutoLoadAd() override;
    AutoLoadAd(const AutoLoadAd&) = delete;
    AutoLoadAd& operator=(const AutoLoadAd&) = delete;

    std::int32_t AddObserver(AdObserver observer) override;
    bool RemoveObserver(std::int32_t id) override;
    void DispatchEvent(const Dispatcher& dispatcher) override;

    bool IsLoaded() const override;
    // Initialises the wrapped ad and starts loading it.
    void Initialize() override;
    // Answers true once a loading run has loaded an ad; fails only with an error of the run.
    Engine::Task<bool> Load() override;
    void Dispose() override;

    // The wait after the n-th failed attempt in a row, in milliseconds.
    static int BackOffMilliseconds(int failures);

protected:
    std::unique_ptr<IAd> _ad;
    Engine::Task<void> _loadTask;  // the run in progress, or empty
    // Expires with the wrapper: runs and shows that end later touch nothing of it.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);

private:
    static Engine::Task<void> LoadingRun(IAd* ad, std::weak_ptr<int> alive);
};

}  // namespace Halvorin::Internal
