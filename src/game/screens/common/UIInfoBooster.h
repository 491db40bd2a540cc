#pragma once

#include "engine/content/Fields.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The booster information popup: one row (UIInfoItem) per booster, made when it starts.
class UIInfoBooster : public UIBase<UIInfoBooster> {
public:
    Engine::TemplateRef itemInfo;                // the row
    Engine::Handle<Engine::GameObject> content;  // where the rows go

    void Start() override;

    static void Fields(Engine::FieldTable<UIInfoBooster>& f) {
        f.Field("itemInfo", &UIInfoBooster::itemInfo).Field("content", &UIInfoBooster::content);
    }
};

}  // namespace App
