#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The settings popup: sound effects and music on or off, English or Vietnamese, the version, the
// privacy policy and the desktop controls. Where developer commands are on (the rule of the
// command handler), it also carries the developer tools: reset (after a question), save and
// load the saved progress, and a field that opens a level by number; elsewhere they are
// removed. The home and level-select scenes each hold one, shown by activation; in battle the
// pause popup derives from it.
//
// The toggles' and the field's handlers read the widget, so they take no value.
class UISettings : public UIBase<UISettings> {
public:
    Engine::Handle<Engine::InputField> _testInputField;  // the developer level field
    Engine::Handle<Engine::Text> _textVersion;           // optional
    Engine::Handle<Engine::Text> _privacyText;           // optional
    Engine::Handle<Engine::Toggle> _btnSound;
    Engine::Handle<Engine::Toggle> _btnMusic;
    Engine::Handle<Engine::Toggle> _btnLanguage;         // on: Vietnamese
    Engine::Handle<Engine::GameObject> _developerTools;  // removed without developer commands
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;

    void Start() override;
    void OnEnable() override;
    void PlayEnableAudio() override;

    void OnClickSound();
    void OnClickMusic();
    void OnClickLanguage();
    void OnClickPrivacy();
    void OnClickResetData();
    void OnClickSave();
    void OnClickLoad();
    void OnInputValue();

    // Whether this run takes developer commands (a command handler exists).
    static bool DeveloperToolsOn();

    static void Fields(Engine::FieldTable<UISettings>& f) {
        f.Field("_testInputField", &UISettings::_testInputField)
            .Field("_textVersion", &UISettings::_textVersion)
            .Field("_privacyText", &UISettings::_privacyText)
            .Field("_btnSound", &UISettings::_btnSound)
            .Field("_btnMusic", &UISettings::_btnMusic)
            .Field("_btnLanguage", &UISettings::_btnLanguage)
            .Field("_developerTools", &UISettings::_developerTools);
    }
    static void Handlers(Engine::HandlerTable<UISettings>& h) {
        h.Base<UIBase<UISettings>>()
            .Method("OnClickSound", &UISettings::OnClickSound)
            .Method("OnClickMusic", &UISettings::OnClickMusic)
            .Method("OnClickLanguage", &UISettings::OnClickLanguage)
            .Method("OnClickPrivacy", &UISettings::OnClickPrivacy)
            .Method("OnClickResetData", &UISettings::OnClickResetData)
            .Method("OnClickSave", &UISettings::OnClickSave)
            .Method("OnClickLoad", &UISettings::OnClickLoad)
            .Method("OnInputValue", &UISettings::OnInputValue);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UISettings::_logManager,
                                                  &UISettings::_sceneManager);
    }

private:
    // The toggles from the saved volumes and the language, without running their handlers.
    void ShowToggles();
};

}  // namespace App
