/*
 * Runs a level's screen from the first touch to the result scene. ManagerData holds the shared
 * state: Update compares its _gameState and _touching with the pointer, and Pause and UnPause
 * change them together with the time scale, the hint and the sound. Game events arrive through
 * _listeners and lead to a revive, refreshed counters or EndLevel, which stores stars and outcome
 * before it loads the next scene. Start must fetch ManagerData first, because much of the rest
 * does nothing while _mgData is empty.
 */
#include "game/screens/battle/UIGamePlay.h"

#include <algorithm>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/progress/ManagerData.h"
#include "game/progress/TitleKey.h"
#include "game/screens/battle/UIRevive.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/common/UITopAssets.h"
#include "game/screens/results/UIWinLose.h"
#include "game/screens/seams/ShopTabs.h"
#include "game/screens/settings/UISettings.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {

// A booster with no entry in the map counts as not armed.
bool Armed(const ManagerData& data, Booster booster) {
    const auto it = data._boosterState.find(booster);
    return it != data._boosterState.end() && it->second;
}

int MaxBullet(const ManagerData& data) {
    return data.GetShipData(data._shipSelected).GetBullet();
}

void SetAudio(AudioState state) {
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->SetAudioState(state);
}

}  // namespace

// A win with an enemy left and no death gives 1 + 0 + 1 = 2. A loss returns early with 0 or 1, and
// died plays no part in it.
int UIGamePlay::StarsOf(bool won, bool enemyLive, bool died) {
    if (!won) return enemyLive ? 0 : 1;
    return 1 + (enemyLive ? 0 : 1) + (died ? 0 : 1);
}

void UIGamePlay::Start() {
    ScreenHandler::ResolveInjection(*this);
    // ShowPopupWon leads to ShowRewardedInterstitial, not to the method of the same name, so the
    // interstitial is over before the win is counted. A defeat goes straight to EndLevel.
    _listeners.Listen(MyEventID::ShowPopupDefeat, this, &UIGamePlay::ShowPopupDefeat)
        .Listen(MyEventID::ShowPopupRevive, this, &UIGamePlay::ShowPopupRevive)
        .Listen(MyEventID::ShowPopupWon, this, &UIGamePlay::ShowRewardedInterstitial)
        .Listen(MyEventID::UpdateLevelBullet, this, &UIGamePlay::UpdateLevelBullet)
        .Listen(MyEventID::ShowWaveTitle, this, &UIGamePlay::ShowWaveTitle)
        .Listen(MyEventID::UpdateAssets, this, &UIGamePlay::UpdateBoosterInformation);
    if (ManagerAudio* audio = ManagerAudio::Instance()) {
        audio->SetAudioState(AudioState::Stop);
        audio->SetMusicState(AudioState::Stop);
        // The index comes from Range(0, 4), so _play needs a clip for each value that call can
        // return.
        audio->PlayMusic(audio->_play[std::size_t(Engine::Random::Range(0, 4))]);
    }
    _mgData = ManagerData::Instance();
    if (ManagerData* data = _mgData.Get()) data->earnStar = 0;
    Engine::Instantiate(kPlayer);
    Engine::Instantiate(kEventSystem);
    _boosterCounts.clear();
    for (const ButtonBooster& b : _btnBooster) {
        Engine::Button* button = b.button.Get();
        // A missing button or text still adds an empty entry, which keeps _boosterCounts[i]
        // matched to _btnBooster[i].
        _boosterCounts.emplace_back(
            button ? button->gameObject().GetComponentInChildren<Engine::Text>() : nullptr);
    }
    UpdateBoosterInformation();
    // The name is the key that FireArmedBoostersNow cancels by, so the two strings must stay
    // equal. A pause or a first touch within the half second fires the boosters early.
    Invoke("FirstActiveBooster", kFirstBoosterDelay, [this] { FirstActiveBooster(); });
    if (IMultiAdsManager* ads = _multiAdsManager.get()) {
        const ManagerData* data = _mgData.Get();
        // The banner is hidden only while _levelUnlocked is 1; without ManagerData it is shown.
        if (data && data->_levelUnlocked == 1) {
            ads->HideBannerAd();
        } else {
            ads->ShowBannerAd();
        }
    }
    ManagerConversion::TrackScene("game");
}

void UIGamePlay::OnDestroy() {
    UIBase::OnDestroy();
    // The listeners were registered with this object, so they have to go when it does. The base
    // call above clears the registered instance, which an override without it would skip.
    _listeners.Dispose();
}

bool UIGamePlay::PointerHeld() {
    // A desktop's steering keys will count as a finger on the play area here.
    return Engine::Input::GetMouseButton(0);
}

