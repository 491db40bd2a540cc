#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "framework/Analytics/ConsoleAnalyticsBridge.h"
#include "framework/Analytics/IAnalyticsBridge.h"
#include "framework/Logs/ILogBridge.h"
#include "framework/RemoteConfig/IRemoteConfigBridge.h"

// How a fake back end answers its initialisation: with a value after some real seconds, never,
// or with an error.
struct FakeAnswer {
    enum Kind { Value, Never, Error } kind = Value;
    bool value = true;
    double afterSeconds = 0;

    // With `value` false the back end does answer, but refuses.
    static FakeAnswer After(double seconds, bool value = true) { return {Value, value, seconds}; }
    static FakeAnswer NeverAnswers() { return {Never, false, 0}; }
    static FakeAnswer Fails(double seconds) { return {Error, false, seconds}; }
};

// Both parameters are taken by value, so the coroutine holds its own copies and does not depend on
// the bridge while it waits.
inline Engine::Task<bool> Answer(FakeAnswer answer, std::shared_ptr<int> initializeCalls) {
    // Counted ahead of any wait, so an attempt that fails or never answers counts too.
    ++*initializeCalls;
    // The source is a temporary inside the suspended coroutine. Nothing else can reach it to
    // complete it, so execution never gets past this line.
    if (answer.kind == FakeAnswer::Never) co_await Engine::CompletionSource<void>().Task();
    // Awaited even for zero seconds, so tests move the clock a little for After(0) as well.
    co_await Engine::Delay(answer.afterSeconds);
    if (answer.kind == FakeAnswer::Error) throw std::runtime_error("back end failed to start");
    co_return answer.value;
}

// Records every call it receives, in order, as one line of text; a call whose line is `_failOn`
// throws instead.
class FakeAnalyticsBridge final : public Halvorin::Internal::IAnalyticsBridge {
public:
    FakeAnalyticsBridge(FakeAnswer answer, std::shared_ptr<std::vector<std::string>> calls)
        : _answer(answer), _calls(std::move(calls)) {}

    Engine::Task<bool> Initialize() override { return Answer(_answer, _initializeCalls); }
    void LogScreen(const std::optional<std::string>& name) override {
        // The marker keeps an absent name apart from an empty one, which gives "screen " with
        // nothing after it.
        Record("screen " + (name ? *name : std::string("<none>")));
    }
    void LogEvent(const std::string& name,
                  const Halvorin::AnalyticsParameters& parameters) override {
        Record("event " + name + Text(parameters));
    }
    void LogAdRevenue(Halvorin::AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                      double revenue, const std::string& currencyCode, Halvorin::AdFormat format,
                      const std::string& adUnit,
                      const Halvorin::AnalyticsParameters& extraParameters) override {
        // Starting from a std::string makes each + in the chain a string concatenation.
        Record(std::string("revenue ") + Halvorin::AdNetworkName(mediationNetwork) + " " +
               monetizationNetwork + " " + Halvorin::InvariantText(revenue) + " " + currencyCode +
               " " + Halvorin::AdFormatName(format) + " " + adUnit + Text(extraParameters));
    }

    // Each pair brings its own leading space, so a key "level" with value 3 adds " level=3" and an
    // empty set adds nothing. Callers can append the result directly to the line.
    static std::string Text(const Halvorin::AnalyticsParameters& parameters) {
        std::string text;
        for (const auto& [key, value] : parameters)
            text += " " + key + "=" + Halvorin::Internal::ConsoleAnalyticsBridge::Text(value);
        return text;
    }

    std::shared_ptr<int> _initializeCalls = std::make_shared<int>(0);
    // Compared with the whole line. Left empty it matches nothing, since each recorded line starts
    // with "screen ", "event " or "revenue ".
    std::string _failOn;

private:
    void Record(std::string line) {
        // Throws before the push, so a refused line does not show up in `_calls`.
        if (line == _failOn) throw std::runtime_error("back end refused " + line);
        _calls->push_back(std::move(line));
    }

    FakeAnswer _answer;
    std::shared_ptr<std::vector<std::string>> _calls;
};

class FakeLogBridge final : public Halvorin::Internal::ILogBridge {
public:
    FakeLogBridge(FakeAnswer answer, std::shared_ptr<std::vector<std::string>> lines)
        : _answer(answer), _lines(std::move(lines)) {}

    Engine::Task<bool> Initialize() override { return Answer(_answer, _initializeCalls); }
    void Log(const std::string& message) override {
        // find("") succeeds at position 0, so without the emptiness check an unset `_failOn` would
        // make every line throw.
        if (message.find(_failOn) != std::string::npos && !_failOn.empty())
            throw std::runtime_error("back end refused the line");
        _lines->push_back(message);
    }

    std::string _failOn;  // a line holding it throws

private:
    FakeAnswer _answer;
    std::shared_ptr<std::vector<std::string>> _lines;
    std::shared_ptr<int> _initializeCalls = std::make_shared<int>(0);
};

// Answers every read with the same marked value, so a test sees which bridge answered.
class FakeRemoteBridge final : public Halvorin::Internal::IRemoteConfigBridge {
public:
    FakeRemoteBridge(FakeAnswer answer, std::string text) : _answer(answer), _text(text) {}

    Engine::Task<bool> Initialize() override { return Answer(_answer, _initializeCalls); }
    bool GetBool(const std::string&) override { return true; }
    std::int64_t GetLong(const std::string&) override { return 7; }
    double GetDouble(const std::string&) override { return 7.5; }
    // Of the four reads this alone carries the bridge's own text: "remote" asked for "k" gives
    // "remote:k". The bool and number answers are equal in all fakes and cannot tell two of them
    // apart.
    std::string GetString(const std::string& key) override { return _text + ":" + key; }

private:
    FakeAnswer _answer;
    std::string _text;
    std::shared_ptr<int> _initializeCalls = std::make_shared<int>(0);
};
