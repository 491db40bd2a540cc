/*
 * Tests the desktop platform's version, mail, link and process-starting code. The fixture installs
 * a PlatformDesktop whose launcher only appends its arguments to `_launched`; tests call the
 * static Platform functions and compare the recorded command, so no mail program or browser opens.
 * The Spawn tests bypass that launcher and go to the operating system. The installed platform, the
 * application settings and the trace observer are shared by the process, so each is put back after
 * use.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "framework/Platform/Platform.h"
#include "framework/Platform/PlatformDesktop.h"

namespace {

using Halvorin::Internal::PlatformDesktop;

// Installs a desktop platform whose launcher records instead of starting anything.
class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // SetImpl hands back the implementation it replaces. The new one's launcher captures
        // `this`, so it must not stay installed longer than the fixture.
        _previous = Halvorin::Platform::SetImpl(std::make_unique<PlatformDesktop>(
            [this](const std::vector<std::string>& arguments) { _launched.push_back(arguments); }));
    }
    // The recording platform comes back as the unused return value and is destroyed here, while
    // `_launched` still exists.
    void TearDown() override { Halvorin::Platform::SetImpl(std::move(_previous)); }

    std::vector<std::vector<std::string>> _launched;
    std::unique_ptr<Halvorin::Internal::IPlatformImpl> _previous;
};

TEST_F(PlatformFixture, DesktopVersionsAndTrackingAuthorization) {
    const Engine::Task<void> authorization = Halvorin::Platform::RequestTrackingAuthorization();
    EXPECT_TRUE(authorization.IsDone());
    EXPECT_FALSE(authorization.IsFaulted());
    EXPECT_EQ(Halvorin::Platform::GetVersionCode(), "-1");
    EXPECT_EQ(Halvorin::Platform::GetVersionName(), VELMORA_VERSION);
    // Needed beside the line above, because two empty strings would also compare equal.
    EXPECT_FALSE(Halvorin::Platform::GetVersionName().empty());
}

TEST_F(PlatformFixture, SendMailEscapesSubjectAndBodyButNotTheRecipient) {
    struct Case {
        std::string recipient, subject, body, url;
    };
    // Escaping works byte by byte: & becomes %26, a newline %0A, and à, which is C3 A0 in UTF-8,
    // becomes %C3%A0. Empty fields keep their names in the URL.
    const std::vector<Case> cases = {
        {"help@velmora.test", "Hi there", "Line one",
         "mailto:help@velmora.test?subject=Hi%20there&body=Line%20one"},
        {"a b@x.test", "x", "y", "mailto:a b@x.test?subject=x&body=y"},
        // Text that would otherwise end the subject, add a header or a fragment, or break a line.
        {"m@x.test", "a&cc=evil@x.test", "b?c#d\ne",
         "mailto:m@x.test?subject=a%26cc%3Devil%40x.test&body=b%3Fc%23d%0Ae"},
        // Unreserved characters stay; UTF-8 is escaped byte by byte.
        {"m@x.test", "A-z_0.9~", "Tàu", "mailto:m@x.test?subject=A-z_0.9~&body=T%C3%A0u"},
        {"m@x.test", "", "", "mailto:m@x.test?subject=&body="},
    };
    for (const Case& c : cases) {
        // Emptied so that the expected size of 1 counts this case alone.
        _launched.clear();
        Halvorin::Platform::SendMail(c.recipient, c.subject, c.body);
        // Has to stop the test on failure, since the next line reads element 0.
        ASSERT_EQ(_launched.size(), 1u) << c.url;
        EXPECT_EQ(_launched[0], (std::vector<std::string>{"xdg-open", c.url}));
    }
}

TEST_F(PlatformFixture, OpenUrlTracesTheUrlAndLaunchesItOnlyInAWindowRun) {
    // The observer below holds this vector by reference, so it has to be replaced before the test
    // ends.
    std::vector<nlohmann::json> lines;
    auto previous =
        Engine::Trace::SetObserver([&](const nlohmann::json& l) { lines.push_back(l); });
    Halvorin::Platform::OpenUrl("https://velmora.test/privacy?a=1&b=2");
    EXPECT_EQ(_launched, (std::vector<std::vector<std::string>>{
                             {"xdg-open", "https://velmora.test/privacy?a=1&b=2"}}));
    Engine::Application::Settings headless;
    headless.headless = true;
    Engine::Application::Configure(headless);
    Halvorin::Platform::SendMail("m@x.test", "s", "b");
    // Goes back to default settings ahead of the expectations, so a failed one cannot leave later
    // tests headless.
    Engine::Application::Configure({});
    Engine::Trace::SetObserver(std::move(previous));
    EXPECT_EQ(_launched.size(), 1u) << "a headless run opens nothing";
    // Two traced lines against one launch: the headless mail was traced but not opened.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "platform");
    EXPECT_EQ(lines[0]["name"], "open_url");
    EXPECT_EQ(lines[1]["url"], "mailto:m@x.test?subject=s&body=b");
}

// The real launcher: arguments reach the program as they are, with no shell to interpret them.
TEST(PlatformDesktopSpawn, PassesArgumentsWithoutAShell) {
    const TempFolder dir("velmora-spawn");
    // A shell would split this at the semicolon and run the substitutions, creating several files.
    // Passed as one argument it is a single, odd file name.
    const std::string name = "a b; touch injected $(touch injected2) `touch injected3`";

    const int pid = PlatformDesktop::Spawn({"touch", (dir / name).string()});
    ASSERT_GT(pid, 0);
    int status = 0;
    // Waits for the child to finish, so that the folder is not listed before the file exists.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<std::string> created;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        created.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(created, (std::vector<std::string>{name}));
    // A shell would have created this one in the test's working directory, not in `dir`.
    EXPECT_FALSE(std::filesystem::exists("injected"));
}

TEST(PlatformDesktopSpawn, MissingProgramIsLoggedNotThrown) {
    Engine::LogCapture log;
    // The answer -1 takes the place of a process id.
    EXPECT_EQ(PlatformDesktop::Spawn({"velmora-no-such-program"}), -1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("velmora-no-such-program"));
}

}  // namespace
