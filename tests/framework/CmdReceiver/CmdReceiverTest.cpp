/*
 * Checks that a command given as JSON text reaches the handlers registered under its name, and
 * that bad text or a failing handler costs one error line and nothing else. Text enters through
 * the application hook and ends in recorders that append to a list, so one comparison covers the
 * handlers called, their order and their data. The channel depends on a scene object in the
 * current world, so a world must exist before a receiver is made. The last test replaces the world
 * itself and therefore does without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/CmdReceiver/AndroidGameCmdReceiver.h"
#include "framework/CmdReceiver/DefaultGameCmdReceiver.h"
#include "framework/CmdReceiver/Listener.h"

namespace {

using namespace Halvorin::Extension::CmdReceiver;

// Records what its handlers received, tagged with its name.
struct Recorder {
    std::string name;
    // Borrowed and shared between recorders, so that calls to several of them land in one list in
    // the order they happened. The list must outlive the handlers.
    std::vector<std::string>* calls;
    void OpenLevel(const std::string& data) { calls->push_back(name + ":open_lv:" + data); }
    void AddCoin(const std::string& data) { calls->push_back(name + ":add_coin:" + data); }
    // Throws before anything is recorded, so a failed call leaves no trace in the list.
    void Fail(const std::string& data) { throw std::runtime_error("no level " + data); }
};

// Commands travel as the headless runner sends them: through the application's command hook,
// the sender and the engine's message delivery to the receiver's scene object.
void Deliver(const std::string& text) {
    // Delivery is synchronous: the handlers have run when this returns, so tests check the list at
    // once without stepping a frame.
    Engine::Application::DeliverCommand(text);
}

// Each test has its own world, as the game has one; the receiver's object lives in it.
class CmdReceiverTest : public ::testing::Test {
protected:
    // Built before the test body and destroyed after it, so receivers local to a test are gone
    // before their world.
    Engine::World _world;
};

TEST(Message, RoundTripsThroughItsWireForm) {
    // The quotes inside the data must be escaped on the way out and restored on the way in.
    const Message message{"add_coin", "500 \"x\""};
    const Message decoded = Message::FromJson(message.ToJson());
    EXPECT_EQ(decoded.Cmd, "add_coin");
    EXPECT_EQ(decoded.Data, "500 \"x\"");
    // A missing data member and a null one both read as an empty string, so a command without data
    // needs no special form.
    EXPECT_EQ(Message::FromJson(R"({"cmd":"unlock_all"})").Data, "");
    EXPECT_EQ(Message::FromJson(R"({"cmd":"unlock_all","data":null})").Data, "");
}

TEST_F(CmdReceiverTest, CommandReachesEveryHandlerOfItsName) {
    std::vector<std::string> calls;
    Recorder a{"a", &calls};
    Recorder b{"b", &calls};
    DefaultGameCmdReceiver receiver(false);
    receiver.AddHandler("open_lv", {&a, &Recorder::OpenLevel});
    receiver.AddHandler("add_coin", {&a, &Recorder::AddCoin});
    receiver.AddHandler("open_lv", {&b, &Recorder::OpenLevel});
    receiver.AddHandler("open_lv", {&a, &Recorder::OpenLevel});  // twice: called twice

    Deliver(R"({"cmd":"open_lv","data":"5"})");
    // Handlers run in the order they were added. The add_coin registration in between has no part
    // in this command.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:open_lv:5", "b:open_lv:5", "a:open_lv:5"}));

    // Removal takes the first equal registration only: same function bound to the same object.
    calls.clear();
    // The open_lv list goes from a, b, a to b, a: the first match leaves and the later duplicate
    // stays, so b now comes first.
    receiver.RemoveHandler("open_lv", {&a, &Recorder::OpenLevel});
    receiver.RemoveHandler("open_lv", {&a, &Recorder::AddCoin});   // other function: no match
    receiver.RemoveHandler("add_coin", {&b, &Recorder::AddCoin});  // other object: no match
    receiver.RemoveHandler("no_such", {&a, &Recorder::OpenLevel});
    Deliver(R"({"cmd":"open_lv","data":"6"})");
    Deliver(R"({"cmd":"add_coin","data":"500"})");
    Deliver(R"({"cmd":"unknown","data":"1"})");  // no handler: ignored
    EXPECT_EQ(calls, (std::vector<std::string>{"b:open_lv:6", "a:open_lv:6", "a:add_coin:500"}));

    calls.clear();
    receiver.RemoveAll();
    Deliver(R"({"cmd":"open_lv","data":"7"})");
    EXPECT_TRUE(calls.empty());
}

TEST_F(CmdReceiverTest, BlankTextIsIgnoredSilently) {
    std::vector<std::string> calls;
    Recorder a{"a", &calls};
    DefaultGameCmdReceiver receiver(false);
    // Registered under the empty name on purpose: if blank text were taken for a command without a
    // name, this handler would be called.
    receiver.AddHandler("", {&a, &Recorder::OpenLevel});
    Engine::LogCapture log;
    for (const std::string text : {"", " ", "\t\r\n  "})
        Deliver(text);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(CmdReceiverTest, MalformedTextIsOneErrorLineNamingTheProblem) {
    struct Case {
        std::string text, mentions;
    };
    // Each entry pairs a bad text with a part of the expected message. In the range case column 34
    // is where 1e400 begins, a number too large for a double. The 100000 open brackets must stop
    // at the depth limit instead of using up the stack, and the ten million characters of an
    // unclosed string must not end up in the log.
    const std::vector<Case> cases = {
        {"open_lv 5", "syntax error"},
        {R"({"cmd":"open_lv","data":"5")", "syntax error"},
        {R"(["open_lv","5"])", "not a JSON object"},
        {R"({"data":"5"})", "\"cmd\" is missing"},
        {R"({"cmd":5,"data":"5"})", "\"cmd\" is missing or not a string"},
        {R"({"cmd":"open_lv","data":5})", "\"data\" is not a string"},
        {R"({"cmd":"open_lv","data":"5","at":1e400})", "number out of range at line 1, column 34"},
        {R"({"cmd":"open_lv","data":)" + std::string(100000, '['), "nested deeper than 128"},
        {"{\"cmd\":\"" + std::string(10'000'000, 'x'), "malformed JSON"},
    };
    std::vector<std::string> calls;
    Recorder a{"a", &calls};
    DefaultGameCmdReceiver receiver(false);
    receiver.AddHandler("open_lv", {&a, &Recorder::OpenLevel});
    for (const Case& c : cases) {
        // A capture of its own for each case, so a line from one text cannot be counted for the
        // next.
        Engine::LogCapture log;
        Deliver(c.text);
        ASSERT_EQ(log.Lines().size(), 1u) << c.mentions;
        EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Error);
        EXPECT_TRUE(log.Contains(c.mentions)) << log.Lines()[0].message;
        EXPECT_LT(log.Lines()[0].message.size(), 400u) << "the text is quoted shortly";
    }
    EXPECT_TRUE(calls.empty());

    Deliver(R"({"cmd":"open_lv","data":"5"})");  // the channel still works
    EXPECT_EQ(calls, (std::vector<std::string>{"a:open_lv:5"}));
}

TEST_F(CmdReceiverTest, FailingHandlerIsLoggedAndTheGameGoesOn) {
    std::vector<std::string> calls;
    Recorder a{"a", &calls};
    DefaultGameCmdReceiver receiver(false);
    receiver.AddHandler("open_lv", {&a, &Recorder::Fail});
    receiver.AddHandler("add_coin", {&a, &Recorder::AddCoin});
    Engine::LogCapture log;
    Deliver(R"({"cmd":"open_lv","data":"99"})");
    // The exception ends at the receiver and becomes one error with both the command's name and
    // the exception's text. The next command is delivered as usual.
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("open_lv")) << log.Lines()[0].message;
    EXPECT_TRUE(log.Contains("no level 99")) << log.Lines()[0].message;
    Deliver(R"({"cmd":"add_coin","data":"1"})");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:add_coin:1"}));
}

TEST_F(CmdReceiverTest, ReceiversShareTheChannelAndEachGetsEveryCommand) {
    std::vector<std::string> calls;
    Recorder a{"a", &calls};
    Recorder b{"b", &calls};
    // Held by pointer so that it can be destroyed in the middle of the test, while the second
    // receiver still exists.
    auto first = std::make_unique<DefaultGameCmdReceiver>(false);
    DefaultGameCmdReceiver second(true);
    first->AddHandler("add_coin", {&a, &Recorder::AddCoin});
    second.AddHandler("add_coin", {&b, &Recorder::AddCoin});

    Deliver(R"({"cmd":"add_coin","data":"1"})");
    Deliver(R"({"cmd":"add_coin","data":"2"})");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:add_coin:1", "b:add_coin:1", "a:add_coin:2",
                                               "b:add_coin:2"}));

    // A disposed receiver hears nothing more; a destroyed one has left the channel (ASan would
    // catch a call into it).
    calls.clear();
    // The second receiver keeps its registered handler but is no longer called, so command 3
    // reaches a alone. Command 4 finds neither receiver and adds nothing.
    second.Dispose();
    Deliver(R"({"cmd":"add_coin","data":"3"})");
    first.reset();
    Deliver(R"({"cmd":"add_coin","data":"4"})");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:add_coin:3"}));
}

}  // namespace

namespace {

// Owns its world by pointer instead of using the fixture, because it has to destroy and recreate
// it between commands.
TEST(CmdReceiverObject, ListensThroughItsSceneObjectAcrossSceneLoadsAndWorlds) {
    std::vector<std::string> calls;
    Recorder a{"a", &calls};
    auto world = std::make_unique<Engine::World>();
    auto receiver = std::make_unique<DefaultGameCmdReceiver>(false);
    receiver->AddHandler("add_coin", {&a, &Recorder::AddCoin});
    Engine::GameObject* object = world->Find(AndroidGameCmdReceiver::kObjectName);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_NE(object->GetComponent<Listener>(), nullptr);

    // The object is persistent, so it stays when the scene's other objects go, and the handlers
    // need not be added again.
    world->UnloadSceneObjects();  // what a scene load does to everything else
    Deliver(R"({"cmd":"add_coin","data":"1"})");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:add_coin:1"}));

    // With its world gone the channel has no object to reach: the command is dropped, said once.
    receiver.reset();
    // Emptied before the new world is made, so the two never exist together; a plain assignment
    // would build the second while the first was still alive.
    world.reset();
    world = std::make_unique<Engine::World>();
    {
        Engine::LogCapture log;
        Deliver(R"({"cmd":"add_coin","data":"2"})");
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("the command is dropped")) << log.Lines()[0].message;
    }
    // A receiver made in the new world brings the object back.
    receiver = std::make_unique<DefaultGameCmdReceiver>(false);
    receiver->AddHandler("add_coin", {&a, &Recorder::AddCoin});
    Deliver(R"({"cmd":"add_coin","data":"3"})");
    // Command 2 is absent: it was dropped for good and not kept until a receiver came back.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:add_coin:1", "a:add_coin:3"}));
}

}  // namespace
