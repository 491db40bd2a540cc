#pragma once

#include "engine/core/Component.h"

namespace App {

// On the row of revive offers (which carries a horizontal layout group): two offers or fewer are
// shown larger than three or four.
class UIReviveLayout : public Engine::Component {
public:
    static constexpr int kFewOffers = 3;
    static constexpr float kFewSpacing = -1100;
    static constexpr float kFewScale = 1.7f;
    static constexpr float kManySpacing = -1300;
    static constexpr float kManyScale = 1.2f;

    void OnEnable() override;
};

}  // namespace App
