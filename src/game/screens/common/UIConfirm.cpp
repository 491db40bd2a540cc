#include "game/screens/common/UIConfirm.h"

namespace App {

void UIConfirm::OnEnable() {
    ScreenHandler::ResolveInjection(*this);
    UIBase::OnEnable();
}

void UIConfirm::Show(const std::string& title, Callback yes, Callback no, Callback ok) {
    _callbackYes = std::move(yes);
    _callbackNo = std::move(no);
    _callbackOk = std::move(ok);
    if (auto* b = _btnYes.Get()) b->SetActive(static_cast<bool>(_callbackYes));
    if (auto* b = _btnNo.Get()) b->SetActive(static_cast<bool>(_callbackNo));
    if (auto* b = _btnOk.Get()) b->SetActive(static_cast<bool>(_callbackOk));
    if (auto* t = _title.Get()) t->SetText(title);
    gameObject().SetActive(true);
}

void UIConfirm::OnClickYes() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_confirm, "yes");
    Answer(_callbackYes);
}

void UIConfirm::OnClickNo() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_confirm, "no");
    Answer(_callbackNo);
}

void UIConfirm::OnClickOk() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_confirm, "ok");
    Answer(_callbackOk);
}

void UIConfirm::Answer(const Callback& callback) {
    if (!callback) return;
    // Closed before the answer runs, and run from a copy: an answer that opens the dialog
    // again with new buttons must find it closed, and replaces the callback being run.
    Callback run = callback;
    gameObject().SetActive(false);
    run();
}

}  // namespace App
