#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "framework/Services/InjectAttribute.h"
#include "framework/Services/ObserverHandle.h"
#include "game/ads/IMultiAdsManager.h"

namespace App {

// The bottom bar of the menus: it moves up to clear the banner advertisement once one has
// loaded, and back to where it was laid out when there is none.
class UIBottom : public Engine::Component {
public:
    static constexpr float DefaultCanvasHeight = 1920.0f;

    int extraSpaceBanner = 20;
    Engine::Handle<Engine::RectTransform> _rectTransform;
    Engine::Vec2 _defaultPosition;
    std::shared_ptr<IMultiAdsManager> _adsManager;
    Halvorin::ObserverHandle _handle;  // after _adsManager: it must go first

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckBannerVisible();
    void ResetPosition();

    static void Fields(Engine::FieldTable<UIBottom>& f) {
        f.Field("extraSpaceBanner", &UIBottom::extraSpaceBanner);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UIBottom::_adsManager);
    }
};

}  // namespace App
