#include "game/screens/common/UIInfoBooster.h"

#include "game/progress/Booster.h"
#include "game/screens/common/UIInfoItem.h"

namespace App {

void UIInfoBooster::Start() {
    Engine::GameObject* parent = content.Get();
    if (!parent) return;
    for (Booster booster : kAllBoosters) {
        Engine::GameObject* row = itemInfo.Instantiate(parent);
        if (!row) return;  // no row template (logged): no rows at all
        if (auto* item = row->GetComponent<UIInfoItem>()) item->SetBooster(booster);
    }
}

}  // namespace App
