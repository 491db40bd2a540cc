#include "game/screens/settings/SavedState.h"

#include "engine/store/PrefStore.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/core/ManagerEvents.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ManagerData.h"

namespace App {

void SavedState::ResetAll() {
    if (auto* store = Engine::PrefStore::Current()) {
        store->DeleteAll();
        store->Flush();
    }
    // ManagerData's load takes the conversion counters with it; the login gift reads the store
    // whenever it is asked, so it needs nothing here.
    if (ManagerData* data = ManagerData::Instance()) data->Load();
    if (ManagerLanguage* language = ManagerLanguage::Instance()) language->LoadLanguageSelected();
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->UpdateAudioVolume();
    if (ManagerEvents* events = ManagerEvents::Instance()) {
        events->DispatcherListener(MyEventID::UpdateAssets);
        events->DispatcherListener(MyEventID::ChangeLanguage);
    }
}

}  // namespace App
