#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/ui/Graphic.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The confirmation dialog: a title and up to three buttons (Yes, No, OK), each shown only when
// its callback is given. A button whose callback is none leaves the dialog open.
class UIConfirm : public UIBase<UIConfirm> {
public:
    using Callback = std::function<void()>;

    Engine::Handle<Engine::Text> _title;
    Engine::Handle<Engine::GameObject> _btnYes;
    Engine::Handle<Engine::GameObject> _btnNo;
    Engine::Handle<Engine::GameObject> _btnOk;
    Callback _callbackYes;
    Callback _callbackNo;
    Callback _callbackOk;
    std::shared_ptr<Halvorin::ILogManager> _logManager;

    void Show(const std::string& title, Callback yes, Callback no, Callback ok);

    // The screens' two standard dialogs, on the registered dialog (nothing without one). Not
    // enough: localized "OutOf" + the currency word ("coin!\n", "coins\n" or "gem!\n") +
    // localized "BuyMore", with Yes (`yes`) and No (`no`, by default nothing); answers the
    // dialog. A reward: localized "YouGot" + the reward, with OK (nothing).
    static UIConfirm* ShowNotEnough(
        const std::string& currencyWord, Callback yes, Callback no = [] {});
    static void ShowReward(const std::string& reward);
    void OnClickYes();
    void OnClickNo();
    void OnClickOk();

    void OnEnable() override;

    static void Fields(Engine::FieldTable<UIConfirm>& f) {
        f.Field("_title", &UIConfirm::_title)
            .Field("_btnYes", &UIConfirm::_btnYes)
            .Field("_btnNo", &UIConfirm::_btnNo)
            .Field("_btnOk", &UIConfirm::_btnOk);
    }
    static void Handlers(Engine::HandlerTable<UIConfirm>& h) {
        h.Base<UIBase<UIConfirm>>()
            .Method("OnClickYes", &UIConfirm::OnClickYes)
            .Method("OnClickNo", &UIConfirm::OnClickNo)
            .Method("OnClickOk", &UIConfirm::OnClickOk);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UIConfirm::_logManager);
    }

private:
    void Answer(const Callback& callback);
};

}  // namespace App
