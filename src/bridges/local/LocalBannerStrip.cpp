/*
 * Creates the banner's strip from a template and places its frame on the screen. The strip does
 * not work out its own position: its owner calls Place, and registers a layout callback that
 * LateUpdate runs when the screen size differs from the last one seen, so that the owner can call
 * Place again.
 */
#include "bridges/local/LocalBannerStrip.h"

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"

namespace Halvorin {

void LocalBannerStrip::Texts::Fields(Engine::FieldTable<Texts>& f) {
    f.Field("_language", &Texts::_language)
        .Field("_ad", &Texts::_ad)
        .Field("_headline", &Texts::_headline);
}

void LocalBannerStrip::Fields(Engine::FieldTable<LocalBannerStrip>& f) {
    f.Field("_frame", &LocalBannerStrip::_frame)
        .Field("_badge", &LocalBannerStrip::_badge)
        .Field("_headline", &LocalBannerStrip::_headline)
        .Field("_texts", &LocalBannerStrip::_texts);
}

LocalBannerStrip* LocalBannerStrip::Create(const std::string& language) {
    Engine::GameObject* object = Engine::Instantiate(kTemplate);
    if (object == nullptr) return nullptr;
    auto* strip = object->GetComponent<LocalBannerStrip>();
    if (strip == nullptr) {
        Engine::Log::Error(std::string("The banner template \"") + kTemplate +
                           "\" has no LocalBannerStrip on its root");
        object->world().Destroy(object);
        return nullptr;
    }
    object->world().DontDestroyOnLoad(object);
    // Starts from the first entry as the fallback. The loop does not stop at a match, so of two
    // entries in the same language the later one is used; with no entries the template's own texts
    // stay.
    const Texts* chosen = strip->_texts.empty() ? nullptr : &strip->_texts.front();
    for (const Texts& texts : strip->_texts) {
        if (texts._language == language) chosen = &texts;
    }
    if (chosen) {
        if (Engine::Text* badge = strip->_badge.Get()) badge->SetText(chosen->_ad);
        if (Engine::Text* headline = strip->_headline.Get()) headline->SetText(chosen->_headline);
    }
    return strip;
}

void LocalBannerStrip::Place(Engine::Vec2 topLeftPixels, Engine::Vec2 sizeDp, float pixelScale) {
    Engine::RectTransform* frame = _frame.Get();
    if (frame == nullptr) return;
    // The canvas has no scaler: its units are screen pixels, y up from the bottom edge.
    frame->SetAnchors({0, 1}, {0, 1});
    // With the pivot at the top left, the anchored position is the frame's corner, and scaling
    // grows it right and down from there.
    frame->SetPivot({0, 1});
    // The y is negated because the caller measures downwards: 30 pixels below the top edge becomes
    // -30.
    frame->SetAnchoredPosition({topLeftPixels.x, -topLeftPixels.y});
    frame->SetSizeDelta(sizeDp);
    // The size stays in density-independent units and the scale turns it into pixels: 320 x 50 at
    // a scale of 2 covers 640 x 100.
    frame->SetLocalScale({pixelScale, pixelScale, 1});
}

// The stored size starts at 0 x 0, so the first call on a real screen also runs the layout.
void LocalBannerStrip::LateUpdate() {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    if (width == _screenWidth && height == _screenHeight) return;
    _screenWidth = width;
    _screenHeight = height;
    if (_layout) _layout();
}

void LocalBannerStrip::Remove() {
    world().Destroy(&gameObject());
}

// Gives a default rectangle when the frame is gone.
Engine::Rect LocalBannerStrip::ScreenRect() const {
    const Engine::RectTransform* frame = _frame.Get();
    return frame ? frame->ScreenRect() : Engine::Rect();
}

}  // namespace Halvorin
