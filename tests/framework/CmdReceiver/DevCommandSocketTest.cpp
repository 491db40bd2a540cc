/*
 * Checks the local socket that takes developer commands: who may open and reach it, how bytes
 * become lines, and how lines get to the command handlers. A socket is opened on a folder, then
 * polled by a world frame, by the paused work or directly, and passes complete lines to a
 * callback. The tests play the client with plain system calls and compare file modes and error
 * texts. Environment variables and the sender's settings are shared by the whole process, so the
 * fixture restores the runtime folder variable and resets the settings after each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/CmdReceiver/AndroidGameCmdReceiver.h"
#include "framework/CmdReceiver/DefaultGameCmdReceiver.h"
#include "framework/CmdReceiver/DesktopCmdSender.h"
#include "framework/CmdReceiver/DevCommandSocket.h"

namespace {

namespace fs = std::filesystem;
using namespace Halvorin::Extension::CmdReceiver;

// The usual id of the nobody user on Linux, used for both user and group. The last test expects
// the same number in the log text.
constexpr uid_t kNobody = 65534;

// A fresh private folder, removed afterwards; XDG_RUNTIME_DIR and the sender's settings are put
// back as they were.
class DevCommandSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string, because the pointer from getenv may not survive a later setenv.
        // The optional keeps unset apart from empty, which TearDown restores differently.
        if (const char* xdg = std::getenv("XDG_RUNTIME_DIR")) _previousXdg = xdg;
        Engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        if (_previousXdg) {
            setenv("XDG_RUNTIME_DIR", _previousXdg->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        DesktopCmdSender::Configure({});
        Engine::Log::SetStderrEnabled(true);
        std::error_code ignored;  // a test may have narrowed it; the folder must go
        // The form with an error code does not throw. The temporary folder is removed later, by
        // its own destructor.
        fs::permissions(_dir, fs::perms::owner_all, ignored);
    }

    // A folder inside the test folder with the given mode.
    std::string Folder(const std::string& name, mode_t mode) {
        const std::string path = (_dir / name).string();
        // Two steps, because mkdir filters its mode through the umask and chmod does not: with a
        // umask of 022, a requested 0770 would come out as 0750.
        EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }

    TempFolder _folder{"velmora-socket"};
    // Initialised from the member above, so the two must stay in this order.
    const fs::path _dir = _folder.path();
    std::optional<std::string> _previousXdg;
};

// Returns a connected descriptor that the caller must close, or -1 when nobody is listening or
// access is denied.
int Connect(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds, and the address was zeroed, so the path
    // stays terminated. A longer path would be cut short.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Returns nothing because a fatal assertion needs a void function; it leaves this helper, not the
// calling test. A short write counts as a failure.
void Write(int fd, const std::string& text) {
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    // Uses lstat so that a link is reported as a link and not as its target. The result includes
    // the file type bits, so callers mask with 0777 to compare permissions.
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

TEST_F(DevCommandSocketTest, ListensOnAUserOnlySocketInAPrivateFolderAndSplitsLines) {
    Engine::World world;
    // The component sits on an object of the world, so stepping a frame polls it; no test code
    // calls Poll here.
    auto* socket = world.CreateObject("Socket")->AddComponent<DevCommandSocket>();
    std::vector<std::string> lines;
    socket->SetOnCommand([&](const std::string& line) { lines.push_back(line); });
    std::string error;
    ASSERT_TRUE(socket->Open(_dir.string(), error)) << error;

    const std::string path = (_dir / DevCommandSocket::kFileName).string();
    EXPECT_EQ(socket->Path(), path);
    EXPECT_TRUE(S_ISSOCK(ModeOf(path)));
    EXPECT_EQ(ModeOf(path) & 0777, 0600u);

    // A line split over two writes, a CRLF line, and a last line without its line break.
    const int client = Connect(path);
    ASSERT_GE(client, 0);
    Write(client, R"({"cmd":"add_coin",)");
    world.Frame(1.0f / 60);
    EXPECT_TRUE(lines.empty()) << "half a line is not a command";
    // This completes the half line kept from the last frame and adds two more. The carriage return
    // is stripped from the second, and the third has no line break, so it counts as complete only
    // because the client closes.
    Write(client, "\"data\":\"5\"}\n{\"cmd\":\"win\"}\r\n{\"cmd\":\"lost\"}");
    close(client);
    world.Frame(1.0f / 60);
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"cmd":"add_coin","data":"5"})",
                                               R"({"cmd":"win"})", R"({"cmd":"lost"})"}));
    EXPECT_EQ(socket->ClientCount(), 0u);

    socket->Close();
    // Closing removes the name from the folder as well. The link status is asked so that even a
    // dangling link would count as still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
}

// No frame runs while the window is unfocused; the main loop's paused work still takes commands.
TEST_F(DevCommandSocketTest, ACommandSentWhileTheGameIsPausedIsTakenByThePausedWork) {
    Engine::World world;
    auto* socket = world.CreateObject("Socket")->AddComponent<DevCommandSocket>();
    std::vector<std::string> lines;
    socket->SetOnCommand([&](const std::string& line) { lines.push_back(line); });
    std::string error;
    ASSERT_TRUE(socket->Open(_dir.string(), error)) << error;
    const int client = Connect(socket->Path());
    ASSERT_GE(client, 0);
    Write(client, "{\"cmd\":\"add_coin\",\"data\":\"5\"}\n");
    // No frame is run between the write and this call, so accepting the client, reading and
    // delivering all happen in this one poll.
    Engine::Application::RunPausedPolls();
    EXPECT_EQ(lines, std::vector<std::string>{R"({"cmd":"add_coin","data":"5"})"});

    socket->Close();
    const std::string late = "{\"cmd\":\"win\"}\n";
    send(client, late.data(), late.size(), MSG_NOSIGNAL);  // the peer is gone: no SIGPIPE
    Engine::Application::RunPausedPolls();
    EXPECT_EQ(lines.size(), 1u) << "a closed socket is no longer paused work";
    close(client);
}

TEST_F(DevCommandSocketTest, RefusesAFolderThatIsNotTheUsersOwnAndPrivate) {
    struct Case {
        std::string label, folder, mentions;
    };
    const std::string open = Folder("open", 0755);
    const std::string group = Folder("group", 0770);
    const std::string linked = (_dir / "link").string();
    // The target is a private folder of the right mode, so being a link is the only ground left
    // for refusing it.
    ASSERT_EQ(symlink(Folder("private", 0700).c_str(), linked.c_str()), 0);
    const std::string file = (_dir / "file").string();
    std::ofstream(file) << "x";
    // Another user's folder: as root, hand one to nobody; otherwise the root folder is one.
    std::string foreign = "/";
    if (geteuid() == 0) {
        foreign = Folder("foreign", 0700);
        ASSERT_EQ(chown(foreign.c_str(), kNobody, kNobody), 0);
    }
    const std::vector<Case> cases = {
        {"world-readable", open, "can be entered by other users (mode 0755)"},
        {"group-readable", group, "mode 0770"},
        {"a link", linked, "is a link"},
        {"a file", file, "is not a folder"},
        {"another user's", foreign, "belongs to user"},
        {"missing", (_dir / "missing").string(), "cannot be read"},
    };
    for (const Case& c : cases) {
        // Used without a world: opening needs no object or frame. A new socket for each case keeps
        // the refusals independent.
        DevCommandSocket socket;
        std::string error;
        EXPECT_FALSE(socket.Open(c.folder, error)) << c.label;
        EXPECT_FALSE(socket.IsOpen()) << c.label;
        // The message must give the reason and also the folder, so that the user can tell which
        // path to correct.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.label << ": " << error;
        EXPECT_NE(error.find(c.folder), std::string::npos) << c.label << ": " << error;
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.folder + "/" + DevCommandSocket::kFileName)))
            << c.label;
    }
}

TEST_F(DevCommandSocketTest, TakesOverAStaleSocketButNeitherALiveOneNorAForeignFile) {
    const std::string path = (_dir / DevCommandSocket::kFileName).string();
    std::string error;
    {
        // A live game holds the name: a second one is refused and the first keeps working.
        DevCommandSocket first;
        ASSERT_TRUE(first.Open(_dir.string(), error)) << error;
        DevCommandSocket second;
        EXPECT_FALSE(second.Open(_dir.string(), error));
        EXPECT_NE(error.find("already listening"), std::string::npos) << error;
        // Connecting by path shows that the refused second socket did not remove or replace the
        // name held by the first.
        const int client = Connect(path);
        EXPECT_GE(client, 0);
        close(client);
    }
    // A crashed game leaves its socket file behind: it is stale and replaced.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(stale);
    {
        DevCommandSocket socket;
        EXPECT_TRUE(socket.Open(_dir.string(), error)) << error;
        EXPECT_EQ(ModeOf(path) & 0777, 0600u);
    }
    // Something else under that name is never removed.
    std::ofstream(path) << "notes";
    DevCommandSocket socket;
    EXPECT_FALSE(socket.Open(_dir.string(), error));
    EXPECT_NE(error.find("is not a socket"), std::string::npos) << error;
    // Reads the content back, which shows that the refusal neither replaced nor emptied the file.
    std::ifstream kept(path);
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "notes");
}

TEST_F(DevCommandSocketTest, RuntimeFolderIsTheUsersRuntimeFolderOrAPrivateOneMadeForIt) {
    std::string error;
    setenv("XDG_RUNTIME_DIR", _dir.c_str(), 1);
    EXPECT_EQ(DevCommandSocket::RuntimeFolder(error), _dir.string()) << error;

    setenv("XDG_RUNTIME_DIR", Folder("shared", 0755).c_str(), 1);
    // A runtime folder that is set but unfit gives an empty path and an error; there is no
    // fallback to the temporary folder in this case.
    EXPECT_EQ(DevCommandSocket::RuntimeFolder(error), "");
    EXPECT_NE(error.find("mode 0755"), std::string::npos) << error;

    // Unset (or relative, which does not count): a folder of this user's under the temporary
    // folder, made private.
    const std::string previousTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", _dir.c_str(), 1);
    // The cast gives both list entries the same type. The second pass finds the folder made by the
    // first, so it also checks that an existing private folder is accepted again.
    for (const char* xdg : {static_cast<const char*>(nullptr), "relative/run"}) {
        if (xdg) {
            setenv("XDG_RUNTIME_DIR", xdg, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        // The name ends in the effective user id, for example velmora-1000 for user 1000, which
        // keeps users of one temporary folder apart.
        const std::string made = (_dir / ("velmora-" + std::to_string(geteuid()))).string();
        EXPECT_EQ(DevCommandSocket::RuntimeFolder(error), made) << error;
        EXPECT_TRUE(S_ISDIR(ModeOf(made)));
        EXPECT_EQ(ModeOf(made) & 0777, 0700u);
    }
    if (previousTmp.empty()) {
        unsetenv("TMPDIR");
    } else {
        setenv("TMPDIR", previousTmp.c_str(), 1);
    }
}

TEST_F(DevCommandSocketTest, SocketCommandsReachTheHandlersOnlyWhenTurnedOn) {
    setenv("XDG_RUNTIME_DIR", _dir.c_str(), 1);
    const std::string path = (_dir / DevCommandSocket::kFileName).string();
    std::vector<std::string> received;
    const auto record = [&](const std::string& data) { received.push_back(data); };
    // Handlers are an object with a member function, so this small type carries the lambda. It is
    // declared before the receivers and outlives them.
    struct Recorder {
        std::function<void(const std::string&)> fn;
        void AddCoin(const std::string& data) { fn(data); }
    } recorder{record};
    {
        // Off (the default): no socket at all.
        Engine::World world;
        DefaultGameCmdReceiver receiver(true);
        EXPECT_EQ(AndroidGameCmdReceiver::GetInstance(true).Sender()->Socket(), nullptr);
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    }
    // Set after the first world and receiver are gone and before the next are made, so the new
    // sender finds the socket turned on.
    DesktopCmdSender::Configure({.socket = true});
    Engine::World world;
    DefaultGameCmdReceiver receiver(true);
    receiver.AddHandler("add_coin", {&recorder, &Recorder::AddCoin});
    ASSERT_NE(AndroidGameCmdReceiver::GetInstance(true).Sender()->Socket(), nullptr);
    const int client = Connect(path);
    ASSERT_GE(client, 0);
    // One command, an empty line and a line of spaces. One frame has to deliver the first and skip
    // the other two without an error.
    Write(client, "{\"cmd\":\"add_coin\",\"data\":\"500\"}\n\n   \n");
    Engine::LogCapture log;
    world.Frame(1.0f / 60);
    EXPECT_EQ(received, (std::vector<std::string>{"500"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << "blank lines are ignored silently";
    close(client);
}

TEST_F(DevCommandSocketTest, RefusesAConnectionFromAnotherUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    DevCommandSocket socket;
    std::vector<std::string> lines;
    socket.SetOnCommand([&](const std::string& line) { lines.push_back(line); });
    std::string error;
    ASSERT_TRUE(socket.Open(_dir.string(), error)) << error;
    // Open the way on purpose, so that only the peer check stands between.
    ASSERT_EQ(chmod(_dir.c_str(), 0755), 0);
    ASSERT_EQ(chmod(socket.Path().c_str(), 0666), 0);
    // A second process is needed because the user change cannot be undone, and the parent must
    // keep its rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first: once the user is no longer root, setgid would be refused.
        // The different exit codes tell which step failed. Leaving through _exit skips destructors
        // and exit handlers, so the child does not remove the parent's socket or folder.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
        const int fd = Connect(socket.Path());
        if (fd < 0) _exit(4);
        const std::string line = "{\"cmd\":\"add_coin\",\"data\":\"1\"}\n";
        _exit(write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 5);
    }
    int status = 0;
    // Waiting first means that the connection and the line are already queued when Poll runs. The
    // child can succeed without being accepted, since the kernel completes the connection and
    // buffers the data.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    Engine::LogCapture log;
    // The client is turned away at this point: its line never reaches the callback, no client
    // remains and the log names the user.
    socket.Poll();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(socket.ClientCount(), 0u);
    EXPECT_TRUE(log.Contains("refused a connection from user 65534")) << log.Lines().size();
}

}  // namespace
