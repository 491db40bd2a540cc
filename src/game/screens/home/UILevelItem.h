/*
 * Declares a level button whose widgets come from scene data, while its number, lock and stars are
 * set at run time. UILevel assigns the number and stars through the setters, which refresh the
 * visuals; writing the members directly would leave the old picture showing.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Handlers.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"

namespace App {

// One level's button on the map: its number, locked above the unlocked level, lit for the
// current level, and its best stars. An unlocked one opens the pre-level screen for its level.
class UILevelItem : public Engine::Component {
public:
    Engine::Handle<Engine::Text> levelText;
    Engine::Handle<Engine::Image> backgroundLock;
    Engine::Handle<Engine::Image> backgroundCurrent;
    Engine::Handle<Engine::Image> backgroundLight;
    Engine::Handle<Engine::GameObject> starLayer;
    // Ordered from the first star up, since UpdateStar compares each index with the star count.
    std::vector<Engine::Handle<Engine::GameObject>> starOns;
    // Locked until a level is assigned, so an early press does nothing.
    bool isLock = true;
    // 0 means not assigned yet; the map numbers its levels from 1.
    int level = 0;
    int star = 0;

    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;

    int Level() const { return level; }
    void Level(int value);
    int Star() const { return star; }
    void Star(int value);

    void Awake() override;
    void OnClickPlay();
    // Reads the player's progress only when called, so it must be called again after the current
    // or unlocked level changes.
    void UpdateLevel();
    void UpdateStar();

    // The level, star and lock values are not listed, because code sets them.
    static void Fields(Engine::FieldTable<UILevelItem>& f) {
        f.Field("levelText", &UILevelItem::levelText)
            .Field("backgroundLock", &UILevelItem::backgroundLock)
            .Field("backgroundCurrent", &UILevelItem::backgroundCurrent)
            .Field("backgroundLight", &UILevelItem::backgroundLight)
            .Field("starLayer", &UILevelItem::starLayer)
            .Field("starOns", &UILevelItem::starOns);
    }
    static void Handlers(Engine::HandlerTable<UILevelItem>& h) {
        h.Method("OnClickPlay", &UILevelItem::OnClickPlay);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UILevelItem::_sceneManager,
                                                  &UILevelItem::_logManager);
    }
};

}  // namespace App
