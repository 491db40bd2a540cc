/*
 * Gives each bridge test its own folder and a clean set of process-wide state: the async loop, the
 * installed services, the trace observer and the log's stderr output. A test adjusts Settings,
 * installs the services over the folder and then moves time by hand with AdvanceTo, since nothing
 * here runs on its own. Afterwards it reads back files, recorded trace lines and unobserved
 * errors. What SetUp changes globally, TearDown puts back, so derived fixtures must call both.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bridges/local/LocalServiceSettings.h"
#include "bridges/local/LocalServices.h"
#include "common/TempFolder.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

// A fresh data folder, async loop and set of local services per test, with the trace lines and
// unobserved errors recorded.
class LocalServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The observer writes into this object, which dies with the test; TearDown therefore
        // restores the one returned here.
        _previousObserver = Engine::Trace::SetObserver(
            [this](const nlohmann::json& line) { _trace.push_back(line); });
        Engine::Log::SetStderrEnabled(false);
        FreshCase();
    }

    // An empty data folder, loop, trace record and default services: for each case of a table.
    void FreshCase() {
        Engine::AsyncLoop::Reset();
        Engine::AsyncLoop::SetUnobservedErrorHandler([this](std::exception_ptr error) {
            try {
                // An exception_ptr gives access to its message only by being thrown again.
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                _unobserved.push_back(e.what());
            }
        });
        // Default services take over before the folder is emptied, so the folder is not cleared
        // under services installed over it. The records are cleared last, which also drops
        // whatever these steps traced or reported.
        Halvorin::LocalServices::Install(Halvorin::LocalServiceSettings());
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        _trace.clear();
        _unobserved.clear();
    }

    void TearDown() override {
        Engine::AsyncLoop::Reset();
        Halvorin::LocalServices::Install(Halvorin::LocalServiceSettings());
        Engine::Trace::SetObserver(_previousObserver);
        Engine::Log::SetStderrEnabled(true);
    }

    // Settings over this test's data folder; tests adjust them before Install.
    Halvorin::LocalServiceSettings Settings() const {
        Halvorin::LocalServiceSettings settings;
        settings._dataDir = _dataDir;
        return settings;
    }
    void Install(Halvorin::LocalServiceSettings settings) {
        Halvorin::LocalServices::Install(std::move(settings));
    }
    void Install() { Install(Settings()); }

    // Takes a point on the loop's real clock, not a duration, so callers add to RealNow(). Time
    // moves in steps of at most 0.05 s with a shorter last one: from 0 to 0.12 it pumps at 0.05,
    // 0.10 and 0.12. Small steps let work started by one timer be followed up before the target. A
    // target already passed still pumps once, at the current time, and never moves the clock back.
    void AdvanceTo(double seconds) {
        auto& loop = Engine::AsyncLoop::Current();
        double now = loop.RealNow();
        do {
            now = std::max(now, std::min(seconds, now + 0.05));
            loop.Pump(now, now);
        } while (now < seconds);
    }

    std::string PathOf(const std::string& fileName) const {
        return (std::filesystem::path(_dataDir) / fileName).string();
    }
    void WriteFile(const std::string& fileName, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the caller goes on.
        std::ofstream(PathOf(fileName), std::ios::binary | std::ios::trunc) << text;
    }
    std::string ReadFile(const std::string& fileName) const {
        std::ifstream in(PathOf(fileName), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<nlohmann::ordered_json> ReadLines(const std::string& fileName) const {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream in(ReadFile(fileName));
        // A file that does not exist reads as empty and gives no lines; a blank or damaged line
        // throws and so fails the test.
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    // Trace lines of one kind.
    std::vector<nlohmann::json> Traced(const std::string& kind) const {
        std::vector<nlohmann::json> lines;
        for (const auto& line : _trace) {
            if (line.value("kind", "") == kind) lines.push_back(line);
        }
        return lines;
    }

    TempFolder _folder{"velmora-bridges"};
    // Initialised from _folder, so it has to stay declared after it.
    const std::string _dataDir = _folder.string();
    std::vector<nlohmann::json> _trace;
    std::vector<std::string> _unobserved;
    Engine::Trace::Observer _previousObserver;
};
