/*
 * Sizes the row of offers once per enabling, from the number of active children, so offers
 * switched afterwards do not change it.
 */
#include "game/screens/battle/UIReviveLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"

namespace App {

void UIReviveLayout::OnEnable() {
    const Engine::GameObject& row = gameObject();
    int active = 0;
    for (std::size_t i = 0; i < row.childCount(); ++i)
        active += row.Child(i)->activeSelf() ? 1 : 0;
    // Two active offers give scale 1.7 and spacing -1100; three give 1.2 and -1300.
    const bool few = active < kFewOffers;
    if (auto* layout = GetComponent<Engine::HorizontalLayoutGroup>())
        layout->SetSpacing(few ? kFewSpacing : kManySpacing);
    const float scale = few ? kFewScale : kManyScale;
    transform().SetLocalScale({scale, scale, 1});
}

}  // namespace App
