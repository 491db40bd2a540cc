/*
 * Builds the banner wrapper: the base takes ownership and rejects null, then the cast recovers the
 * banner interface from _ad.
 */
#include "framework/Ads/AutoLoadBannerAd.h"

#include <utility>

namespace Halvorin::Internal {

AutoLoadBannerAd::AutoLoadBannerAd(std::unique_ptr<IBannerAd> ad)
    : AutoLoadAd(std::move(ad)), _bannerAd(dynamic_cast<IBannerAd*>(_ad.get())) {}

}  // namespace Halvorin::Internal
