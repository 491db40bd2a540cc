#pragma once

#include <memory>

#include "framework/Ads/AutoLoadAd.h"
#include "framework/Ads/IFullScreenAd.h"

namespace Halvorin::Internal {

// A full-screen ad kept loaded: after every show, however it ended, a new ad is fetched (or the
// fetch under way is joined).
class AutoLoadFullScreenAd final : public AutoLoadAd, public IFullScreenAd {
public:
    explicit AutoLoadFullScreenAd(std::unique_ptr<IFullScreenAd> ad);

    Engine::Task<AdShowResult> Show() override;

private:
    IFullScreenAd* _fullScreenAd;  // the wrapped ad, owned as _ad
};

}  // namespace Halvorin::Internal
