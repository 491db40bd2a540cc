/*
 * Drives the settings popup: the toggles mirror ManagerData and ManagerLanguage, and their
 * handlers write the player's change back and apply it. ShowToggles is the one path from stored
 * values to the toggles, run at start, on each enable and after a reset or load. The developer
 * handlers each check DeveloperToolsOn before they act, and UIPause inherits all of this for the
 * battle.
 */
#include "game/screens/settings/UISettings.h"

#include <string>

#include "engine/content/Scenes.h"
#include "engine/core/Log.h"
#include "framework/Platform/Platform.h"
#include "game/cheats/CheatHandler.h"
#include "game/core/ManagerEvents.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ManagerData.h"
#include "game/progress/TitleKey.h"
#include "game/screens/battle/UIGamePlay.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/settings/AppLinks.h"
#include "game/screens/settings/SavedState.h"
#include "game/tracking/ManagerConversion.h"

namespace App {

namespace {

void ApplyVolumes() {
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->UpdateAudioVolume();
}

}  // namespace

// The existence of a CheatHandler is the switch; no separate flag is kept.
bool UISettings::DeveloperToolsOn() {
    return Cheats::CheatHandler::Instance() != nullptr;
}

void UISettings::Start() {
    ScreenHandler::ResolveInjection(*this);
    // Brings the audio in line with the stored volumes before the player touches a toggle.
    ApplyVolumes();
    ShowToggles();
    if (auto* t = _textVersion.Get()) t->SetText(Halvorin::Platform::GetVersionName());
    if (auto* t = _privacyText.Get()) t->SetText(ScreenHandler::Text(TitleKey::Privacy));
    // Without developer tools their whole object is destroyed, not just hidden. The handlers still
    // test the switch themselves, as they stay registered by name.
    if (!DeveloperToolsOn()) {
        if (Engine::GameObject* tools = _developerTools.Get()) world().Destroy(tools);
    }
}

void UISettings::OnEnable() {
    UIBase::OnEnable();
    // Shown again later, it shows what changed meanwhile (a language switched elsewhere).
    ShowToggles();
    ManagerConversion::TrackScene("settings");
}

void UISettings::PlayEnableAudio() {
    ScreenHandler::PlaySound(&ManagerAudio::_showPopup);
}

// Sets the toggles without notifying: their change events are bound to the OnClick handlers, so a
// plain set would count as a click and write the value back. A missing manager or toggle is
// skipped and the rest still update.
void UISettings::ShowToggles() {
    if (const ManagerData* data = ManagerData::Instance()) {
        // The toggle knows only on and off, so a volume above 0.5 shows as on: 0.6 is on, 0.5 is
        // off. Showing it does not alter the stored volume.
        if (auto* t = _btnSound.Get()) t->SetIsOnWithoutNotify(data->_soundVolume > 0.5f);
        if (auto* t = _btnMusic.Get()) t->SetIsOnWithoutNotify(data->_musicVolume > 0.5f);
    }
    if (const ManagerLanguage* language = ManagerLanguage::Instance()) {
        if (auto* t = _btnLanguage.Get())
            t->SetIsOnWithoutNotify(language->languageSelected == LanguageSelected::Vi);
    }
}

void UISettings::OnClickSound() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "sound");
    if (_logManager) _logManager->Log("on click sound");
    // The toggle has already changed when this runs, so its state is the new wish, stored as full
    // volume or silence. With no toggle or no data the volume stays as it was.
    const Engine::Toggle* toggle = _btnSound.Get();
    if (ManagerData* data = ManagerData::Instance(); data && toggle)
        data->_soundVolume = toggle->isOn() ? 1.0f : 0.0f;
    ApplyVolumes();
}

void UISettings::OnClickMusic() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "music");
    if (_logManager) _logManager->Log("on click music");
    // Works as OnClickSound does, on the music volume; the two are stored apart, so one can be
    // silent while the other plays.
    const Engine::Toggle* toggle = _btnMusic.Get();
    if (ManagerData* data = ManagerData::Instance(); data && toggle)
        data->_musicVolume = toggle->isOn() ? 1.0f : 0.0f;
    ApplyVolumes();
}

void UISettings::OnClickLanguage() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "language");
    // Asks for a change without naming a language; the toggle's own state is not read here.
    if (ManagerLanguage* language = ManagerLanguage::Instance()) language->ChangeLanguage();
}

void UISettings::OnClickPrivacy() {
    const std::string url = AppLinks::Load().privacyUrl;
    if (url.empty()) {
        Engine::Log::Error(std::string("No privacy page to open: \"privacyUrl\" of ") +
                           AppLinks::kResource + " is empty");
        // Stops here so that the platform is never asked to open an empty address.
        return;
    }
    Halvorin::Platform::OpenUrl(url);
}

void UISettings::OnClickResetData() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "reset");
    if (!DeveloperToolsOn()) return;
    // Nothing of the player's progress survives this: it asks first.
    Engine::Handle<UISettings> self = this;
    // The answer comes later, when this popup may be gone: the callback holds a handle, not a bare
    // pointer, and looks it up again before refreshing the toggles. The reset itself runs either
    // way.
    UIConfirm* confirm = UIBase<UIConfirm>::GetInstance();
    if (!confirm) return;
    confirm->Show(
        ScreenHandler::Text("reset_question"),
        [self] {
            SavedState::ResetAll();
            if (UISettings* settings = self.Get()) settings->ShowToggles();
        },
        [] {}, nullptr);
}

void UISettings::OnClickSave() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "save");
    if (!DeveloperToolsOn()) return;
    // Writes the progress at once, so that a later OnClickLoad has this point to return to.
    if (ManagerData* data = ManagerData::Instance()) data->Save();
}

void UISettings::OnClickLoad() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_setting, "load");
    if (!DeveloperToolsOn()) return;
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    // Both booster collections are emptied before loading, so that no entry from the running game
    // is there to mix with the stored ones.
    data->_boosterAmount.clear();
    data->_boosterState.clear();
    data->Load();
    ShowToggles();
    // The values changed underneath the open screens, so those listening for asset changes are
    // told to refresh.
    if (ManagerEvents* events = ManagerEvents::Instance())
        events->DispatcherListener(MyEventID::UpdateAssets);
}

void UISettings::OnInputValue() {
    const Engine::InputField* field = _testInputField.Get();
    if (!field || !DeveloperToolsOn()) return;
    // Typing 12 gives the prefix followed by 12. The name must both parse as a level and belong to
    // an existing scene; anything else is only logged and the current scene stays.
    const std::string name = MySceneNames::LevelPrefix + field->text();
    // The field's text becomes part of a scene name, and so of a resource path.
    if (!MySceneNames::LevelOf(name) || !Engine::Scenes::SceneExists(name)) {
        Engine::Log::Warning("No level \"" + field->text() + "\" to open");
        return;
    }
    ScreenHandler::LoadScene<UIGamePlay>(_sceneManager, name);
    if (_logManager) _logManager->Log("Loading level: " + name);
}

}  // namespace App