bool UIGamePlay::PointerOverUI() {
    const Engine::EventSystem* events = Engine::EventSystem::current();
    // Without a current event system nothing counts as UI, and a press goes to the play area.
    return events && events->IsPointerOverGameObject();
}

void UIGamePlay::Update() {
    ManagerData* data = _mgData.Get();
    if (!data) return;
    const bool held = PointerHeld();
    // _touching remembers the last handled state, so only changes act: a press while paused calls
    // UnPause, which sets it; the following held frames do nothing; the lift calls Pause, which
    // clears it. The UI is tested only at the press, so a finger that later slides over a button
    // keeps the battle running.
    switch (data->_gameState) {
        case GameState::Playing:
            if (held && !data->_touching && !PointerOverUI()) {
                UnPause();
            } else if (!held && data->_touching) {
                Pause();
            }
            break;
        case GameState::Introduce:
        case GameState::Paused:
            // Only these resume on a touch: a won or ending level must not play again.
            if (held && !data->_touching && !PointerOverUI()) UnPause();
            break;
        default:
            break;
    }
    // Checked after the switch, so the back key works in whatever state the game is, and it is
    // reported as a click on the pause button.
    if (Engine::Input::GetBackKeyDown()) OnClickPause();
}

void UIGamePlay::ShowHoldToPlay(bool shown) {
    if (Engine::Text* hint = _txtHoldToPlay.Get()) hint->gameObject().SetActive(shown);
}

void UIGamePlay::Pause() {
    ManagerData* data = _mgData.Get();
    if (!data) return;
    FireArmedBoostersNow();
    data->_gameState = GameState::Paused;
    world().time().timeScale = 0;
    ShowHoldToPlay(true);
    SetAudio(AudioState::Pause);
    // Cleared so that Update takes the next press as a new one and resumes.
    data->_touching = false;
    data->ResetBoosterState();
}

void UIGamePlay::FireArmedBoostersNow() {
    // The boosters bought for this level act before anything can undo them: a pause resets the
    // armed states, and the ship's first frame of play ends a super power not yet started.
    if (_firstBoostersFired) return;
    // Cancelling first keeps the delayed call from running FirstActiveBooster again, which would
    // raise the gun level a second time and recompute the extra lives.
    CancelInvoke("FirstActiveBooster");
    FirstActiveBooster();
}

void UIGamePlay::UnPause() {
    ManagerData* data = _mgData.Get();
    if (!data) return;
    FireArmedBoostersNow();
    data->_gameState = GameState::Playing;
    world().time().timeScale = 1;
    ShowHoldToPlay(false);
    SetAudio(AudioState::Resume);
    data->_touching = true;
    // IsActived is asked first because GetInstance would create the currency bar when there is
    // none, just to hide it.
    if (UIBase<UITopAssets>::IsActived())
        UIBase<UITopAssets>::GetInstance()->gameObject().SetActive(false);
}

void UIGamePlay::OnClickPause() {
    ScreenHandler::Click(_logManager, Track::Category::scene_playing, "pause");
    SetAudio(AudioState::Pause);
    if (UISettings* pause = UIBase<UISettings>::GetInstance()) pause->gameObject().SetActive(true);
    if (ManagerData* data = _mgData.Get()) data->_gameState = GameState::Paused;
}

void UIGamePlay::ShowPopupRevive() {
    // Set on every death, including one revived for free or by an extra life, so the star for not
    // dying is lost either way.
    _isDie = true;
    if (IsFreeRevive) {
        DoInstantRevive();
        return;
    }
    // Extra lives go before the offer: with 2 left a death revives at once and leaves 1, and with
    // 0 the revive popup opens.
    if (_countHeart <= 0) {
        if (UIRevive* revive = UIBase<UIRevive>::GetInstance()) {
            revive->gameObject().SetActive(true);
        } else {
            // No offer can be shown (the template's error is logged): as if it was declined.
            ScreenHandler::Raise(MyEventID::ShowPopupDefeat);
        }
        return;
    }
    --_countHeart;
    UpdateHeart();
    DoInstantRevive();
}

void UIGamePlay::DoInstantRevive() {
    // Cleared before Revive is raised, so its listeners already find the offer marked as not
    // shown.
    if (ManagerData* data = _mgData.Get()) data->_reviveIsShowed = false;
    ScreenHandler::Raise(MyEventID::Revive);
    ScreenHandler::PlaySound(&ManagerAudio::_respawn);
}

