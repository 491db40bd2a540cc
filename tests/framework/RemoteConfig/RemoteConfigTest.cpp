/*
 * Tests which kinds of stored value each typed read accepts, and which of two bridges answers a
 * read. The local bridge is tried directly against one table of defaults, with errors checked for
 * the key they name. The manager tests pair two fakes marked "remote" and "fallback", so the
 * returned string tells where it came from: reads go to the fallback until the remote bridge has
 * answered true. The local and editor managers are then read with the same defaults.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/AsyncFixture.h"
#include "framework/FakeBridges.h"
#include "framework/RemoteConfig/BaseRemoteConfigManager.h"
#include "framework/RemoteConfig/EditorRemoteConfigManager.h"
#include "framework/RemoteConfig/LocalRemoteConfigBridge.h"
#include "framework/RemoteConfig/LocalRemoteConfigManager.h"
#include "framework/Services/InvalidCastError.h"
#include "framework/Services/ServiceLocator.h"

namespace {

using Halvorin::InvalidCastError;
using Halvorin::RemoteConfigDefaults;
using Halvorin::Internal::BaseRemoteConfigManager;
using Halvorin::Internal::LocalRemoteConfigBridge;

// "text" holds a digit so that a lenient string-to-number conversion would show up. 9000000000
// needs 64 bits, being above 2147483647, and 0.25 and 1.5 are exact in binary.
RemoteConfigDefaults SampleDefaults() {
    return {{"text", std::string("5")},          {"flag", true},  {"small", std::int32_t{3}},
            {"large", std::int64_t{9000000000}}, {"ratio", 0.25}, {"single", 1.5f},
            {"word", std::string("TRUE")}};
}

// The key a failed read names, or "" when the read did not raise an InvalidCastError.
template <class F>
std::string CastFailureKey(F read) {
    // Other exception types pass through and fail the test, so they are not mistaken for a failed
    // cast.
    try {
        read();
    } catch (const InvalidCastError& e) {
        // The message must name the key in quotes, in line with what Key() returns.
        EXPECT_NE(std::string(e.what()).find("\"" + e.Key() + "\""), std::string::npos);
        return e.Key();
    }
    return "";
}

TEST(LocalRemoteConfigBridgeTest, AnswersEachValueOnlyAsItsOwnKind) {
    LocalRemoteConfigBridge bridge(SampleDefaults());
    EXPECT_EQ(bridge.GetString("text"), "5");
    EXPECT_EQ(bridge.GetLong("small"), 3);
    EXPECT_EQ(bridge.GetLong("large"), 9000000000);
    EXPECT_DOUBLE_EQ(bridge.GetDouble("ratio"), 0.25);
    EXPECT_DOUBLE_EQ(bridge.GetDouble("single"), 1.5);
    EXPECT_TRUE(bridge.GetBool("flag"));
    // A whole number is accepted as a bool, and 3 counts as true.
    EXPECT_TRUE(bridge.GetBool("small"));
    // The word is accepted in capitals, while "5" in "text" is refused further down.
    EXPECT_TRUE(bridge.GetBool("word"));

    EXPECT_EQ(CastFailureKey([&] { bridge.GetLong("text"); }), "text");
    EXPECT_EQ(CastFailureKey([&] { bridge.GetLong("ratio"); }), "ratio");
    // There is no widening: a stored integer 3 is not read as 3.0.
    EXPECT_EQ(CastFailureKey([&] { bridge.GetDouble("small"); }), "small");
    EXPECT_EQ(CastFailureKey([&] { bridge.GetString("flag"); }), "flag");
    EXPECT_EQ(CastFailureKey([&] { bridge.GetString("missing"); }), "missing");
    EXPECT_EQ(CastFailureKey([&] { bridge.GetBool("text"); }), "text");
    // A missing bool raises out_of_range, whereas a missing string raises InvalidCastError, so the
    // helper cannot be used here.
    try {
        bridge.GetBool("missing");
        ADD_FAILURE() << "a missing bool raises";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"missing\""), std::string::npos);
    }
}

class RemoteConfigManagerTest : public AsyncFixture {
protected:
    // Only the remote side takes the test's answer; the fallback is ready after zero seconds.
    std::shared_ptr<BaseRemoteConfigManager> Make(FakeAnswer answer) {
        return std::make_shared<BaseRemoteConfigManager>(
            std::make_shared<FakeRemoteBridge>(answer, "remote"),
            std::make_shared<FakeRemoteBridge>(FakeAnswer::After(0), "fallback"));
    }
};

TEST_F(RemoteConfigManagerTest, ReadsSwitchToTheRemoteBridgeWhenItAnswersTrueEvenLate) {
    auto manager = Make(FakeAnswer::After(3));
    // The wait limit of 1 second runs out before the remote bridge answers at 3.
    auto init = manager->Initialize(1);
    EXPECT_EQ(manager->GetString("k"), "fallback:k");
    AdvanceTo(1.05);
    EXPECT_TRUE(init.IsDone());
    // A finished task means only that the waiting is over; the remote bridge has not answered, so
    // the fallback still serves reads.
    EXPECT_EQ(manager->GetString("k"), "fallback:k");
    AdvanceTo(3.05);
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(manager->GetString("k"), "remote:k");
}

TEST_F(RemoteConfigManagerTest, RefusingOrFailingRemoteLeavesTheFallback) {
    for (const FakeAnswer answer : {FakeAnswer::After(0.5, false), FakeAnswer::Fails(0.5)}) {
        // Called by hand so that each answer starts with a fresh clock and error list. The
        // framework also calls SetUp before the test and TearDown after it, so both must allow
        // being called twice in a row.
        SetUp();
        auto manager = Make(answer);
        auto init = manager->Initialize(1);
        AdvanceTo(2);
        EXPECT_TRUE(init.IsDone());
        // A remote bridge that throws does not make Initialize fail for its caller.
        EXPECT_FALSE(init.IsFaulted());
        EXPECT_FALSE(manager->IsInitialized());
        EXPECT_EQ(manager->GetString("k"), "fallback:k");
        // The thrown error appears among the unobserved ones instead. A refusal is an ordinary
        // answer and leaves none.
        EXPECT_EQ(_unobserved.size(), answer.kind == FakeAnswer::Error ? 1u : 0u);
        TearDown();
    }
}

TEST_F(RemoteConfigManagerTest, LocalManagersReadTheDefaults) {
    auto local =
        Halvorin::LocalRemoteConfigManager::Builder().SetDefaults(SampleDefaults()).Build();
    auto init = local->Initialize(1);
    AdvanceTo(0.05);
    EXPECT_TRUE(init.IsDone());
    EXPECT_TRUE(local->IsInitialized());
    EXPECT_EQ(local->GetLong("large"), 9000000000);
    EXPECT_EQ(CastFailureKey([&] { local->GetLong("text"); }), "text");

    Halvorin::EditorRemoteConfigManager editor(SampleDefaults());
    // Ready at once, with no clock step in between.
    EXPECT_TRUE(editor.Initialize(1).IsDone());
    EXPECT_EQ(editor.GetString("text"), "5");

    Halvorin::ServiceLocator locator;
    locator.Provide(local);
    EXPECT_EQ(locator.Resolve<Halvorin::IRemoteConfigManager>().get(), local.get());
    // Asked by type alone; no editor manager has been provided to this locator.
    EXPECT_EQ(locator.GetServiceName(Halvorin::Type::Of<Halvorin::EditorRemoteConfigManager>()),
              "Halvorin.IRemoteConfigManager");
}

}  // namespace
