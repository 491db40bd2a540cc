#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace App {

// On a phone or tablet with a diagonal of 6.5 inches or more, sets the canvas scaler on its
// object to match the canvas by `matchIpad` (so large screens are not just bigger phones).
class FixCanvasIpad : public Engine::Component {
public:
    static constexpr int kMinLongerSide = 800;   // pixels
    static constexpr float kMinDiagonal = 6.5f;  // inches

    float matchIpad = 1;

    void Start() override;

    static void Fields(Engine::FieldTable<FixCanvasIpad>& f) {
        f.Field("matchIpad", &FixCanvasIpad::matchIpad);
    }
};

}  // namespace App
