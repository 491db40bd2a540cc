/*
 * Moves each ad into a newly made wrapper of its own kind, which then owns it. A null pointer is
 * refused with std::invalid_argument by the AutoLoadAd constructor beneath all three wrappers.
 */
#include "framework/Ads/AdExtensions.h"

#include "framework/Ads/AutoLoadAd.h"
#include "framework/Ads/AutoLoadBannerAd.h"
#include "framework/Ads/AutoLoadFullScreenAd.h"

namespace Halvorin::Internal {

std::unique_ptr<IAd> AdExtensions::AutoLoad(std::unique_ptr<IAd> ad) {
    return std::make_unique<AutoLoadAd>(std::move(ad));
}

std::unique_ptr<IBannerAd> AdExtensions::AutoLoad(std::unique_ptr<IBannerAd> ad) {
    return std::make_unique<AutoLoadBannerAd>(std::move(ad));
}

std::unique_ptr<IFullScreenAd> AdExtensions::AutoLoad(std::unique_ptr<IFullScreenAd> ad) {
    return std::make_unique<AutoLoadFullScreenAd>(std::move(ad));
}

}  // namespace Halvorin::Internal
