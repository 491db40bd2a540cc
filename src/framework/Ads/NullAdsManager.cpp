/*
 * Builds the base manager over a null bridge, with no banner-loaded callback, and moves both
 * shared managers on to it.
 */
#include "framework/Ads/NullAdsManager.h"

#include <utility>

#include "framework/Ads/NullAdsBridge.h"

namespace Halvorin {

NullAdsManager::NullAdsManager(std::shared_ptr<IAnalyticsManager> analyticsManager,
                               std::shared_ptr<IAudioManager> audioManager)
    : BaseAdsManager(std::make_unique<Internal::NullAdsBridge>(), nullptr,
                     std::move(analyticsManager), std::move(audioManager)) {}

}  // namespace Halvorin
