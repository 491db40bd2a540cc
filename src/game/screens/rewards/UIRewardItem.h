#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/rewards/RewardKind.h"

namespace App {

// What the reward screens' items share: the reward's picture and amount, and on the boards a
// collected overlay and a highlight whose border breathes while the entry is the one to claim.
class UIRewardItem : public Engine::Component {
public:
    static constexpr float kHighlightAlpha = 0.2f;
    static constexpr float kHighlightHalf = 0.5f;  // seconds to fade out, and again back

    Engine::Handle<Engine::Image> _icon;            // the reward's picture
    Engine::Handle<Engine::Text> _txtAmount;        // "200", "x2"
    Engine::Handle<Engine::GameObject> _collected;  // shown while collected
    Engine::Handle<Engine::GameObject> _highlight;  // shown while highlighted
    Engine::Handle<Engine::Image> _border;          // fades while highlighted

    int amount = 0;
    bool isCollected = false;
    bool isHighlighted = false;

    void SetIsCollected(bool value);
    // Restarts the border's fade (highlighted) or stops it.
    void SetIsHighlighted(bool value);

    void OnDestroy() override;

    static void Fields(Engine::FieldTable<UIRewardItem>& f) {
        f.Field("_icon", &UIRewardItem::_icon)
            .Field("_txtAmount", &UIRewardItem::_txtAmount)
            .Field("_collected", &UIRewardItem::_collected)
            .Field("_highlight", &UIRewardItem::_highlight)
            .Field("_border", &UIRewardItem::_border);
    }

protected:
    void ShowIcon(const std::string& sprite);
    void ShowAmount(const std::string& text);
    // The kind's picture under "Sprites/UI/Rewards/" and `amount` as "200" for coins, "x2" for
    // anything else.
    void ShowReward(const RewardKind& kind);

private:
    Engine::Sequence _fade;
};

}  // namespace App