void UIGamePlay::UpdateHeart() {
    // Callers may change _countHeart first and call this after; the clamp restores the 0 to 3
    // range before the icons are drawn. With 2 lives, icons 0 and 1 are shown and icon 2 is
    // hidden.
    _countHeart = std::clamp(_countHeart, 0, kMaxHearts);
    for (std::size_t i = 0; i < _hearts.size(); ++i) {
        if (Engine::GameObject* heart = _hearts[i].Get())
            heart->SetActive(static_cast<int>(i) < _countHeart);
    }
}

void UIGamePlay::ShowRewardedInterstitial() {
    WonAfterInterstitial(this, _multiAdsManager).Forget();
}

// A static coroutine that holds a handle instead of this, because the screen can be destroyed
// while the ad is showing. The handle is then empty and the level end is skipped. Its own shared
// pointer keeps the ad manager alive for the wait.
Engine::Task<void> UIGamePlay::WonAfterInterstitial(Engine::Handle<UIGamePlay> self,
                                                    std::shared_ptr<IMultiAdsManager> ads) {
    co_await ScreenHandler::InterstitialEndGame(ads, Track::Category::scene_win_lose);
    if (UIGamePlay* hud = self.Get()) hud->ShowPopupWon();
}

void UIGamePlay::ShowPopupWon() {
    EndLevel(false);
}

void UIGamePlay::ShowPopupDefeat() {
    EndLevel(true);
}

void UIGamePlay::EndLevel(bool lost) {
    if (ManagerData* data = _mgData.Get()) {
        const int stars = StarsOf(!lost, _isEnemyLive, _isDie);
        data->earnStar = stars;
        const auto best = data->_allStar.stars.find(data->_currentLevel);
        // Only an existing entry is raised, never lowered: a stored 2 becomes 3 after a three-star
        // win, and a stored 3 survives a result of 1. A level without an entry gets none here,
        // while earnStar carries the result in both cases.
        if (best != data->_allStar.stars.end() && best->second.star < stars)
            best->second.star = stars;
        data->_isLose = lost;
    }
    ScreenHandler::LoadScene<UIWinLose>(_sceneManager, MySceneNames::WinLoseScene);
}

void UIGamePlay::UpdateLevelBullet() {
    const ManagerData* data = _mgData.Get();
    if (!data) return;
    // The stored level may exceed what the selected ship allows, so the display is capped: level 5
    // on a ship with a maximum of 4 shows 4 and lights the first four pips.
    const int shown = std::min(data->_bulletCurrentLevel, MaxBullet(*data));
    if (Engine::Text* text = _txtLevelBullet.Get()) text->SetText(std::to_string(shown));
    if (Engine::GameObject* pips = _levelBulletContainer.Get()) {
        for (std::size_t i = 0; i < pips->childCount(); ++i)
            pips->Child(i)->SetActive(static_cast<int>(i) < shown);
    }
}

void UIGamePlay::ShowWaveTitle() {
    Engine::Text* title = _txtWave.Get();
    const ManagerData* data = _mgData.Get();
    if (!title || !data) return;
    title->gameObject().SetActive(true);
    if (data->_maxWave == data->_currentWave) {
        title->SetText(ScreenHandler::Text(TitleKey::FinalWave));
    } else {
        // Level 7 in wave 2 of 5 reads as the level word, 7, a dash, the wave word and 2/5.
        title->SetText(ScreenHandler::Text(TitleKey::Level) + " " +
                       std::to_string(data->_currentLevel) + " - " +
                       ScreenHandler::Text(TitleKey::Wave) + " " +
                       std::to_string(data->_currentWave) + "/" + std::to_string(data->_maxWave));
    }
    Invoke("HideWaveTitle", kWaveTitleTime, [this] {
        // The text is fetched again through its handle, since it may be gone when the delay ends.
        if (Engine::Text* text = _txtWave.Get()) text->gameObject().SetActive(false);
    });
}

void UIGamePlay::UpdateBoosterInformation() {
    const ManagerData* data = _mgData.Get();
    if (!data) return;
    // The second bound covers an UpdateAssets event that arrives before Start has built the list
    // of counts.
    for (std::size_t i = 0; i < _btnBooster.size() && i < _boosterCounts.size(); ++i) {
        if (Engine::Text* count = _boosterCounts[i].Get())
            count->SetText(std::to_string(ScreenHandler::Owned(*data, _btnBooster[i].booster)));
    }
}

