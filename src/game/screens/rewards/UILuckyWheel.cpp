/*
 * Runs the lucky wheel: its prizes, the ways to gain a turn and the spin itself. OnClickSpin takes
 * a slot from the manager and sets a final angle, Update eases the wheel towards it, and EndSpin
 * passes the stop angle to Award, which credits the prize. Turns come from a free clock, a video
 * clock or coins, and each path ends in Refresh, which reloads clocks, locks and the spin count.
 * _spinning marks the wheel in motion, while _canSpin blocks a new spin until Award has run.
 */
#include "game/screens/rewards/UILuckyWheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "game/progress/TitleKey.h"
#include "game/rewards/RewardKind.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/rewards/RewardReport.h"
#include "game/screens/rewards/RewardScreenText.h"
#include "game/screens/shop/UIShop.h"
#include "game/tracking/ManagerConversion.h"

namespace App {

namespace {

constexpr float kPi = 3.14159265358979f;

// Takes a pointer to a member, so callers can name a clip without holding the audio manager, which
// may be absent.
void PlayEffect(ManagerAudio::Clip ManagerAudio::*clip) {
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->PlayAudio(audio->*clip, false);
}

void SetActive(const Engine::Handle<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

float UILuckyWheel::SpinAngle(float start, float final, float t) {
    // Clamped, so a frame that runs past the end gives the final angle and does not overshoot.
    const float x = std::clamp(t / kSpinSeconds, 0.0f, 1.0f);
    // Smoother-step: starts and ends at rest.
    const float s = std::clamp(x * x * x * (x * (6 * x - 15) + 10), 0.0f, 1.0f);
    // Halfway in time, x is 0.5 and s is 0.125 * 4 = 0.5, so a spin from 0 to 1800 degrees stands
    // at 900.
    return start + (final - start) * s;
}

void UILuckyWheel::Start() {
    ScreenHandler::ResolveInjection(*this);
    if (const ManagerLuckyWheel* manager = ManagerLuckyWheel::Instance()) {
        const auto& prizes = manager->LuckyWheel();
        for (std::size_t k = 0; k < _items.size(); ++k) {
            UILuckyWheelItem* item = _items[k].Get();
            if (!item) continue;
            // Items beyond the manager's prizes are hidden and keep their old type and amount.
            item->gameObject().SetActive(k < prizes.size());
            if (k >= prizes.size()) continue;
            item->SetType(prizes[k].type);
            item->SetAmount(prizes[k].amount);
        }
    }
    if (Engine::Text* price = _txtPrice.Get()) price->SetText(std::to_string(_priceTurn));
    // Places the prizes round the wheel before the first spin, since SetAngle is what positions
    // them.
    SetAngle(_startAngle);
    StartPulse();
    Started();
}

void UILuckyWheel::OnDestroy() {
    _pulse.Kill();
    UIRewardPopup::OnDestroy();
}

void UILuckyWheel::StartPulse() {
    Engine::GameObject* button = _btnSpin.Get();
    if (!button) return;
    // One round grows for half a second, shrinks for half a second and rests for two, then repeats
    // until killed.
    _pulse = Engine::Tween::Sequence(*button);
    _pulse.Append(Engine::Tween::Scale(*button, kPulseScale, 0.5f))
        .Append(Engine::Tween::Scale(*button, 1.0f, 0.5f))
        .AppendInterval(2)
        .SetLoops(-1);
}

void UILuckyWheel::Refresh() {
    const ManagerLuckyWheel* manager = ManagerLuckyWheel::Instance();
    if (!manager) return;
    // The -1 matches no remaining time, so the next Count writes the timer text even if the number
    // is the one shown before.
    _free = {manager->RemainTimeClickFree(), 0, -1};
    _ads = {manager->RemainTimeClickAds(), 0, -1};
    SetActive(_freeLock, _free.remain > 0);
    SetActive(_adsLock, _ads.remain > 0);
    _spinCount = manager->SpinCount();
    if (Engine::Text* label = _txtSpin.Get())
        label->SetText(RewardScreenText::Get("spin_lucky_wheel") + "\nX" +
                       std::to_string(_spinCount));
    const bool none = _spinCount <= 0;
    SetActive(_spinLock, none);
    SetActive(_outOfTurn, none);
    // Pulses only when a tap could start a spin; the pulse is also kept still when a turn is
    // gained while the wheel is moving.
    if (none || _spinning) {
        _pulse.Pause();
    } else {
        _pulse.Play();
    }
}

// Advances one clock by a frame. A clock at zero is left alone, so the lock is lifted only on the
// frame that runs it out.
void UILuckyWheel::Count(TurnClock& clock, Engine::GameObject* lock, Engine::Text* timer,
                         float dt) {
    if (clock.remain <= 0) return;
    if (timer && clock.remain != clock.shown) {
        clock.shown = clock.remain;
        timer->SetText(RewardScreenText::Timer(clock.remain));
    }
    clock.gathered += dt;
    // A loop, so a long frame loses no time: 2.3 seconds gathered takes two off and leaves 0.3.
    while (clock.gathered >= 1 && clock.remain > 0) {
        clock.gathered -= 1;
        --clock.remain;
    }
    if (clock.remain <= 0 && lock) lock->SetActive(false);
}

void UILuckyWheel::Update() {
    const float dt = world().time().deltaTime;
    Count(_free, _freeLock.Get(), _txtFreeTimer.Get(), dt);
    Count(_ads, _adsLock.Get(), _txtAdsTimer.Get(), dt);
    if (!_spinning) return;
    _spinTime += dt;
    SetAngle(SpinAngle(_startAngle, _finalAngle, _spinTime));
    // Either test may come first: the eased angle can reach the final one early through rounding,
    // and the time test ends the spin if the two floats never match exactly.
    if (_spinTime > kSpinSeconds || _angle == _finalAngle) EndSpin();
}

void UILuckyWheel::SetAngle(float angle) {
    _angle = angle;
    if (Engine::GameObject* wheel = _wheel.Get()) wheel->transform().SetLocalRotation(angle);
    // The prizes ride round with the wheel but stay upright, so their pictures and amounts
    // read at every angle.
    for (std::size_t k = 0; k < _items.size(); ++k) {
        UILuckyWheelItem* item = _items[k].Get();
        if (!item) continue;
        // Slots lie 30 degrees apart, clockwise from the top. At angle 0, slot 0 sits at 90
        // degrees (top) and slot 3 at 0 (right); turning the wheel to 30 brings slot 1 to 90 - 30
        // + 30 = 90, the top.
        const float degrees = 90.0f - 30.0f * static_cast<float>(k) + angle;
        const float radians = degrees * kPi / 180.0f;
        Engine::Transform& t = item->transform();
        t.SetLocalPosition({_itemRadius * std::cos(radians), _itemRadius * std::sin(radians),
                            t.localPosition().z});
    }
}

void UILuckyWheel::OnClickSpin() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_lucky_wheel, "spin");
    ManagerLuckyWheel* manager = ManagerLuckyWheel::Instance();
    // The count is the one read by the last Refresh; a wheel in motion or a spin not yet awarded
    // also stops the tap.
    if (!manager || !_canSpin || _spinning || _spinCount <= 0) return;
    const auto slot = manager->Spin();
    // Without a slot nothing has been changed here, so the button stays usable.
    if (!slot) return;
    ManagerConversion::TrackLuckyWheel();
    Invoke("SpinSound", kSpinSoundAfter, [] { PlayEffect(&ManagerAudio::_spin); });
    _pulse.Pause();
    _canSpin = false;
    _spinning = true;
    _spinTime = 0;
    // The prize is settled before the wheel moves; the animation only travels to the angle that
    // stands for it.
    _finalAngle = ManagerLuckyWheel::FinalAngle(*slot);
}

void UILuckyWheel::EndSpin() {
    _spinTime = kSpinSeconds;
    _spinning = false;
    // Snaps to the exact angle, because the last eased step may fall just short of it.
    SetAngle(_finalAngle);
    // Drops the full turns so the next spin starts from a small angle: 1830 becomes 30, which
    // looks the same on screen.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    if (_startAngle == 0) _startAngle = 0;  // not -0
    // Drops a spin sound that is still waiting to start.
    CancelInvoke("SpinSound");
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->SetAudioState(AudioState::Stop);
    Award();
    Refresh();
}

void UILuckyWheel::Award() {
    PlayCollect();
    // Released before the early returns, so a missing manager or a refused award does not leave
    // the button dead.
    _canSpin = true;
    ManagerLuckyWheel* manager = ManagerLuckyWheel::Instance();
    if (!manager) return;
    // The slot is read back from the angle where the wheel stopped, so SlotOfStopAngle has to stay
    // the inverse of FinalAngle; otherwise the credited prize differs from the one shown.
    const int slot = ManagerLuckyWheel::SlotOfStopAngle(_startAngle);
    // Credits the prize and counts the spin, saved together.
    const auto amount = manager->Award(slot);
    if (!amount) return;
    const LuckyWheelType kind = ManagerLuckyWheel::kSlotKinds[static_cast<std::size_t>(slot)];
    RewardReport::Claim(Track::Category::dialog_lucky_wheel, RewardKind::Of(kind), *amount, 1);
    RewardScreenText::ShowMessage(RewardScreenText::ClaimMessage(*amount, NameOf(kind)));
}

// Shared by the three ways to gain a turn, called only after the manager has granted it.
void UILuckyWheel::TurnTaken(Track::SinkType sink, int paid) {
    RewardScreenText::ShowMessage(RewardScreenText::TurnMessage());
    RewardReport::Turn(Track::Category::dialog_lucky_wheel, sink, paid);
}

void UILuckyWheel::OnClickFree() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_lucky_wheel, "free");
    if (_free.remain <= 0) ClockTurn(true);
}

