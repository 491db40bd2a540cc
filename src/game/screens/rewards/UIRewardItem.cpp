/*
 * Draws the parts that reward items share, skipping a part whose handle is empty. The highlight
 * alone keeps something running: a looping fade on the border, killed before another starts and
 * when the item is destroyed.
 */
#include "game/screens/rewards/UIRewardItem.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/screens/rewards/RewardScreenText.h"

namespace App {

void UIRewardItem::SetIsCollected(bool value) {
    isCollected = value;
    if (Engine::GameObject* overlay = _collected.Get()) overlay->SetActive(value);
}

void UIRewardItem::SetIsHighlighted(bool value) {
    isHighlighted = value;
    _fade.Kill();
    if (Engine::GameObject* layer = _highlight.Get()) layer->SetActive(value);
    Engine::Image* border = _border.Get();
    if (!border) return;
    // The killed fade may have stopped anywhere between 1 and 0.2, so the border returns to full
    // before it rests or fades again.
    border->SetAlpha(1);
    if (!value) return;
    // The fade's callbacks hold a handle and test it on each call, since the border may be gone by
    // then.
    Engine::Handle<Engine::Image> target = border;
    auto get = [target] { return target ? target->alpha() : 1.0f; };
    auto set = [target](float a) {
        if (Engine::Image* image = target.Get()) image->SetAlpha(a);
    };
    Engine::GameObject& object = border->gameObject();
    _fade = Engine::Tween::Sequence(object);
    // One loop lasts a second, 1 to 0.2 and back to 1, so it repeats without a jump.
    _fade
        .Append(Engine::Tween::Fade(object, get, set, kHighlightAlpha, kHighlightHalf)
                    .SetEase(Engine::Ease::Linear))
        .Append(
            Engine::Tween::Fade(object, get, set, 1, kHighlightHalf).SetEase(Engine::Ease::Linear))
        .SetLoops(-1);
}

void UIRewardItem::OnDestroy() {
    _fade.Kill();
}

void UIRewardItem::ShowIcon(const std::string& sprite) {
    if (Engine::Image* icon = _icon.Get()) icon->SetSprite(sprite);
}

void UIRewardItem::ShowAmount(const std::string& text) {
    if (Engine::Text* label = _txtAmount.Get()) label->SetText(text);
}

void UIRewardItem::ShowReward(const RewardKind& kind) {
    ShowIcon("Sprites/UI/Rewards/" + std::string(kind.Word()));
    ShowAmount(RewardScreenText::Amount(kind.coin, amount));
}

}  // namespace App
