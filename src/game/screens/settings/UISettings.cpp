#include "game/screens/settings/UISettings.h"

#include "engine/store/PrefStore.h"
#include "framework/Platform/Platform.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ManagerData.h"
#include "game/progress/TitleKey.h"
#include "game/screens/battle/UIGamePlay.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/tracking/ManagerConversion.h"

namespace App {

namespace {

constexpr float kOnAbove = 0.5f;

void ApplyVolumes() {
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->UpdateAudioVolume();
}

bool IsOn(const Engine::Handle<Engine::Toggle>& toggle) {
    const Engine::Toggle* t = toggle.Get();
    return t && t->isOn();
}

}  // namespace

void UISettings::Start() {
    ScreenHandler::ResolveInjection(*this);
    ApplyVolumes();
    if (const ManagerData* data = ManagerData::Instance()) {
        if (Engine::Toggle* t = _btnSound.Get())
            t->SetIsOnWithoutNotify(data->_soundVolume > kOnAbove);
        if (Engine::Toggle* t = _btnMusic.Get())
            t->SetIsOnWithoutNotify(data->_musicVolume > kOnAbove);
    }
    if (const ManagerLanguage* language = ManagerLanguage::Instance()) {
        if (Engine::Toggle* t = _btnLanguage.Get())
            t->SetIsOnWithoutNotify(language->languageSelected == LanguageSelected::Vi);
    }
    if (Engine::Text* t = _textVersion.Get()) t->SetText(Halvorin::Platform::GetVersionName());
    if (Engine::Text* t = _privacyText.Get()) t->SetText(ScreenHandler::Text(TitleKey::Privacy));
}

void UISettings::OnEnable() {
    UIBase::OnEnable();
    ManagerConversion::TrackScene("settings");
}

void UISettings::PlayEnableAudio() {
    ScreenHandler::PlaySound(&ManagerAudio::_showPopup);
}

void UISettings::OnClickSound() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "sound");
    if (_logManager) _logManager->Log("on click sound");
    if (ManagerData* data = ManagerData::Instance()) data->_soundVolume = IsOn(_btnSound) ? 1 : 0;
    ApplyVolumes();
}

void UISettings::OnClickMusic() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "music");
    if (_logManager) _logManager->Log("on click music");
    if (ManagerData* data = ManagerData::Instance()) data->_musicVolume = IsOn(_btnMusic) ? 1 : 0;
    ApplyVolumes();
}

void UISettings::OnClickLanguage() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "language");
    if (ManagerLanguage* language = ManagerLanguage::Instance()) language->ChangeLanguage();
}

void UISettings::OnClickPrivacy() {
    if (!_privacyUrl.empty()) Halvorin::Platform::OpenUrl(_privacyUrl);
}

void UISettings::OnClickResetData() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "reset");
    if (Engine::PrefStore* store = Engine::PrefStore::Current()) {
        store->DeleteAll();
        store->Flush();
    }
    if (ManagerData* data = ManagerData::Instance()) data->Load();
}

void UISettings::OnClickSave() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "save");
    if (ManagerData* data = ManagerData::Instance()) data->Save();
}

void UISettings::OnClickLoad() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "load");
    if (ManagerData* data = ManagerData::Instance()) {
        data->_boosterAmount.clear();
        data->_boosterState.clear();
        data->Load();
    }
}

void UISettings::OnInputValue(const std::string& /*value*/) {
    const Engine::InputField* field = _testInputField.Get();
    const std::string name = MySceneNames::LevelPrefix + (field ? field->text() : std::string());
    ScreenHandler::LoadScene<UIGamePlay>(_sceneManager, name);
    if (_logManager) _logManager->Log("Loading level: " + name);
}

}  // namespace App
