#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The rating popup: one to five stars; five send the player to the game's store page, fewer
// to a feedback mail; both end on the thank-you page. Opening it marks the rating as offered.
class UIRating : public UIBase<UIRating> {
public:
    using Callback = std::function<void()>;

    Engine::Handle<Engine::Text> rateButtonText;
    Engine::Handle<Engine::Text> sendButtonText;
    Engine::Handle<Engine::Text> thankButtonText;
    Engine::Handle<Engine::Text> rateDescriptionText;
    Engine::Handle<Engine::Text> sendDescriptionText;
    Engine::Handle<Engine::Text> thankDescriptionText;
    Engine::Handle<Engine::GameObject> rateLayer;               // the stars
    Engine::Handle<Engine::GameObject> sendLayer;               // the feedback entry
    Engine::Handle<Engine::GameObject> thankLayer;              // thank you
    Engine::Handle<Engine::InputField> inputText;               // the player's feedback
    std::vector<Engine::Handle<Engine::Image>> rateStarButton;  // the five stars, in order
    int rateStar = -1;                                          // the star chosen, 0..4; -1 none
    std::shared_ptr<Halvorin::ILogManager> _logManager;

    static constexpr const char* kMailSubject = "Velmora User Message";

    // Runs each time the popup closes; may be none (the home screen sets it).
    Callback CallBack;

    void Start() override;
    void OnDisable() override;

    void OnClickRateStar(int index);
    void OnRateButtonPressed();
    void OnSendButtonPressed();
    void OnOkButtonPressed();

    static void Fields(Engine::FieldTable<UIRating>& f) {
        f.Field("rateButtonText", &UIRating::rateButtonText)
            .Field("sendButtonText", &UIRating::sendButtonText)
            .Field("thankButtonText", &UIRating::thankButtonText)
            .Field("rateDescriptionText", &UIRating::rateDescriptionText)
            .Field("sendDescriptionText", &UIRating::sendDescriptionText)
            .Field("thankDescriptionText", &UIRating::thankDescriptionText)
            .Field("rateLayer", &UIRating::rateLayer)
            .Field("sendLayer", &UIRating::sendLayer)
            .Field("thankLayer", &UIRating::thankLayer)
            .Field("inputText", &UIRating::inputText)
            .Field("rateStarButton", &UIRating::rateStarButton);
    }
    static void Handlers(Engine::HandlerTable<UIRating>& h) {
        h.Base<UIBase<UIRating>>()
            .Method("OnClickRateStar", &UIRating::OnClickRateStar)
            .Method("OnRateButtonPressed", &UIRating::OnRateButtonPressed)
            .Method("OnSendButtonPressed", &UIRating::OnSendButtonPressed)
            .Method("OnOkButtonPressed", &UIRating::OnOkButtonPressed);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UIRating::_logManager);
    }

private:
    void UpdateStars();
    void ShowLayers(bool rate, bool send, bool thank);
};

}  // namespace App
