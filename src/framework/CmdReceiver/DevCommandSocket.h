#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Halvorin::Extension::CmdReceiver {

// A local (Unix-domain) stream socket through which a developer on the same machine sends text
// commands to a game in window mode, one per line:
//
//     echo '{"cmd":"add_coin","data":"500"}' | socat -
//     UNIX-CONNECT:$XDG_RUNTIME_DIR/velmora-dev-commands.sock
//
// It lives in a folder only the user can enter, the socket file itself is readable and writable
// by the user alone, and each connecting process must run as the same user; nothing here listens
// on the network. Polled without blocking from the frame loop (Update), and while the game is
// paused from the main loop's paused work (Application::RunPausedPolls).
class DevCommandSocket : public Engine::Component {
public:
    static constexpr const char* kFileName = "velmora-dev-commands.sock";
    // A longer line is not a command: the connection is dropped.
    static constexpr std::size_t kMaxLine = 64 * 1024;
    static constexpr std::size_t kMaxClients = 4;

    DevCommandSocket() = default;
    ~DevCommandSocket() override;

    // $XDG_RUNTIME_DIR when it is set, else "<temporary folder>/velmora-<uid>", made with mode
    // 0700 when missing. Empty, with `error` naming the folder and the reason, when the folder is
    // not a private folder of this user (see IsPrivateFolder).
    static std::string RuntimeFolder(std::string& error);
    // A real folder (not a link), owned by this process's user, that no one else may enter.
    static bool IsPrivateFolder(const std::string& folder, std::string& error);

    // Listens at "<folder>/velmora-dev-commands.sock". Refuses, with `error` set, when the folder
    // is not private, or when something other than a stale socket of ours has that name (another
    // running game, or a file that is not ours to remove).
    bool Open(const std::string& folder, std::string& error);
    // Stops listening and removes the socket file (only if it is still the one this made).
    void Close();
    bool IsOpen() const { return _fd >= 0; }
    const std::string& Path() const { return _path; }
    std::size_t ClientCount() const { return _clients.size(); }

    // Receives each complete line (without its line break), in arrival order.
    void SetOnCommand(std::function<void(const std::string&)> onCommand) {
        _onCommand = std::move(onCommand);
    }

    // Takes new connections and whatever text has arrived, without waiting.
    void Poll();
    void Update() override { Poll(); }
    void OnDestroy() override { Close(); }

private:
    struct Client {
        int fd = -1;
        std::string pending;
    };

    void Accept();
    // False when the client is finished (closed, failed or misbehaving).
    bool Read(Client& client);

    int _fd = -1;
    std::string _path;
    dev_t _device = 0;
    ino_t _inode = 0;
    std::vector<Client> _clients;
    int _pausedPoll = 0;  // the Application's paused-work id while open
    std::function<void(const std::string&)> _onCommand;
};

}  // namespace Halvorin::Extension::CmdReceiver
