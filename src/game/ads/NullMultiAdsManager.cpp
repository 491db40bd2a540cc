/*
 * Installs the ad-free manager only when resolving IMultiAdsManager throws, so a real policy has
 * to be provided before this call to be kept.
 */
#include "game/ads/NullMultiAdsManager.h"

#include <exception>
#include <memory>

#include "framework/Services/ServiceLocator.h"

namespace App {

void NullMultiAdsManager::ProvideIfMissing() {
    Halvorin::IServiceLocator& locator = Halvorin::ServiceLocator::Instance();
    try {
        locator.Resolve<IMultiAdsManager>();
    } catch (const std::exception&) {
        locator.Provide(std::make_shared<NullMultiAdsManager>());
    }
}

}  // namespace App
