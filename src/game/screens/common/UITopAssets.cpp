/*
 * Keeps the currency texts equal to the balances in ManagerData and slides the bar into view.
 * Start subscribes to the UpdateAssets event, so code that changes a balance must raise that event
 * for a visible bar to follow; enabling the bar redraws it as well. OnDestroy stops the slide and
 * drops the subscription, if one was made.
 */
#include "game/screens/common/UITopAssets.h"

#include <cmath>
#include <string>

#include "engine/platform/Display.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"
#include "game/screens/seams/ShopTabs.h"

namespace App {

void UITopAssets::Start() {
    ScreenHandler::ResolveInjection(*this);
    ManagerEvents* events = ManagerEvents::Instance();
    // Without an events manager the bar neither subscribes nor slides, and stays where it was laid
    // out.
    if (!events) return;
    events->AddListener(MyEventID::UpdateAssets, this, &UITopAssets::UpdateAssets);
    _listening = true;
    UpdateAssets();
    SafeArea();
}

void UITopAssets::OnEnable() {
    UIBase::OnEnable();
    UpdateAssets();
}

void UITopAssets::OnDestroy() {
    _sequence.Kill();
    // The manager is looked up again because it may already be gone, and then there is nothing to
    // unsubscribe from.
    if (ManagerEvents* events = ManagerEvents::Instance(); events && _listening)
        events->RemoveListener(MyEventID::UpdateAssets, this, &UITopAssets::UpdateAssets);
    UIBase::OnDestroy();
}

void UITopAssets::UpdateAssets() {
    const ManagerData* data = ManagerData::Instance();
    if (!data) return;
    if (auto* t = _coin.Get()) t->SetText(std::to_string(data->_coin));
    if (auto* t = _gem.Get()) t->SetText(std::to_string(data->_gem));
    if (auto* t = _energy.Get()) t->SetText(std::to_string(data->_energy));
}

void UITopAssets::SafeArea() {
    Engine::GameObject* bar = topBar.Get();
    if (!bar) return;
    // The 0.1-pixel tolerance absorbs float rounding. A safe height of 2280 on a 2400-pixel screen
    // counts as notched.
    const bool notched =
        std::fabs(Engine::Screen::safeArea().height - float(Engine::Screen::height())) > 0.1f;
    _sequence.Kill();
    _sequence = Engine::Tween::Sequence(*bar);
    // The zero-length first move lifts the bar out of view at once, and the last brings it down
    // after the pause. Both are relative to where the bar is, so this should start with the bar in
    // its laid-out place.
    _sequence
        .Append(Engine::Tween::LocalMove(*bar, {0, kSlide, 0}, 0)
                    .SetRelative()
                    .SetEase(Engine::Ease::Linear))
        .AppendInterval(1)
        .Append(
            Engine::Tween::LocalMove(*bar, {0, -(notched ? kSlide : kSlideWithoutNotch), 0}, 0.2f)
                .SetRelative()
                .SetEase(Engine::Ease::Linear));
}

void UITopAssets::OnClickCoin() {
    ScreenHandler::Click(_logManager, Track::Category::top_asset, "shop coin");
    Seams::ShopTabs::ShowTab(true, false, false);
}

void UITopAssets::OnClickGem() {
    ScreenHandler::Click(_logManager, Track::Category::top_asset, "shop gem");
    Seams::ShopTabs::ShowTab(false, true, false);
}

void UITopAssets::OnClickEnergy() {}

}  // namespace App
