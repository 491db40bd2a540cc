/*
 * Creates the ads of each format over one shared LocalAdNetwork and passes ad revenue on to a
 * listener. Initialize starts the network and stores the listener only once the start is reported;
 * until then OnAdPaid drops what it is given. The Create methods choose a unit id and go through
 * CreateFullScreenAd or CreateBanner, which wrap a format's own bridge in a base ad and hand that
 * bridge this object and the network.
 */
#include "bridges/admob/AdMobAdBridge.h"

#include <stdexcept>
#include <utility>

#include "bridges/admob/AdMobAppOpenAdBridge.h"
#include "bridges/admob/AdMobBannerAdBridge.h"
#include "bridges/admob/AdMobInterstitialAdBridge.h"
#include "bridges/admob/AdMobRewardedAdBridge.h"
#include "bridges/admob/AdMobRewardedInterstitialAdBridge.h"
#include "framework/Ads/AdExtensions.h"
#include "framework/Ads/BaseBannerAd.h"
#include "framework/Ads/BaseFullScreenAd.h"
#include "framework/Ads/NullBannerAd.h"
#include "framework/Ads/NullFullScreenAd.h"

namespace Halvorin::Internal {

AdMobAdBridge::AdMobAdBridge(std::unique_ptr<ServiceLocator> serviceLocator, AdUnitIds ids,
                             bool useAdaptiveBannerAd, std::vector<std::string> testDeviceIds,
                             std::shared_ptr<LocalAdNetwork> network)
    : _serviceLocator(std::move(serviceLocator)),
      _adUnitIds(std::move(ids)),
      _useAdaptiveBannerAd(useAdaptiveBannerAd),
      _testDeviceIds(std::move(testDeviceIds)),
      _network(std::move(network)) {
    // The checks read the members because the parameters have already been moved from.
    if (!_serviceLocator) throw std::invalid_argument("AdMobAdBridge: no service registry");
    if (!_network) throw std::invalid_argument("AdMobAdBridge: no ad network");
}

AdMobAdBridge::~AdMobAdBridge() = default;

Engine::Task<bool> AdMobAdBridge::Initialize(IAdListener& listener) {
    // Taken before the wait, since this object may be destroyed while the coroutine is suspended;
    // the check after the wait then keeps it from writing to a dead member.
    std::weak_ptr<int> alive = _lifetime;
    _network->SetRaiseAdEventsOnMainThread(true);
    Engine::CompletionSource<void> started;
    // The callback holds its own copy of the completion source and ignores the status, so any
    // status counts as started and the task yields true.
    _network->Initialize(
        [started](const std::string& /*status*/) mutable { started.TrySetResult(); });
    _network->SetRequestConfiguration(_testDeviceIds);
    co_await started.Task();
    if (!alive.expired()) _listener = &listener;
    co_return true;
}

Engine::Task<void> AdMobAdBridge::OpenInspector() {
    Engine::CompletionSource<void> closed;
    // An error ends the wait just as a normal close does, and the caller is not told of it. No
    // member is touched after the wait, so no lifetime check is needed.
    _network->OpenAdInspector(
        [closed](const std::optional<std::string>& /*error*/) mutable { closed.TrySetResult(); });
    co_await closed.Task();
}

void AdMobAdBridge::OnAdPaid(std::int64_t value, const std::string& currencyCode, AdFormat format,
                             const std::string& adUnit, const std::string& adSourceName) {
    if (_listener == nullptr) return;
    // The value arrives in millionths of the currency unit: 2500000 becomes 2.5. The division is
    // done in float, so the double passed on carries float rounding.
    const float revenue = static_cast<float>(value) / 1000000.0f;
    _listener->OnAdPaid(AdNetwork::AdMob, adSourceName, static_cast<double>(revenue), currencyCode,
                        format, adUnit);
}

template <class Bridge>
std::unique_ptr<IFullScreenAd> AdMobAdBridge::CreateFullScreenAd(const std::string& id) {
    // An empty id yields a null-object ad, so callers get a non-null pointer either way and no
    // bridge is built.
    if (id.empty()) return std::make_unique<NullFullScreenAd>();
    return AdExtensions::AutoLoad(std::make_unique<BaseFullScreenAd>(
        *_serviceLocator, std::make_unique<Bridge>(id, *this, _network)));
}

std::unique_ptr<IBannerAd> AdMobAdBridge::CreateBanner(const std::string& id, bool isAdaptive,
                                                       bool isRect) {
    if (id.empty()) return std::make_unique<NullBannerAd>();
    return std::make_unique<BaseBannerAd>(
        *_serviceLocator,
        std::make_unique<AdMobBannerAdBridge>(id, isAdaptive, isRect, *this, _network));
}

std::unique_ptr<IBannerAd> AdMobAdBridge::CreateBannerAd() {
    return CreateBanner(_adUnitIds._bannerAdId, _useAdaptiveBannerAd, false);
}

std::unique_ptr<IBannerAd> AdMobAdBridge::CreateRectAd() {
    // A rectangle is never adaptive, whatever _useAdaptiveBannerAd says.
    return CreateBanner(_adUnitIds._rectAdId, false, true);
}

std::unique_ptr<IFullScreenAd> AdMobAdBridge::CreateAppOpenAd() {
    return CreateFullScreenAd<AdMobAppOpenAdBridge>(_adUnitIds._appOpenAdId);
}

std::unique_ptr<IFullScreenAd> AdMobAdBridge::CreateInterstitialAd() {
    return CreateFullScreenAd<AdMobInterstitialAdBridge>(_adUnitIds._interstitialAdId);
}

std::unique_ptr<IFullScreenAd> AdMobAdBridge::CreateRewardedInterstitialAd() {
    return CreateFullScreenAd<AdMobRewardedInterstitialAdBridge>(
        _adUnitIds._rewardedInterstitialAdId);
}

std::unique_ptr<IFullScreenAd> AdMobAdBridge::CreateRewardedAd() {
    return CreateFullScreenAd<AdMobRewardedAdBridge>(_adUnitIds._rewardedAdId);
}

}  // namespace Halvorin::Internal
