#pragma once

#include "engine/core/Component.h"

namespace App {

// Left on old screens; it only says so when it wakes (the bottom bar does the banner check).
class CheckBannerVisible : public Engine::Component {
public:
    void Awake() override;
};

}  // namespace App
