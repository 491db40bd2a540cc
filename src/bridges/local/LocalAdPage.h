#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Halvorin {

// The page of a full-screen house ad of the local ad network, in a window: the game's own ad
// with a countdown and a close button, over everything else. An interstitial can be closed once
// its countdown has run out; a rewarded ad can be closed at any time but earns only when watched
// to its end. The countdown runs in real time, so a paused game does not hold it.
class LocalAdPage : public Engine::Component {
public:
    static constexpr const char* kTemplate = "LocalAds/Prefabs/FullScreenAd";

    // The page's texts in one language; "{0}" in rewardIn is the seconds left.
    struct Texts {
        std::string _language;
        std::string _ad;
        std::string _rewardIn;
        std::string _rewardGranted;
        std::string _headline;
        std::string _tagline;
        std::string _action;
        static void Fields(Engine::FieldTable<Texts>& f);
    };

    struct Setup {
        bool _rewarded = false;
        int _durationMs = 5000;
        std::string _language;
        std::function<void()> _onWatched;             // the countdown ran out
        std::function<void(bool watched)> _onClosed;  // the player closed the page
        std::function<void()> _onClicked;             // the player tapped the ad's action
    };

    Engine::Handle<Engine::Text> _badge;
    Engine::Handle<Engine::GameObject> _countdownBadge;  // hidden once the countdown is over
    Engine::Handle<Engine::Text> _countdown;
    Engine::Handle<Engine::Text> _rewardStatus;
    Engine::Handle<Engine::Text> _headline;
    Engine::Handle<Engine::Text> _tagline;
    Engine::Handle<Engine::Text> _actionLabel;
    Engine::Handle<Engine::Button> _closeButton;
    Engine::Handle<Engine::Button> _actionButton;
    std::vector<Texts> _texts;  // the first is used for a language it lacks

    static void Fields(Engine::FieldTable<LocalAdPage>& f);

    // A page from the template, kept across scene loads until closed; null, with the loader's
    // error, when the template cannot be made.
    static LocalAdPage* Open(Setup setup);

    // What the close button does.
    void Close();
    // Takes the page away without telling anyone (its ad is gone).
    void Dismiss();

    bool IsWatched() const { return _watched; }
    bool CanClose() const { return _setup._rewarded || _watched; }
    double RemainingSeconds() const { return _remaining; }
    // The texts in the page's language.
    const Texts& CurrentTexts() const;

    void Update() override;

private:
    void Begin(Setup setup);
    void Refresh();

    Setup _setup;
    double _remaining = 0;
    bool _watched = false;
    bool _closed = false;
};

}  // namespace Halvorin
