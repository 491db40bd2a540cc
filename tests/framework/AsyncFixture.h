#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Async.h"

// A fresh async loop per test, a clock the test moves by hand, and a record of the errors that
// reached the unobserved-error handler.
class AsyncFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::AsyncLoop::Reset();
        Engine::AsyncLoop::SetUnobservedErrorHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                _unobserved.push_back(e.what());
            }
        });
    }
    void TearDown() override { Engine::AsyncLoop::Reset(); }

    // Runs the loop in steps of 50 ms of real (and scaled) time up to the given second.
    void AdvanceTo(double seconds) {
        auto& loop = Engine::AsyncLoop::Current();
        double now = loop.RealNow();
        do {
            now = std::max(now, std::min(seconds, now + 0.05));
            loop.Pump(now, now);
        } while (now < seconds);
    }
    double Now() const { return Engine::AsyncLoop::Current().RealNow(); }

    std::vector<std::string> _unobserved;
};
