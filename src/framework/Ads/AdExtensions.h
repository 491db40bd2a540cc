#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "framework/Ads/IAd.h"
#include "framework/Ads/IBannerAd.h"
#include "framework/Ads/IFullScreenAd.h"

namespace Halvorin::Internal {

// Wraps an ad for automatic loading, in the wrapper that keeps its kind.
class AdExtensions {
public:
    static std::unique_ptr<IAd> AutoLoad(std::unique_ptr<IAd> ad);
    static std::unique_ptr<IBannerAd> AutoLoad(std::unique_ptr<IBannerAd> ad);
    static std::unique_ptr<IFullScreenAd> AutoLoad(std::unique_ptr<IFullScreenAd> ad);

    // A concrete ad (AutoLoad(std::make_unique<BaseFullScreenAd>(...))) goes to the overload of
    // the most specific interface it implements.
    template <class T>
    requires(!std::is_same_v<T, IAd> && !std::is_same_v<T, IBannerAd> &&
             !std::is_same_v<T, IFullScreenAd> &&
             std::is_base_of_v<IAd, T>) static auto AutoLoad(std::unique_ptr<T> ad) {
        if constexpr (std::is_base_of_v<IFullScreenAd, T>) {
            return AutoLoad(std::unique_ptr<IFullScreenAd>(std::move(ad)));
        } else if constexpr (std::is_base_of_v<IBannerAd, T>) {
            return AutoLoad(std::unique_ptr<IBannerAd>(std::move(ad)));
        } else {
            return AutoLoad(std::unique_ptr<IAd>(std::move(ad)));
        }
    }
};

}  // namespace Halvorin::Internal
