#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The top currency bar: coins, gems and energy, refreshed on UpdateAssets; it slides in from
// above the screen a second after it starts. Its coin and gem buttons open the shop.
class UITopAssets : public UIBase<UITopAssets> {
public:
    // How far the bar starts above its place, and how far it comes down on a screen without a
    // notch (where it ends this much higher than laid out: the layout leaves room for one).
    static constexpr float kSlide = 250;
    static constexpr float kSlideWithoutNotch = 200;

    Engine::Handle<Engine::Text> _coin;
    Engine::Handle<Engine::Text> _gem;
    Engine::Handle<Engine::Text> _energy;
    Engine::Handle<Engine::GameObject> topBar;
    Engine::Sequence _sequence;
    std::shared_ptr<Halvorin::ILogManager> _logManager;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void UpdateAssets();
    void SafeArea();
    void OnClickCoin();
    void OnClickGem();
    void OnClickEnergy();

    static void Fields(Engine::FieldTable<UITopAssets>& f) {
        f.Field("_coin", &UITopAssets::_coin)
            .Field("_gem", &UITopAssets::_gem)
            .Field("_energy", &UITopAssets::_energy)
            .Field("topBar", &UITopAssets::topBar);
    }
    static void Handlers(Engine::HandlerTable<UITopAssets>& h) {
        h.Base<UIBase<UITopAssets>>()
            .Method("OnClickCoin", &UITopAssets::OnClickCoin)
            .Method("OnClickGem", &UITopAssets::OnClickGem)
            .Method("OnClickEnergy", &UITopAssets::OnClickEnergy);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UITopAssets::_logManager);
    }

private:
    bool _listening = false;
};

}  // namespace App
