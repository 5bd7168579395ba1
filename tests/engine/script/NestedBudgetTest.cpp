#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "engine/script/JsEngine.h"

using engine::JsEngine;
using engine::ScriptTimeoutError;

// The time budget belongs to the outermost script: scripts run from a host function spend it
// and never renew it, so an endless loop of short nested runs is still stopped, whether or not
// the outer script catches what the inner run reports.
TEST(NestedBudget, AnEndlessLoopOfShortNestedRunsIsStillStopped) {
    // The budget counts the thread's own running time; so does the watchdog, or a busy machine
    // would trip it.
    auto running = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    };
    struct Case {
        const char* name;
        const char* outer;
    };
    const Case cases[] = {
        {"bare loop", "while (!stop) { run('n = n + 1') }"},
        {"errors caught", "while (!stop) { try { run('n = n + 1') } catch (e) {} }"},
        {"inner runs that take a while", "while (!stop) { try { run('for (var i = 0; i < 2000; i++) {} n = n + 1') } catch (e) {} }"},
        {"nested twice", "while (!stop) { try { run(\"run('n = n + 1')\") } catch (e) {} }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JsEngine js;
        std::chrono::nanoseconds began{};
        // Should the budget not hold, this ends the loop after ten times the budget, so the
        // test fails instead of hanging.
        js.RegisterFunction("run", [&](const std::string& s) {
            if (running() - began > 10 * js.TimeLimit()) js.Execute("stop = true");
            js.Execute(s);
        });
        js.Execute("var n = 0, stop = false");
        began = running();
        EXPECT_THROW(js.Execute(c.outer), ScriptTimeoutError);
        EXPECT_TRUE(js.EvaluateBoolean("!stop && n > 0")) << "the nested runs did run, and the budget ended them";
        // The next script has a budget of its own.
        EXPECT_TRUE(js.EvaluateBoolean("n = 0; run('n = 1'); n === 1"));
    }
}
