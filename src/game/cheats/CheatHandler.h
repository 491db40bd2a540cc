#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/CmdReceiver/IGameCmdReceiver.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/core/MyEventID.h"
#include "game/progress/ManagerData.h"

namespace Cheats {

// Developer commands for testing the game: open a level or a wave, grant coins or gems, end the
// level as won or lost. Commands arrive as text through the command receiver:
//
//   "open_lv" n    _currentLevel = n (1 if n <= 0, _maxLevel if above), then "PlayScene"
//   "open_wave" n  _currentWave = n (1 if n <= 0, _maxWave if above)
//   "add_coin" n   _coin += n, UpdateAssets (not saved)
//   "add_gem" n    _gem += n, UpdateAssets (not saved)
//   "win"          Won, then _gameState = Won
//   "lost"         ShowPopupDefeat, then _gameState = Ending
//   "clock_add" n  moves the game's wall clock by n seconds (negative goes back)
//
// Data that is not a whole number does nothing. Only runs that ask for developer commands make
// one (see StartIfWanted): a player's game takes none.
class CheatHandler : public Engine::Component {
public:
    static constexpr const char* kObjectName = "CheatHandler";

    // The values the parameterless operations use (editor buttons).
    int openLevel = 1;
    int openWave = 1;
    int addCoin = 10000;
    int addGem = 10000;

    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;
    Engine::Handle<App::ManagerData> _managerData;
    std::unique_ptr<Halvorin::Extension::CmdReceiver::IGameCmdReceiver> _cmdReceiver;

    static void Fields(Engine::FieldTable<CheatHandler>& f) {
        f.Field("openLevel", &CheatHandler::openLevel)
            .Field("openWave", &CheatHandler::openWave)
            .Field("addCoin", &CheatHandler::addCoin)
            .Field("addGem", &CheatHandler::addGem);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&CheatHandler::_sceneManager);
    }

    // How the program was started, as far as developer commands go.
    struct StartOptions {
        bool headless = false;
        bool commandsFile = false;  // --commands FILE
        bool devCommands = false;   // --dev-commands
    };
    // A headless run with --commands, a window run with --dev-commands, and every run of a build
    // made with VELMORA_DEV_COMMANDS (the debug preset) take developer commands.
    static bool IsWanted(const StartOptions& options);
    // When wanted: turns the local command socket on for a window run with --dev-commands, and
    // creates the handler. Null when not wanted.
    static CheatHandler* StartIfWanted(const StartOptions& options);

    // A persistent object "CheatHandler" with the handler on it; the existing one if there is.
    static CheatHandler* Create();
    static CheatHandler* Instance() { return _instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // The commands; `data` must be a whole number where one is needed.
    void OpenLevel(const std::string& data);
    void OpenWave(const std::string& data);
    void AddCoin(const std::string& data);
    void AddGem(const std::string& data);
    void WinLevel(const std::string& data);
    void LostLevel(const std::string& data);
    void ClockAdd(const std::string& data);

    void OpenLevelById(int lv);
    void OpenWaveById(int wave);
    void AddCoin(int coin);
    void AddGem(int gem);

    // The parameterless forms, with the four values above.
    void OpenLevel() { OpenLevelById(openLevel); }
    void OpenWave() { OpenWaveById(openWave); }
    void AddCoin() { AddCoin(addCoin); }
    void AddGem() { AddGem(addGem); }
    void WinLevel() { WinLevel(std::string()); }
    void LostLevel() { LostLevel(std::string()); }

private:
    using Command = void (CheatHandler::*)(const std::string&);
    struct Registration {
        const char* cmd;
        Command handler;
    };
    static const Registration kCommands[7];

    // ManagerData, looked up again if it did not exist yet when the handler woke.
    App::ManagerData* Data(const char* command);
    static void Raise(App::MyEventID id);

    static inline Engine::Handle<CheatHandler> _instance;
};

}  // namespace Cheats
