/*
 * Runs the rating popup as three layers, one visible at a time: stars, feedback entry, thanks.
 * Start loads the saved star and shows the first layer; the rate button saves the choice and moves
 * to thanks or to feedback, and sending feedback ends on thanks too. rateStar is zero-based and
 * shared by the drawing, the choice and the save.
 */
#include "game/screens/settings/UIRating.h"

#include "engine/core/Log.h"
#include "framework/Platform/Platform.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ManagerData.h"
#include "game/screens/settings/AppLinks.h"
#include "game/tracking/ManagerConversion.h"

namespace App {

namespace {
void SetText(const Engine::Handle<Engine::Text>& text, const char* key) {
    if (auto* t = text.Get()) t->SetText(ScreenHandler::Text(key));
}
}  // namespace

void UIRating::Start() {
    ScreenHandler::ResolveInjection(*this);
    ManagerData* data = ManagerData::Instance();
    // A player who rated before sees that choice again; without data the field's -1 leaves the
    // stars unlit.
    if (data) rateStar = data->_rateStar;
    UpdateStars();
    SetText(rateDescriptionText, "rate_question");
    SetText(sendDescriptionText, "rate_suggestion");
    SetText(thankDescriptionText, "rate_thanks");
    SetText(rateButtonText, "rate_button");
    SetText(sendButtonText, "rate_send");
    SetText(thankButtonText, "OK");
    ShowLayers(true, false, false);
    if (data) {
        // Offered once: the home screen asks again only after a new version resets this.
        data->_rateActive = 1;
        data->Save();
    }
    ManagerConversion::TrackScene("rate");
}

void UIRating::OnDisable() {
    // Tied to disabling, not to the OK button, so the opener is told however the popup is closed.
    if (CallBack) CallBack();
    UIBase::OnDisable();
}

void UIRating::UpdateStars() {
    // Lights the stars up to and including the chosen one: rateStar 2 lights indexes 0, 1 and 2,
    // three stars. The index is cast to int because -1 compared as unsigned would become huge and
    // light them all.
    for (std::size_t i = 0; i < rateStarButton.size(); ++i) {
        if (auto* star = rateStarButton[i].Get())
            star->SetSprite(static_cast<int>(i) <= rateStar ? "Sprites/UI/Icon/star_1"
                                                            : "Sprites/UI/Icon/star_0");
    }
}

void UIRating::ShowLayers(bool rate, bool send, bool thank) {
    if (auto* o = rateLayer.Get()) o->SetActive(rate);
    if (auto* o = sendLayer.Get()) o->SetActive(send);
    if (auto* o = thankLayer.Get()) o->SetActive(thank);
}

void UIRating::OnClickRateStar(int index) {
    ScreenHandler::Click(_logManager, Track::Category::dialog_rate, "rate star");
    // Only the choice on screen changes; it is saved when the rate button is pressed.
    rateStar = index;
    UpdateStars();
}

void UIRating::OnRateButtonPressed() {
    // The fifth star (index 4) is a player who may rate the game in the store.
    if (rateStar > 3) {
        const std::string url = AppLinks::Load().storeUrl;
        if (url.empty()) {
            Engine::Log::Error(std::string("No store page to open: \"storeUrl\" of ") +
                               AppLinks::kResource + " is empty");
        } else {
            Halvorin::Platform::OpenUrl(url);
        }
        // Thanks are shown even when no store address is set: that is logged, and the player is
        // not held up.
        ShowLayers(false, false, true);
    } else {
        ShowLayers(false, true, false);
    }
    // Saved on both paths, so a low rating is kept even if the player closes the popup without
    // writing feedback.
    if (ManagerData* data = ManagerData::Instance()) {
        data->_rateStar = rateStar;
        data->Save();
    }
}

void UIRating::OnSendButtonPressed() {
    // Empty feedback sends no mail and goes straight to the thank-you layer.
    const Engine::InputField* input = inputText.Get();
    if (input && !input->text().empty()) {
        const std::string address = AppLinks::Load().feedbackMail;
        if (address.empty()) {
            Engine::Log::Error(std::string("No feedback address: \"feedbackMail\" of ") +
                               AppLinks::kResource + " is empty");
        } else {
            // Escaped: the player's text must stay the body, whatever it holds ("&", "#", "?").
            Halvorin::Platform::SendMail(address, kMailSubject, input->text());
        }
    }
    ShowLayers(false, false, true);
}

void UIRating::OnOkButtonPressed() {
    gameObject().SetActive(false);
}

}  // namespace App
