#pragma once

#include <cstdint>
#include <optional>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Display.h"
#include "engine/ui/RectTransform.h"

namespace Halvorin {

// Fits a UI panel (the RectTransform on its own object) to the device's safe area by setting
// its anchors, and fits it again whenever the orientation or the screen size changes.
class SafeAreaLayer : public Engine::Component {
public:
    enum class ScreenOrientation { Portrait, Landscape };

    bool _mirrorEnabled = false;  // make the left and right insets equal (the larger one)
    bool _conformX = true;
    bool _conformY = true;
    bool _logEnabled = false;
    Engine::Handle<Engine::RectTransform> _panel;
    std::optional<ScreenOrientation> _orientation;  // unset until the first refresh
    std::int32_t _screenWidth = 0;
    std::int32_t _screenHeight = 0;
    Engine::Rect _safeArea;

    static void Fields(Engine::FieldTable<SafeAreaLayer>& f) {
        f.Field("_mirrorEnabled", &SafeAreaLayer::_mirrorEnabled)
            .Field("_conformX", &SafeAreaLayer::_conformX)
            .Field("_conformY", &SafeAreaLayer::_conformY)
            .Field("_logEnabled", &SafeAreaLayer::_logEnabled);
    }

    void Awake() override;
    void Update() override { Refresh(); }

private:
    void Refresh();
    void ApplySafeArea(Engine::Rect area);
};

}  // namespace Halvorin
