#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/rewards/ManagerLuckyWheel.h"
#include "game/screens/rewards/UILuckyWheelItem.h"
#include "game/screens/rewards/UIRewardPopup.h"

namespace App {

// The lucky wheel: twelve prizes on a wheel that turns five times backwards and eases to rest
// on the slot drawn, in ten seconds; the prize is awarded once, when it stops. Spins come from
// a free turn every hour, a video turn every twelve hours, or coins.
class UILuckyWheel : public UIRewardPopup<UILuckyWheel> {
public:
    static constexpr float kSpinSeconds = 10;
    static constexpr float kSpinSoundAfter = 4.5f;
    static constexpr float kPulseScale = 1.03f;

    std::vector<Engine::Handle<UILuckyWheelItem>> _items;  // slot 0 at the top, then clockwise
    Engine::Handle<Engine::GameObject> _wheel;             // the disc that turns
    float _itemRadius = 245;                               // canvas units, centre to prize
    Engine::Handle<Engine::GameObject> _btnSpin;           // pulses while spins are left
    Engine::Handle<Engine::Text> _txtSpin;                 // "Spin\nX3"
    Engine::Handle<Engine::GameObject> _spinLock;          // over the spin button: no spins
    Engine::Handle<Engine::GameObject> _outOfTurn;         // "no spins left" line
    Engine::Handle<Engine::GameObject> _freeLock;          // over the free turn while it waits
    Engine::Handle<Engine::Text> _txtFreeTimer;
    Engine::Handle<Engine::GameObject> _adsLock;  // over the video turn while it waits
    Engine::Handle<Engine::Text> _txtAdsTimer;
    Engine::Handle<Engine::Text> _txtPrice;  // the coins of a bought turn
    int _priceTurn = 500;                    // coins for one bought turn

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    // Reads the turn clocks and the spins left, and sets buttons, locks and the pulse by them.
    void Refresh() override;

    void OnClickSpin();
    void OnClickFree();
    void OnClickAds();
    void OnClickCoins();

    // The wheel's angle t seconds into a spin from `start` to `final` degrees.
    static float SpinAngle(float start, float final, float t);
    float WheelAngle() const { return _angle; }
    // Where the next spin starts: the last stop, modulo 360.
    float StartAngle() const { return _startAngle; }
    bool IsSpinning() const { return _spinning; }

    static void Fields(Engine::FieldTable<UILuckyWheel>& f) {
        f.Field("_items", &UILuckyWheel::_items)
            .Field("_wheel", &UILuckyWheel::_wheel)
            .Field("_itemRadius", &UILuckyWheel::_itemRadius)
            .Field("_btnSpin", &UILuckyWheel::_btnSpin)
            .Field("_txtSpin", &UILuckyWheel::_txtSpin)
            .Field("_spinLock", &UILuckyWheel::_spinLock)
            .Field("_outOfTurn", &UILuckyWheel::_outOfTurn)
            .Field("_freeLock", &UILuckyWheel::_freeLock)
            .Field("_txtFreeTimer", &UILuckyWheel::_txtFreeTimer)
            .Field("_adsLock", &UILuckyWheel::_adsLock)
            .Field("_txtAdsTimer", &UILuckyWheel::_txtAdsTimer)
            .Field("_txtPrice", &UILuckyWheel::_txtPrice)
            .Field("_priceTurn", &UILuckyWheel::_priceTurn);
    }
    static void Handlers(Engine::HandlerTable<UILuckyWheel>& h) {
        h.Base<UIBase<UILuckyWheel>>()
            .Method("OnClickSpin", &UILuckyWheel::OnClickSpin)
            .Method("OnClickFree", &UILuckyWheel::OnClickFree)
            .Method("OnClickAds", &UILuckyWheel::OnClickAds)
            .Method("OnClickCoins", &UILuckyWheel::OnClickCoins);
    }

private:
    // A turn clock counted down on screen: the lock over its button shows while it runs.
    struct TurnClock {
        std::int64_t remain = 0;
        float gathered = 0;
        std::int64_t shown = -1;
    };

    void SetAngle(float angle);
    void StartPulse();
    void Count(TurnClock& clock, Engine::GameObject* lock, Engine::Text* timer, float dt);
    void EndSpin();
    void Award();
    void TurnTaken(Track::SinkType sink, int paid);
    // The free turn or the video turn, by its clock.
    void ClockTurn(bool free);

    TurnClock _free;
    TurnClock _ads;
    int _spinCount = 0;
    bool _canSpin = true;
    bool _spinning = false;
    float _spinTime = kSpinSeconds;
    float _startAngle = 0;
    float _finalAngle = 0;
    float _angle = 0;
    Engine::Sequence _pulse;
};

}  // namespace App