void UIGamePlay::OnClickBuyBooster(const std::string& boosterName) {
    ScreenHandler::Click(_logManager, Track::Category::scene_playing, "buy booster");
    ManagerData* data = _mgData.Get();
    // A name that ParseBooster does not recognise changes no booster count.
    if (const auto booster = ParseBooster(boosterName); booster && data) {
        const int owned = ScreenHandler::Owned(*data, *booster);
        // With none owned the press pauses the battle and opens the shop tab with the currency
        // bar, and nothing is activated.
        if (owned <= 0) {
            Pause();
            Seams::ShopTabs::ShowTab(false, false, true);
            if (UITopAssets* top = UIBase<UITopAssets>::GetInstance())
                top->gameObject().SetActive(true);
        } else if (ActiveBooster(*booster)) {
            // One is spent only when ActiveBooster reports an effect: 3 owned become 2, but stay 3
            // if the booster was refused.
            data->_boosterAmount[*booster] = owned - 1;
        }
    }
    SetAudio(AudioState::Pause);
    UpdateBoosterInformation();
    if (data) data->Save();
}

// The result tells the caller whether to spend one. False means that the effect is already active,
// its maximum is reached or there is no ManagerData.
bool UIGamePlay::ActiveBooster(Booster booster) {
    ManagerData* data = _mgData.Get();
    ManagerFirebase::TrackBooster(Track::Category::scene_playing, data ? data->_currentLevel : 0,
                                  Track::BoosterResult::booster_used,
                                  ManagerFirebase::GetBoosterPack(booster), 1);
    if (!data) return false;
    switch (booster) {
        case Booster::BoosterBullet:
            if (data->_bulletCurrentLevel >= MaxBullet(*data)) return false;
            ++data->_bulletCurrentLevel;
            UpdateLevelBullet();
            return true;
        case Booster::BoosterSuper:
            if (data->_isSuper) return false;
            ScreenHandler::Raise(MyEventID::ActiveSuper);
            return true;
        case Booster::BoosterBom:
            if (Armed(*data, booster)) return false;
            // Marked before the event is raised, so that another press is refused until the armed
            // states are reset, as Pause does.
            data->_boosterState[booster] = true;
            ScreenHandler::Raise(MyEventID::ActiveBomB52);
            return true;
        case Booster::BoosterSlow:
            if (data->_slowing) return false;
            ScreenHandler::Raise(MyEventID::ActiveSlow);
            return true;
        case Booster::BoosterShield:
            if (Armed(*data, booster)) return false;
            data->_boosterState[booster] = true;
            ScreenHandler::Raise(MyEventID::ActivePlayerShield);
            return true;
        case Booster::BoosterHeart:
            // An extra life, up to the three the screen shows; a full set spends nothing.
            if (_countHeart >= kMaxHearts) return false;
            ++_countHeart;
            UpdateHeart();
            return true;
    }
    return false;
}

void UIGamePlay::FirstActiveBooster() {
    // Set before the data check, so the boosters count as fired even when there is no ManagerData.
    _firstBoostersFired = true;
    ManagerData* data = _mgData.Get();
    if (!data) return;
    for (Booster booster : kAllBoosters) {
        switch (booster) {
            case Booster::BoosterBullet: {
                const int max = MaxBullet(*data);
                // The rewarded and the armed bullet each add one level, checked against the
                // maximum separately: from 1 with both, a maximum of 3 gives 3 and a maximum of 2
                // gives 2.
                if (data->_isRewardedBullet && data->_bulletCurrentLevel < max)
                    ++data->_bulletCurrentLevel;
                if (Armed(*data, booster) && data->_bulletCurrentLevel < max)
                    ++data->_bulletCurrentLevel;
                UpdateLevelBullet();
                break;
            }
            case Booster::BoosterSuper:
                // The flag that makes ActiveBooster refuse is here the reason to raise the event,
                // since a super power set before the level still has to be started. _slowing below
                // works the same way.
                if (data->_isSuper) ScreenHandler::Raise(MyEventID::ActiveSuper);
                break;
            case Booster::BoosterBom:
                if (Armed(*data, booster)) ScreenHandler::Raise(MyEventID::ActiveBomB52);
                break;
            case Booster::BoosterSlow:
                if (data->_slowing) ScreenHandler::Raise(MyEventID::ActiveSlow);
                break;
            case Booster::BoosterShield:
                if (Armed(*data, booster)) ScreenHandler::Raise(MyEventID::ActivePlayerShield);
                break;
            case Booster::BoosterHeart:
                // Assigned, not added, so a level begins with 0, 1 or 2 extra lives; the third can
                // only come from a heart used during play.
                _countHeart = (data->_isRewardedHeart ? 1 : 0) + (Armed(*data, booster) ? 1 : 0);
                UpdateHeart();
                break;
        }
    }
}

}  // namespace App
