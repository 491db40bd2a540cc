#include "framework/CmdReceiver/DevCommandSocket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Halvorin::Extension::CmdReceiver {

namespace {

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string Errno() {
    return std::strerror(errno);
}

std::string OctalMode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

}  // namespace

DevCommandSocket::~DevCommandSocket() {
    Close();
}

std::string DevCommandSocket::RuntimeFolder(std::string& error) {
    std::string folder;
    // A relative value is not a runtime folder (the XDG rules say to ignore it).
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && xdg[0] == '/') {
        folder = xdg;
    } else {
        std::error_code ec;
        std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec) temp = "/tmp";
        folder = (temp / ("velmora-" + std::to_string(geteuid()))).string();
        // 0700 from the start: there is no moment at which others could enter it.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "the folder " + Quoted(folder) + " cannot be made: " + Errno();
            return "";
        }
    }
    if (!IsPrivateFolder(folder, error)) return "";
    return folder;
}

bool DevCommandSocket::IsPrivateFolder(const std::string& folder, std::string& error) {
    struct stat st {};
    // lstat: a link could point anywhere, so a link is refused rather than followed.
    if (lstat(folder.c_str(), &st) != 0) {
        error = "the folder " + Quoted(folder) + " cannot be read: " + Errno();
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        error = Quoted(folder) + " is a link, not a folder of this user";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = Quoted(folder) + " is not a folder";
        return false;
    }
    if (st.st_uid != geteuid()) {
        error = "the folder " + Quoted(folder) + " belongs to user " + std::to_string(st.st_uid) +
                ", not to this user (" + std::to_string(geteuid()) + ")";
        return false;
    }
    if ((st.st_mode & 077) != 0) {
        error = "the folder " + Quoted(folder) + " can be entered by other users (mode " +
                OctalMode(st.st_mode) + "); it must be 0700";
        return false;
    }
    return true;
}

bool DevCommandSocket::Open(const std::string& folder, std::string& error) {
    if (IsOpen()) {
        error = "the command socket is already open at " + Quoted(_path);
        return false;
    }
    if (!IsPrivateFolder(folder, error)) return false;

    const std::string path = folder + "/" + kFileName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        error = "the socket path " + Quoted(path) + " is too long for a local socket";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const auto* raw = reinterpret_cast<const sockaddr*>(&address);

    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != geteuid()) {
            error = Quoted(path) + " exists and is not a socket of this user; it is left alone";
            return false;
        }
        // A socket of ours: a game still listening answers, a stale one left by a crash does not.
        const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0) {
            error = "cannot make a local socket: " + Errno();
            return false;
        }
        const int connected = connect(probe, raw, sizeof address);
        const int connectErrno = errno;
        close(probe);
        if (connected == 0) {
            error = "another game is already listening on " + Quoted(path);
            return false;
        }
        if (connectErrno != ECONNREFUSED) {
            error = "cannot tell whether " + Quoted(path) +
                    " is in use: " + std::strerror(connectErrno);
            return false;
        }
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            error = "cannot remove the stale socket " + Quoted(path) + ": " + Errno();
            return false;
        }
    } else if (errno != ENOENT) {
        error = "cannot read " + Quoted(path) + ": " + Errno();
        return false;
    }

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = "cannot make a local socket: " + Errno();
        return false;
    }
    // The file is created by bind with the mode the umask leaves; this umask leaves 0600. The
    // program runs on one thread, so no other file is created meanwhile.
    const mode_t previousMask = umask(0177);
    const int bound = bind(fd, raw, sizeof address);
    const int bindErrno = errno;
    umask(previousMask);
    if (bound != 0) {
        error = "cannot listen at " + Quoted(path) + ": " + std::strerror(bindErrno);
        close(fd);
        return false;
    }
    if (chmod(path.c_str(), 0600) != 0 || listen(fd, 8) != 0 || lstat(path.c_str(), &st) != 0) {
        error = "cannot listen at " + Quoted(path) + ": " + Errno();
        close(fd);
        unlink(path.c_str());
        return false;
    }
    _fd = fd;
    _path = path;
    _device = st.st_dev;
    _inode = st.st_ino;
    // A command sent while the game is paused (its window unfocused) is still taken.
    _pausedPoll = Engine::Application::AddPausedPoll([this] { Poll(); });
    return true;
}

void DevCommandSocket::Close() {
    if (_pausedPoll != 0) {
        Engine::Application::RemovePausedPoll(_pausedPoll);
        _pausedPoll = 0;
    }
    for (Client& client : _clients)
        close(client.fd);
    _clients.clear();
    if (_fd < 0) return;
    close(_fd);
    _fd = -1;
    // Only the file this made: a later game may have replaced it with its own.
    struct stat st {};
    if (lstat(_path.c_str(), &st) == 0 && st.st_dev == _device && st.st_ino == _inode) {
        unlink(_path.c_str());
    }
}

void DevCommandSocket::Accept() {
    for (;;) {
        const int fd = accept4(_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                Engine::Log::Error("Developer commands: accepting a connection failed: " + Errno());
            }
            return;
        }
        ucred peer{};
        socklen_t length = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != geteuid()) {
            Engine::Log::Warning("Developer commands: refused a connection from user " +
                                 std::to_string(peer.uid) + " (only this user may send)");
            close(fd);
            continue;
        }
        if (_clients.size() >= kMaxClients) {
            Engine::Log::Warning("Developer commands: refused a connection: already " +
                                 std::to_string(kMaxClients) + " are open");
            close(fd);
            continue;
        }
        _clients.push_back({fd, {}});
    }
}

bool DevCommandSocket::Read(Client& client) {
    char buffer[4096];
    // A bounded amount per frame, so that a flood cannot stall the frame loop.
    for (std::size_t total = 0; total < kMaxLine;) {
        const ssize_t got = recv(client.fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            client.pending.append(buffer, static_cast<std::size_t>(got));
            total += static_cast<std::size_t>(got);
            continue;
        }
        if (got == 0) return false;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        Engine::Log::Error("Developer commands: reading a connection failed: " + Errno());
        return false;
    }
    return true;
}

void DevCommandSocket::Poll() {
    if (!IsOpen()) return;
    Accept();
    // Lines are gathered first and handed on after the walk, so that a command that changes
    // this component (closing it, say) cannot disturb the walk.
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < _clients.size();) {
        Client& client = _clients[i];
        const bool open = Read(client);
        std::size_t start = 0;
        for (std::size_t end; (end = client.pending.find('\n', start)) != std::string::npos;
             start = end + 1) {
            std::string line = client.pending.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
        }
        client.pending.erase(0, start);
        bool keep = open;
        if (client.pending.size() > kMaxLine) {
            // Built in steps: GCC 12 warns falsely on the chained form (array-bounds).
            std::string message = "Developer commands: a line longer than ";
            message += std::to_string(kMaxLine);
            message += " bytes; the connection is closed";
            Engine::Log::Error(message);
            keep = false;
        } else if (!open && !client.pending.empty()) {
            lines.push_back(std::move(client.pending));  // the last line may lack its line break
        }
        if (keep) {
            ++i;
        } else {
            close(client.fd);
            _clients.erase(_clients.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (const std::string& line : lines) {
        if (_onCommand) _onCommand(line);
    }
}

}  // namespace Halvorin::Extension::CmdReceiver
