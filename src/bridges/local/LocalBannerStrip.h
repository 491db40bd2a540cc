#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Halvorin {

// A banner of the local ad network in a window: a house-ad strip drawn over the game. Its frame
// is laid out in density-independent units and scaled to pixels, so it looks the same on any
// screen.
class LocalBannerStrip : public Engine::Component {
public:
    static constexpr const char* kTemplate = "LocalAds/Prefabs/Banner";

    struct Texts {
        std::string _language;
        std::string _ad;
        std::string _headline;
        static void Fields(Engine::FieldTable<Texts>& f);
    };

    Engine::Handle<Engine::RectTransform> _frame;
    Engine::Handle<Engine::Text> _badge;
    Engine::Handle<Engine::Text> _headline;
    std::vector<Texts> _texts;  // the first is used for a language it lacks

    static void Fields(Engine::FieldTable<LocalBannerStrip>& f);

    // A strip from the template in that language, kept across scene loads; null, with the
    // loader's error, when the template cannot be made.
    static LocalBannerStrip* Create(const std::string& language);

    // Its top-left corner in pixels from the top-left of the screen, its size in
    // density-independent units and the pixels per unit.
    void Place(Engine::Vec2 topLeftPixels, Engine::Vec2 sizeDp, float pixelScale);
    void Remove();
    // Called again whenever the screen changes size (a resized window), to place it anew.
    void SetLayout(std::function<void()> layout) { _layout = std::move(layout); }

    void LateUpdate() override;

    // Where it is drawn, in screen pixels (origin bottom-left).
    Engine::Rect ScreenRect() const;

private:
    std::function<void()> _layout;
    int _screenWidth = 0;
    int _screenHeight = 0;
};

}  // namespace Halvorin