void UILuckyWheel::OnClickAds() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_lucky_wheel, "Ads");
    // Tested before the video starts, so a locked clock never costs the player a video.
    if (_ads.remain <= 0)
        AfterVideo(Track::Category::dialog_lucky_wheel, [this] { ClockTurn(false); });
}

void UILuckyWheel::ClockTurn(bool free) {
    ManagerLuckyWheel* manager = ManagerLuckyWheel::Instance();
    if (!manager) return;
    // Locked at once, so that a second tap takes nothing.
    TurnClock& clock = free ? _free : _ads;
    // A full wait for now; the Refresh at the end replaces it with the manager's own remaining
    // time, which also corrects the lock if the turn was refused.
    clock.remain = free ? manager->LifeTimeClickFree() : manager->LifeTimeClickAds();
    SetActive(free ? _freeLock : _adsLock, true);
    PlayCollect();
    // The message and tracking follow only a granted turn.
    if (free ? manager->TakeFreeTurn() : manager->TakeAdsTurn()) {
        TurnTaken(free ? Track::SinkType::sink_free : Track::SinkType::sink_rewarded_ad, 1);
        if (free) {
            ManagerConversion::TrackLuckyWheelNoAd();
        } else {
            ManagerConversion::TrackLuckyWheelWatchAd();
        }
    }
    Refresh();
}

void UILuckyWheel::OnClickCoins() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_lucky_wheel, "Coins");
    ManagerLuckyWheel* manager = ManagerLuckyWheel::Instance();
    if (!manager) return;
    // The price charged is the one written on the button in Start.
    if (manager->BuyTurn(_priceTurn)) {  // pays, raises UpdateAssets and saves
        PlayCollect();
        TurnTaken(Track::SinkType::sink_coins, _priceTurn);
        ManagerConversion::TrackLuckyWheelByCoinTimes();
    } else {
        ManagerConversion::TrackNotEnoughCoin();
        PlayEffect(&ManagerAudio::_errorPopup);
        if (UIConfirm* confirm = UIBase<UIConfirm>::GetInstance()) {
            // A failed purchase offers the shop on confirming; cancelling does nothing.
            confirm->Show(
                RewardScreenText::Get(TitleKey::OutOf) + "coins\n" +
                    RewardScreenText::Get(TitleKey::BuyMore),
                [] { UIShop::Open(true, false, false); }, [] {}, nullptr);
        }
    }
    // Runs after either outcome, so a bought turn shows in the count and frees the spin button at
    // once.
    Refresh();
}

}  // namespace App
