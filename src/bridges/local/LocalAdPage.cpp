/*
 * Builds the page from its template, then runs a countdown that decides when it counts as watched
 * and when it may be closed. Open hands the setup to Begin, which fills the texts and wires the
 * buttons; from then on Update lowers _remaining until _watched turns true, and Refresh redraws
 * the page from those two fields. Close and Dismiss are the two ways out, and both set _closed, so
 * whichever comes first makes the other do nothing.
 */
#include "bridges/local/LocalAdPage.h"

#include <cmath>
#include <utility>

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Halvorin {

namespace {

// Replaces the first "{0}" only and returns text without one unchanged: "Reward in {0} s" with 5
// becomes "Reward in 5 s".
std::string WithNumber(std::string text, int number) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(number));
    return text;
}

void SetText(const Engine::Handle<Engine::Text>& target, const std::string& text) {
    if (Engine::Text* t = target.Get()) t->SetText(text);
}

void SetShown(const Engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject().SetActive(shown);
}

void SetShown(const Engine::Handle<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void LocalAdPage::Texts::Fields(Engine::FieldTable<Texts>& f) {
    f.Field("_language", &Texts::_language)
        .Field("_ad", &Texts::_ad)
        .Field("_rewardIn", &Texts::_rewardIn)
        .Field("_rewardGranted", &Texts::_rewardGranted)
        .Field("_headline", &Texts::_headline)
        .Field("_tagline", &Texts::_tagline)
        .Field("_action", &Texts::_action);
}

void LocalAdPage::Fields(Engine::FieldTable<LocalAdPage>& f) {
    f.Field("_badge", &LocalAdPage::_badge)
        .Field("_countdownBadge", &LocalAdPage::_countdownBadge)
        .Field("_countdown", &LocalAdPage::_countdown)
        .Field("_rewardStatus", &LocalAdPage::_rewardStatus)
        .Field("_headline", &LocalAdPage::_headline)
        .Field("_tagline", &LocalAdPage::_tagline)
        .Field("_actionLabel", &LocalAdPage::_actionLabel)
        .Field("_closeButton", &LocalAdPage::_closeButton)
        .Field("_actionButton", &LocalAdPage::_actionButton)
        .Field("_texts", &LocalAdPage::_texts);
}

LocalAdPage* LocalAdPage::Open(Setup setup) {
    Engine::GameObject* object = Engine::Instantiate(kTemplate);
    if (object == nullptr) return nullptr;
    auto* page = object->GetComponent<LocalAdPage>();
    if (page == nullptr) {
        Engine::Log::Error(std::string("The ad page template \"") + kTemplate +
                           "\" has no LocalAdPage on its root");
        object->world().Destroy(object);
        return nullptr;
    }
    object->world().DontDestroyOnLoad(object);
    page->Begin(std::move(setup));
    return page;
}

// The first entry in the page's language wins. The empty fallback is static because the result is
// a reference and must outlive the call.
const LocalAdPage::Texts& LocalAdPage::CurrentTexts() const {
    static const Texts none;
    for (const Texts& texts : _texts) {
        if (texts._language == _setup._language) return texts;
    }
    return _texts.empty() ? none : _texts.front();
}

void LocalAdPage::Begin(Setup setup) {
    _setup = std::move(setup);
    // A negative duration counts as zero, so such a page becomes watched at its first Update; 5000
    // ms gives 5.0 seconds.
    _remaining = std::max(0, _setup._durationMs) / 1000.0;
    const Texts& texts = CurrentTexts();
    SetText(_badge, texts._ad);
    SetText(_headline, texts._headline);
    SetText(_tagline, texts._tagline);
    SetText(_actionLabel, texts._action);
    if (Engine::Button* close = _closeButton.Get()) {
        close->onClick().AddListener([this] { Close(); });
    }
    if (Engine::Button* action = _actionButton.Get()) {
        action->onClick().AddListener([this] {
            if (_setup._onClicked) _setup._onClicked();
        });
    }
    SetShown(_rewardStatus.Get(), _setup._rewarded);
    Refresh();
}

void LocalAdPage::Update() {
    // Leaving once _watched is set is what makes _onWatched fire a single time.
    if (_closed || _watched) return;
    _remaining = std::max(0.0, _remaining - world().time().unscaledDeltaTime);
    if (_remaining <= 0) {
        // Set before the callback, so that IsWatched and CanClose already answer true inside it.
        _watched = true;
        if (_setup._onWatched) _setup._onWatched();
    }
    Refresh();
}

void LocalAdPage::Refresh() {
    // Rounded up: 4.2 seconds left reads as 5, and 0 appears only when the countdown is over.
    const int seconds = static_cast<int>(std::ceil(_remaining));
    SetText(_countdown, std::to_string(seconds));
    // A rewarded page counts down in its status line, beside a close button that is always there.
    SetShown(_countdownBadge, !_watched && !_setup._rewarded);
    // An interstitial's close button stays hidden until _watched is set; Close checks CanClose
    // again for callers other than the button.
    SetShown(_closeButton.Get(), CanClose());
    const Texts& texts = CurrentTexts();
    SetText(_rewardStatus, _watched ? texts._rewardGranted : WithNumber(texts._rewardIn, seconds));
}

void LocalAdPage::Close() {
    if (_closed || !CanClose()) return;
    _closed = true;
    // The callback and the flag are copied out first, so the call after Destroy reads nothing from
    // the page.
    const auto onClosed = _setup._onClosed;
    const bool watched = _watched;
    world().Destroy(&gameObject());
    if (onClosed) onClosed(watched);
}

// Does not ask CanClose, so it also removes an interstitial in mid-countdown. Setting _closed
// stops Update from reporting the ad as watched afterwards.
void LocalAdPage::Dismiss() {
    if (_closed) return;
    _closed = true;
    world().Destroy(&gameObject());
}

}  // namespace Halvorin
