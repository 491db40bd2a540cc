#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The settings popup: sound effects and music on or off, the language, the version and the
// privacy policy, and developer buttons (reset, save and load the progress, open a level by
// number). In battle the pause popup carries the same behaviour.
class UISettings : public UIBase<UISettings> {
public:
    // Authored; each may be left out of a template.
    Engine::Handle<Engine::InputField> _testInputField;  // developer: a level number
    Engine::Handle<Engine::Text> _textVersion;
    Engine::Handle<Engine::Text> _privacyText;
    Engine::Handle<Engine::Toggle> _btnSound;
    Engine::Handle<Engine::Toggle> _btnMusic;
    Engine::Handle<Engine::Toggle> _btnLanguage;  // on: Vietnamese
    std::string _privacyUrl;                      // the privacy policy's address, a setting
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;

    void Start() override;
    void OnEnable() override;
    void PlayEnableAudio() override;

    // Bound to the toggles' changes; they read the toggle.
    void OnClickSound();
    void OnClickMusic();
    void OnClickLanguage();
    void OnClickPrivacy();
    void OnClickResetData();
    void OnClickSave();
    void OnClickLoad();
    // Bound to the end of editing of the level field; it reads the field.
    void OnInputValue(const std::string& value);

    static void Fields(Engine::FieldTable<UISettings>& f) {
        f.Field("_testInputField", &UISettings::_testInputField)
            .Field("_textVersion", &UISettings::_textVersion)
            .Field("_privacyText", &UISettings::_privacyText)
            .Field("_btnSound", &UISettings::_btnSound)
            .Field("_btnMusic", &UISettings::_btnMusic)
            .Field("_btnLanguage", &UISettings::_btnLanguage)
            .Field("_privacyUrl", &UISettings::_privacyUrl);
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
};

}  // namespace App
