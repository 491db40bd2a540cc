/*
 * Receives text commands and applies them to the running game's data, events, scene and clock.
 * StartIfWanted decides from the start options whether a handler exists at all, and Awake then
 * binds every entry of kCommands to a command receiver. Text handlers parse their argument and
 * pass a number to the typed methods, which fetch ManagerData through Data and do nothing without
 * it. OnDestroy unbinds the same table.
 */
#include "game/cheats/CheatHandler.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/WallClock.h"
#include "framework/CmdReceiver/DefaultGameCmdReceiver.h"
#include "framework/CmdReceiver/DesktopCmdSender.h"
#include "framework/Services/ServiceLocator.h"
#include "game/core/ManagerEvents.h"
#include "game/screens/boot/LoadSceneHelper.h"

namespace Cheats {

namespace {

using Halvorin::Extension::CmdReceiver::CmdHandler;

// A whole number in the range of T, with optional blanks around it and an optional sign.
template <class T = int>
std::optional<T> ParseInt(std::string_view text) {
    constexpr std::string_view kBlank = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return std::nullopt;
    // For " 42 " the first kept index is 1 and the last is 2, so 2 - 1 + 1 = 2 characters remain.
    text = text.substr(first, text.find_last_not_of(kBlank) - first + 1);
    // from_chars accepts a minus sign but no plus, so the plus is removed by hand. A digit must
    // follow, or "+-5" would be read as -5.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing has to consume the whole text, so "12x" is rejected, as is a number too large for T.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Coins and gems stop at the ends of the int range instead of wrapping round.
int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum can overflow only when both numbers have the same sign, so the sign of b tells which
    // end was passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace

// Awake and OnDestroy both walk this table, so a command added here is bound and unbound without
// further changes.
const CheatHandler::Registration CheatHandler::kCommands[7] = {
    {"open_lv", &CheatHandler::OpenLevel},  {"open_wave", &CheatHandler::OpenWave},
    {"add_coin", &CheatHandler::AddCoin},   {"add_gem", &CheatHandler::AddGem},
    {"win", &CheatHandler::WinLevel},       {"lost", &CheatHandler::LostLevel},
    {"clock_add", &CheatHandler::ClockAdd},
};

bool CheatHandler::IsWanted(const StartOptions& options) {
#if defined(VELMORA_DEV_COMMANDS) && VELMORA_DEV_COMMANDS
    static_cast<void>(options);
    return true;
#else
    // A headless run needs a commands file, a windowed one the developer switch; neither option
    // counts in the other mode.
    return options.headless ? options.commandsFile : options.devCommands;
#endif
}

CheatHandler* CheatHandler::StartIfWanted(const StartOptions& options) {
    if (!IsWanted(options)) return nullptr;
    // The socket is a window-mode tool, and only for a developer who asked for it.
    Halvorin::Extension::CmdReceiver::DesktopCmdSender::Configure(
        {.socket = !options.headless && options.devCommands});
    // Comes after Configure, so the socket choice is already made when Awake builds the receiver.
    return Create();
}

CheatHandler* CheatHandler::Create() {
    // Repeated calls return the handler that already exists.
    if (CheatHandler* existing = _instance.Get()) return existing;
    Engine::World* world = Engine::World::Current();
    if (!world) throw std::logic_error("CheatHandler::Create needs a running world");
    Engine::GameObject* object = world->CreateObject(kObjectName);
    // The handler must outlive scene changes, one of which open_lv causes itself.
    world->DontDestroyOnLoad(object);
    return object->AddComponent<CheatHandler>();
}

void CheatHandler::Awake() {
    if (_instance && _instance.Get() != this) {
        Engine::Log::Warning("A second CheatHandler is removed; the first one takes the commands");
        world().Destroy(this);
        // Leaving before the receiver is made keeps _cmdReceiver null, so the duplicate's
        // OnDestroy has nothing to unbind.
        return;
    }
    _instance = this;
    // Start-up makes the handler after it has registered every service.
    try {
        Halvorin::ServiceLocator::Instance().ResolveInjection(*this);
    } catch (const std::exception& e) {
        // A failed injection is logged, and the handler goes on to bind its commands.
        Engine::Log::Error(std::string("CheatHandler: ") + e.what());
    }
    _managerData = App::ManagerData::Instance();
    _cmdReceiver = std::make_unique<Halvorin::Extension::CmdReceiver::DefaultGameCmdReceiver>(true);
    for (const Registration& r : kCommands)
        _cmdReceiver->AddHandler(r.cmd, CmdHandler(this, r.handler));
}

void CheatHandler::OnDestroy() {
    if (!_cmdReceiver) return;
    for (const Registration& r : kCommands)
        _cmdReceiver->RemoveHandler(r.cmd, CmdHandler(this, r.handler));
    _cmdReceiver.reset();
}

App::ManagerData* CheatHandler::Data(const char* command) {
    // ManagerData may not exist yet when Awake runs, so the lookup is repeated when a command
    // needs it.
    if (!_managerData) _managerData = App::ManagerData::Instance();
    if (!_managerData) {
        Engine::Log::Warning(std::string("CheatHandler: \"") + command +
                             "\" needs ManagerData, and there is none yet");
    }
    return _managerData.Get();
}

void CheatHandler::Raise(App::MyEventID id) {
    if (App::ManagerEvents* events = App::ManagerEvents::Instance()) events->DispatcherListener(id);
}

void CheatHandler::OpenLevel(const std::string& data) {
    // Text that is not a whole number is dropped without a message; the other numeric commands do
    // the same.
    if (const auto n = ParseInt(data)) OpenLevelById(*n);
}

void CheatHandler::OpenWave(const std::string& data) {
    if (const auto n = ParseInt(data)) OpenWaveById(*n);
}

void CheatHandler::AddCoin(const std::string& data) {
    if (const auto n = ParseInt(data)) AddCoin(*n);
}

void CheatHandler::AddGem(const std::string& data) {
    if (const auto n = ParseInt(data)) AddGem(*n);
}

void CheatHandler::WinLevel(const std::string& /*data*/) {
    // The event goes out before the state changes, and it goes out even when ManagerData is
    // missing.
    Raise(App::MyEventID::Won);
    if (App::ManagerData* data = Data("win")) data->_gameState = App::GameState::Won;
}

void CheatHandler::LostLevel(const std::string& /*data*/) {
    Raise(App::MyEventID::ShowPopupDefeat);
    if (App::ManagerData* data = Data("lost")) data->_gameState = App::GameState::Ending;
}

void CheatHandler::ClockAdd(const std::string& data) {
    // Seconds are read as 64-bit, so offsets beyond the int range are accepted; a negative value
    // is passed on as it is.
    const auto seconds = ParseInt<std::int64_t>(data);
    if (!seconds) return;
    Engine::WallClock::Add(*seconds);
    Engine::Log::Info("Wall clock moved by " + std::to_string(*seconds) + " s, now " +
                      std::to_string(Engine::WallClock::Now()));
}

void CheatHandler::OpenLevelById(int lv) {
    App::ManagerData* data = Data("open_lv");
    if (!data) return;
    // With a _maxLevel of 30, 0 opens level 1 and 45 opens level 30. The level is stored before
    // the play scene is loaded.
    data->_currentLevel = lv <= 0 ? 1 : (lv > data->_maxLevel ? data->_maxLevel : lv);
    App::LoadSceneHelper::LoadSceneInstantly(App::Helpers::SceneName::PlayScene);
}

void CheatHandler::OpenWaveById(int wave) {
    App::ManagerData* data = Data("open_wave");
    if (!data) return;
    // Clamped in the same way as the level, but no scene is loaded.
    data->_currentWave = wave <= 0 ? 1 : (wave > data->_maxWave ? data->_maxWave : wave);
}

void CheatHandler::AddCoin(int coin) {
    App::ManagerData* data = Data("add_coin");
    if (!data) return;
    // A negative amount takes coins away.
    data->_coin = SaturatingAdd(data->_coin, coin);
    // Raised after the new total is stored, so a listener that reads it sees the updated amount.
    Raise(App::MyEventID::UpdateAssets);
}

void CheatHandler::AddGem(int gem) {
    App::ManagerData* data = Data("add_gem");
    if (!data) return;
    data->_gem = SaturatingAdd(data->_gem, gem);
    Raise(App::MyEventID::UpdateAssets);
}

}  // namespace Cheats
