/*
 * Checks how timed script lines drive a headless run. Text is parsed into InputEvent or
 * CommandEvent lists ordered by time, a timeline takes over the list, and DeliverUntil hands on
 * what has come due. Input events then show up in the static Input and Application state, and
 * commands go to the installed command handler as JSON text. Because that state is shared across
 * the process, the tests that deliver events reset or restore what they touch. Within a frame,
 * delivery comes first, then Input::BeginFrame, then the queries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/HeadlessScript.h"
#include "engine/platform/Input.h"

using namespace Engine;

TEST(HeadlessScript, InputLinesAreSortedByTimeAndBlankLinesSkipped) {
    // The text is deliberately untidy: the latest event comes first, one line is empty, one ends
    // in CRLF and the last has no newline. The two events at 1.5 show that the sort is stable, so
    // the order becomes down 1.5, move 1.5, move 1.6, up 9.
    const std::string text =
        "{\"t\": 9, \"up\": [560, 1480]}\n"
        "\n"
        "{\"t\": 1.5, \"down\": [540, 1500]}\r\n"
        "{\"t\": 1.6, \"move\": [560, 1480]}\n"
        "{\"t\": 1.5, \"move\": [541, 1500]}";
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, "in.jsonl", events, error)) << error;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Down) << "equal times keep file order";
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Move);
    // The parsed position is still in script pixels with y pointing down. Flipping and scaling to
    // the screen happen later, on delivery.
    EXPECT_EQ(events[1].position, Vec2(541, 1500));
    EXPECT_DOUBLE_EQ(events[2].t, 1.6);
    EXPECT_EQ(events[3].kind, InputEvent::Kind::Up);

    // The same vector is passed in again while it still holds four events. The size of 2 expected
    // below means a parse replaces the old contents and does not append to them.
    ASSERT_TRUE(
        ParseInputScript("{\"t\": 3, \"press\": \"UIPlay.OnClickBuyBooster\", \"arg\": 50, "
                         "\"index\": 1}\n{\"t\": 4, \"type\": \"12\\n\"}",
                         "in.jsonl", events, error))
        << error;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Press);
    EXPECT_EQ(events[0].text, "UIPlay.OnClickBuyBooster");
    EXPECT_EQ(events[0].arg, "50") << "an integer argument is compared as text";
    EXPECT_EQ(events[0].index, 1);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Type);
    // The C++ literal holds a backslash and an n, which JSON decoding turns into one real newline,
    // so the typed text is three characters long.
    EXPECT_EQ(events[1].text, "12\n");
}

TEST(HeadlessScript, ABadLineIsOneErrorNamingFileAndLine) {
    // One bad line and the error it must give. The flag selects the command parser over the input
    // parser, and the expected text is a prefix, so a row may stop before the end of a long
    // message.
    struct Case {
        bool commands;
        std::string line2;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {false, "{\"t\": 1, \"down\": [1, 2]", "s.jsonl:2: malformed JSON: parse error at line 1"},
        {false, "[1, 2]", "s.jsonl:2: expected a JSON object"},
        {false, "{\"down\": [1, 2]}", "s.jsonl:2: \"t\" must be a number of seconds, 0 or more"},
        {false, "{\"t\": -1, \"down\": [1, 2]}", "s.jsonl:2: \"t\" must be a number of seconds"},
        {false, "{\"t\": 1}",
         "s.jsonl:2: expected exactly one of \"down\", \"move\", \"up\", \"press\", \"type\""},
        {false, "{\"t\": 1, \"press\": \"\"}", "s.jsonl:2: \"press\" must name a handler"},
        {false, "{\"t\": 1, \"press\": 3}", "s.jsonl:2: \"press\" must name a handler"},
        {false, "{\"t\": 1, \"press\": \"A.B\", \"arg\": 1.5}",
         "s.jsonl:2: \"arg\" must be an integer or a string"},
        {false, "{\"t\": 1, \"press\": \"A.B\", \"index\": -1}",
         "s.jsonl:2: \"index\" must be an integer, 0 or more"},
        {false, "{\"t\": 1, \"down\": [1, 2], \"index\": 0}",
         "s.jsonl:2: \"arg\" and \"index\" go with \"press\""},
        {false, "{\"t\": 1, \"type\": 12}", "s.jsonl:2: \"type\" must be a string"},
        {false, "{\"t\": 1, \"down\": [1, 2], \"up\": [1, 2]}", "s.jsonl:2: expected exactly one"},
        {false, "{\"t\": 1, \"down\": [1]}", "s.jsonl:2: expected a position [x, y] in pixels"},
        {false, "{\"t\": 1, \"down\": [1081, 2]}", "s.jsonl:2: position outside the 1080x1920"},
        {false, "{\"t\": 1, \"tap\": [1, 2]}", "s.jsonl:2: unknown member \"tap\""},
        {false, "{\"t\": 1, \"app\": \"sleep\"}",
         "s.jsonl:2: \"app\" must be \"background\", \"foreground\", \"focus_lost\", "
         "\"focus_gained\" or \"quit\", not \"sleep\""},
        {false, "{\"t\": 1, \"app\": 3}", "s.jsonl:2: \"app\" must be"},
        {false, "{\"t\": 1, \"app\": \"quit\", \"up\": [1, 2]}", "s.jsonl:2: expected exactly one"},
        {false, "{\"t\": 1, \"key\": \"left\", \"down\": true}",
         "s.jsonl:2: \"key\" must be one of Left, Right, Up, Down, W, A, S, D, LeftShift"},
        {false, "{\"t\": 1, \"key\": \"Left\"}",
         "s.jsonl:2: \"down\" must be true (pressed) or false (let go)"},
        {false, "{\"t\": 1, \"key\": \"Left\", \"down\": [1, 2]}", "s.jsonl:2: \"down\" must"},
        {false, "{\"t\": 1, \"key\": \"Tab\", \"down\": true, \"id\": 1}",
         "s.jsonl:2: unknown member \"id\""},
        {false, "{\"t\": 1, \"key\": \"Tab\", \"button\": \"A\", \"down\": true}",
         "s.jsonl:2: expected exactly one of \"key\", \"button\", \"axis\", \"pad\""},
        {false, "{\"t\": 1, \"button\": \"Select\", \"down\": true}",
         "s.jsonl:2: \"button\" must be one of A, B, X, Y, Back, Start"},
        {false, "{\"t\": 1, \"button\": \"A\", \"down\": true, \"id\": 4}",
         "s.jsonl:2: \"id\" must be a pad number from 0 to 3"},
        {false, "{\"t\": 1, \"axis\": \"RightX\", \"value\": 1}",
         "s.jsonl:2: \"axis\" must be one of LeftX, LeftY, not \"RightX\""},
        {false, "{\"t\": 1, \"axis\": \"LeftX\", \"value\": 1.5}",
         "s.jsonl:2: \"value\" must be a number from -1 to 1"},
        {false, "{\"t\": 1, \"pad\": \"plug\"}",
         "s.jsonl:2: \"pad\" must be \"connect\" or \"disconnect\", not \"plug\""},
        {true, "{\"t\": 1, \"data\": \"5\"}", "s.jsonl:2: missing \"cmd\""},
        {true, "{\"t\": 1, \"cmd\": \"add_coin\", \"data\": 500}",
         "s.jsonl:2: \"data\" must be a string"},
        {true, "{\"t\": 1, \"cmd\": \"add_coin\", \"when\": 1}", "s.jsonl:2: unknown member"},
        {true, "{\"t\": 1, \"cmd\": 5}", "s.jsonl:2: \"cmd\" must be a string"},
        // Numbers past a double, and past a float where a float is kept.
        {false, "{\"t\": 1e400, \"up\": [1, 2]}",
         "s.jsonl:2: malformed JSON: number out of range at line 1, column 7: 1e400"},
        {true, "{\"t\": -1e400, \"cmd\": \"a\"}", "s.jsonl:2: malformed JSON: number out of range"},
        {false, "{\"t\": 1, \"up\": [1e300, 2]}", "s.jsonl:2: position outside the 1080x1920"},
        // 127 brackets fit under the object; the 128th is one level too deep.
        {false, "{\"t\": 1, \"up\": [1, 2], \"x\": " + std::string(200, '[') + "}",
         "s.jsonl:2: malformed JSON: nested deeper than 128 levels at line 1, column 156"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line2);
        // A valid first line for the chosen parser, so the error has to come from the second line
        // and the reported number has to be counted, not fixed at 1.
        const std::string first =
            c.commands ? "{\"t\": 0, \"cmd\": \"a\"}" : "{\"t\": 0, \"up\": [0, 0]}";
        const std::string text = first + "\n" + c.line2 + "\n";
        SCOPED_TRACE(c.expected);
        std::string error;
        bool ok;
        if (c.commands) {
            std::vector<CommandEvent> events;
            ok = ParseCommandScript(text, "s.jsonl", events, error);
        } else {
            std::vector<InputEvent> events;
            ok = ParseInputScript(text, "s.jsonl", events, error);
        }
        EXPECT_FALSE(ok);
        EXPECT_THAT(error, ::testing::StartsWith(c.expected));
        // The message must stay on a single line, even when it quotes or wraps an error from the
        // JSON parser.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// What is not a readable file is refused at once: a FIFO would block the start, a folder would
// read as an empty script.
TEST(HeadlessScript, AScriptPathThatIsNoFileIsRefusedWithoutBlocking) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "velmora-script-" + std::to_string(getpid());
    // Creates the parent folder as well, which mkfifo needs on the next step because it does not
    // create missing folders.
    std::filesystem::create_directories(dir + "/folder.jsonl");
    ASSERT_EQ(mkfifo((dir + "/fifo.jsonl").c_str(), 0600), 0);
    // Both readers must give the same text for a path. It is compared in full and carries no line
    // number, as the refusal comes before any line is read.
    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent/in.jsonl", "/nonexistent/in.jsonl: cannot be read: it does not exist"},
        {dir + "/folder.jsonl", dir + "/folder.jsonl: cannot be read: it is a folder, not a file"},
        {dir + "/fifo.jsonl", dir + "/fifo.jsonl: cannot be read: it is a FIFO, not a file"},
    };
    for (const auto& [path, expected] : cases) {
        std::vector<InputEvent> pointer;
        std::vector<CommandEvent> commands;
        std::string error;
        EXPECT_FALSE(ReadInputScript(path, pointer, error));
        EXPECT_EQ(error, expected);
        EXPECT_FALSE(ReadCommandScript(path, commands, error));
        EXPECT_EQ(error, expected);
    }
    std::filesystem::remove_all(dir);
}

TEST(HeadlessScript, PointerEventsReachInputOnTheFrameOfTheirTimeWithYFlipped) {
    Input::Reset();
    // With the screen the same size as the script's 1080x1920 space the scale is 1, so the
    // positions below show the y flip alone.
    Screen::Set(1080, 1920, 96);
    auto pointer = [](double t, InputEvent::Kind kind, Vec2 at) {
        InputEvent e;
        e.t = t;
        e.kind = kind;
        e.position = at;
        return e;
    };
    // The events are built by hand, already in time order, so this test does not depend on the
    // parser.
    InputTimeline timeline({pointer(0.5, InputEvent::Kind::Down, {540, 1500}),
                            pointer(1.0, InputEvent::Kind::Up, {100, 0})});
    int downFrame = 0, upFrame = 0;
    Vec2 downAt;
    // Ninety frames at 60 per second cover 1.5 s, half a second past the last event. The extra
    // frames matter: each match overwrites the recorded frame, so a press or release reported for
    // more than one frame would give a number above 30 or 60.
    for (int frame = 1; frame <= 90; ++frame) {
        // Delivery includes events due exactly at the given time: 30 / 60.0 is 0.5, so the press
        // arrives on frame 30 and not 31. It goes before BeginFrame so that the queries of the
        // same frame see it.
        timeline.DeliverUntil(frame / 60.0);
        Input::BeginFrame();
        if (Input::GetMouseButtonDown()) {
            downFrame = frame;
            downAt = Input::mousePosition();
        }
        if (Input::GetMouseButtonUp()) upFrame = frame;
    }
    EXPECT_EQ(downFrame, 30);
    EXPECT_EQ(upFrame, 60);
    EXPECT_EQ(downAt, Vec2(540, 420)) << "script y is down, screen y is up";
    // The release carries its own position and moves the pointer there: script y 0 is the top
    // edge, which is 1920 - 0 on the screen.
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 1920));
    EXPECT_TRUE(timeline.done());

    Screen::Set(540, 960, 96);  // a smaller screen scales the script's pixels
    // The scale is 540 / 1080 = 0.5, so x is 540 * 0.5 = 270 and y is (1920 - 1500) * 0.5 = 210.
    EXPECT_EQ(ScriptToScreen({540, 1500}), Vec2(270, 210));
    Screen::Set(1080, 1920, 96);
    Input::Reset();
}

TEST(HeadlessScript, CommandsGoToTheReceiverAsJsonTextInTimeOrder) {
    std::vector<CommandEvent> events;
    std::string error;
    ASSERT_TRUE(ParseCommandScript(
        "{\"t\": 2, \"cmd\": \"open_lv\", \"data\": \"3\"}\n{\"t\": 0.5, \"cmd\": \"add_coin\"}",
        "c.jsonl", events, error))
        << error;
    std::vector<std::string> received;
    // The handler is process-wide and this one holds a reference to a local vector, so the
    // previous handler is kept to be put back before the function ends.
    auto previous =
        Application::SetCommandHandler([&](const std::string& text) { received.push_back(text); });
    CommandTimeline timeline(std::move(events));
    // The earliest command is due at 0.5, so nothing may go out yet. The call for 1.0 sends
    // add_coin, and the call for 5.0 sends open_lv, due at 2, without sending add_coin again.
    timeline.DeliverUntil(0.4);
    EXPECT_TRUE(received.empty());
    timeline.DeliverUntil(1.0);
    timeline.DeliverUntil(5.0);
    // Restored ahead of the fatal size check below, which returns from the test on failure and
    // would otherwise leave a handler pointing at a dead vector.
    Application::SetCommandHandler(std::move(previous));
    ASSERT_EQ(received.size(), 2u);
    // Compared as parsed JSON, so key order and spacing in the text are free. A command written
    // without "data" still arrives with the member, as an empty string.
    EXPECT_EQ(nlohmann::json::parse(received[0]),
              nlohmann::json({{"cmd", "add_coin"}, {"data", ""}}));
    EXPECT_EQ(nlohmann::json::parse(received[1]),
              nlohmann::json({{"cmd", "open_lv"}, {"data", "3"}}));
}

namespace {
// Records the application callbacks in the order they arrive. The log is not owned and is used
// without a null check, so it must be set before the first event is delivered.
struct AppProbe : Component {
    std::vector<std::string>* log = nullptr;
    void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "unfocus"); }
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};
}  // namespace

TEST(HeadlessScript, ApplicationEventsReachTheWorldAsTheWindowDeliversThem) {
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(
        ParseInputScript("{\"t\": 1, \"app\": \"background\"}\n"
                         "{\"t\": 2, \"app\": \"focus_lost\"}\n"
                         "{\"t\": 3, \"app\": \"foreground\"}\n"
                         "{\"t\": 4, \"app\": \"focus_gained\"}\n"
                         "{\"t\": 5, \"app\": \"focus_lost\"}\n"
                         "{\"t\": 6, \"app\": \"focus_gained\"}\n"
                         "{\"t\": 7, \"app\": \"quit\"}\n",
                         "app.jsonl", events, error))
        << error;
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::App);
    EXPECT_EQ(events[6].app, AppEvent::Quit);

    // The last scripted event raises a process-wide quit request, so the application is configured
    // with defaults both before and after the test.
    Application::Configure({});
    Input::Reset();
    World world;
    std::vector<std::string> log;
    world.CreateObject("probe")->AddComponent<AppProbe>()->log = &log;
    // The timeline is not given the world, yet the probe inside it must hear the events.
    InputTimeline timeline(std::move(events));
    // Puts a pointer press in place before the first event, so there is a held button for the loss
    // of focus to release.
    Input::PointerDown({10, 10});
    Input::BeginFrame();
    std::vector<bool> paused;
    // Stops at 6 so that the quit at 7 stays pending. Background at 1 pauses; focus_lost at 2
    // changes nothing more; foreground at 3 is not enough without focus; focus_gained at 4
    // resumes. At 5 and 6 focus alone pauses and resumes.
    for (int second = 1; second <= 6; ++second) {
        timeline.DeliverUntil(second);
        paused.push_back(timeline.app().paused());
    }
    EXPECT_EQ(paused, (std::vector<bool>{true, true, true, false, true, false}))
        << "back in front only once both in the foreground and focused";
    // Two callbacks per change of state, none for the events at 2 and 3. The order is mirrored:
    // focus goes before the pause and comes back after the resume.
    EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause", "resume", "focus", "unfocus",
                                             "pause", "resume", "focus"}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a drag does not outlive the focus";
    EXPECT_FALSE(Application::IsQuitRequested());
    timeline.DeliverUntil(7);
    EXPECT_TRUE(Application::IsQuitRequested()) << "quit asks the main loop to stop";
    EXPECT_EQ(log.size(), 8u) << "the quit itself is the runner's to send";
    Application::Configure({});
    Input::Reset();
}

// Sample i is taken at (i + 1) * 0.5 s, on the very frame its scripted events are delivered. At 1
// s two lines fall due together, the key release and the pad connection, and sample 1 must show
// both.
TEST(HeadlessScript, KeyAndPadLinesDriveInputAsTheWindowsEventsDo) {
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(
        ParseInputScript("{\"t\": 0.5, \"key\": \"Left\", \"down\": true}\n"
                         "{\"t\": 1, \"key\": \"Left\", \"down\": false}\n"
                         "{\"t\": 1, \"pad\": \"connect\", \"id\": 2}\n"
                         "{\"t\": 1.5, \"axis\": \"LeftY\", \"value\": -1, \"id\": 2}\n"
                         "{\"t\": 2, \"button\": \"A\", \"down\": true, \"id\": 2}\n"
                         "{\"t\": 2.5, \"pad\": \"disconnect\", \"id\": 2}\n"
                         "{\"t\": 3, \"button\": \"B\", \"down\": true}\n",
                         "pad.jsonl", events, error))
        << error;
    Input::Reset();
    InputTimeline timeline(std::move(events));
    struct Seen {
        Vec2 movement;
        bool padA;
        int pads;
    };
    std::vector<Seen> seen;  // every half second
    // Must exist before the loop, since the warning checked at the end is logged during delivery
    // on frame 180.
    LogCapture log;
    for (int frame = 1; frame <= 180; ++frame) {
        timeline.DeliverUntil(frame / 60.0);
        Input::BeginFrame();
        if (frame % 30 == 0)
            seen.push_back(
                {Input::movement(), Input::GetPadButton(Input::PadButton::A), Input::padCount()});
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].movement, Vec2(-1, 0)) << "the left arrow held at 0.5 s";
    EXPECT_EQ(seen[1].movement, Vec2(0, 0));
    EXPECT_EQ(seen[1].pads, 1);
    EXPECT_EQ(seen[2].movement, Vec2(0, 1)) << "the stick pushed up (script y is down)";
    EXPECT_TRUE(seen[3].padA);
    EXPECT_EQ(seen[4].pads, 0);
    EXPECT_FALSE(seen[4].padA) << "pulled out: its button is let go";
    // No line recentres the stick after 1.5 s, so it is the disconnection that brings the movement
    // back to zero.
    EXPECT_EQ(seen[4].movement, Vec2(0, 0));
    EXPECT_FALSE(Input::GetBackKey()) << "a pad not connected presses nothing";
    // The line for button B has no "id", so it is taken as pad 0, while the pad connected earlier
    // was number 2. The event is dropped with a warning that gives the button, the time and the
    // pad.
    EXPECT_TRUE(log.Contains("--input: button \"B\" at 3 s: pad 0 is not connected"));
    Input::Reset();
}
