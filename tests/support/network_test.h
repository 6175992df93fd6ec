#pragma once

#include "tests/support/printers.h"
#include "tests/support/test_services.h"

#include <gmock/gmock.h>

/// A fixture with the services, and an HTTP client on a clock that the test steps.
struct NetworkTest : testing::Test {
    void settle() { services.settle({&http}); }

    void advance(platform::Duration span)
    {
        settle();
        clock.advance(span);
        settle();
    }

    /// Starts a call with a completion, settles, and returns what that completion got, exactly once.
    template <typename Result, typename Start>
    Result resultOf(Start start)
    {
        const platform::Lifetime waiting;
        std::vector<Result> results;
        start(waiting, [&](const Result& result) { results.push_back(result); });
        EXPECT_TRUE(results.empty()) << "It called back before the call had returned.";
        settle();
        EXPECT_EQ(results.size(), 1U);
        return results.at(0);
    }

    TestServices services;
    QStringList consoleLines;
    platform::ManualClock clock;
    platform::Console console{[this](const QString& line) { consoleLines << line; }};
    platform::EventLoop loop{clock, console};
    platform::HttpClient http{loop};
    platform::Lifetime owner;
};
