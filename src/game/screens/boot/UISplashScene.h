#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/content/Scenes.h"
#include "engine/core/Async.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/screens/boot/BootOptions.h"

namespace App {

// The boot scene's screen: while its logo bobs and its bar fills, it builds the framework
// services, starts them one after another (1 s limit each), registers them, creates the
// persistent managers, applies the engine settings and loads the first scene: "Level1" with a
// free revive for a player who has never won a level, else "Home".
//
// A step that fails is logged with what stands in for it (the console log and analytics
// managers, no ads, remote defaults only) and the sequence goes on, so the first scene always
// loads. Each step is a trace line of kind "boot" (name = the step, "failed" when it did).
class UISplashScene : public Engine::Component {
public:
    static constexpr float kTimeOut = 1;  // seconds each service may take to start
    static constexpr int kFrameRate = 60;
    static constexpr float kBarBeforeLoad = 0.7f;
    static constexpr float kLogoRise = 30;
    static constexpr float kLogoHalfPeriod = 0.6f;

    // Authored.
    Engine::Handle<Engine::Image> logo;             // bobs while booting
    Engine::Handle<Engine::GameObject> loadingBar;  // its x scale is the bar; 1 is full
    Engine::TemplateRef activeManager;              // the persistent managers
    Engine::TextRef remoteConfigDefault;            // the remote configuration's defaults
    // Run state.
    float _process = 0;  // frames counted before the first scene's load exists
    std::shared_ptr<Engine::SceneLoad> _asyncOperation;
    Engine::Sequence _sequence;

    // The program's wishes for how the sequence ends; kept for every later boot of the process.
    static void Configure(BootOptions options);
    static const BootOptions& Options();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Loading();
    // The whole boot; continues on the frame loop. Public for tests that await it.
    Engine::Task<void> InitServices();
    void LoadScene();

    static void Fields(Engine::FieldTable<UISplashScene>& f) {
        f.Field("logo", &UISplashScene::logo)
            .Field("loadingBar", &UISplashScene::loadingBar)
            .Field("activeManager", &UISplashScene::activeManager)
            .Field("remoteConfigDefault", &UISplashScene::remoteConfigDefault);
    }

private:
    Engine::Task<void> _boot;
};

}  // namespace App
