#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/script/JsEngine.h"

using engine::JsEngine;
using engine::JsValueType;
using engine::ScriptError;
using engine::ScriptTimeoutError;

namespace {

enum class Outcome { True, False, NotBoolean, Error, Timeout };

struct ScriptCase {
    const char* script;
    Outcome outcome;
    const char* message;  // fragment of what() for the failing outcomes
};

std::string RunCase(JsEngine& js, const ScriptCase& c) {
    try {
        js.Execute(c.script);
    } catch (const ScriptTimeoutError& e) {
        return std::string("timeout: ") + e.what();
    } catch (const ScriptError& e) {
        return std::string("error: ") + e.what();
    }
    try {
        return js.CompletionAsBoolean() ? "true" : "false";
    } catch (const ScriptError& e) {
        return std::string("not boolean: ") + e.what();
    }
}

const char* Prefix(Outcome o) {
    switch (o) {
        case Outcome::True: return "true";
        case Outcome::False: return "false";
        case Outcome::NotBoolean: return "not boolean: ";
        case Outcome::Error: return "error: ";
        case Outcome::Timeout: return "timeout: ";
    }
    return "";
}

}  // namespace

// Every kind of script condition, run one after another on one interpreter: a failure or a
// stopped script leaves it usable, and globals set before survive.
TEST(JsEngine, ConditionsTable) {
    const ScriptCase cases[] = {
        {"true", Outcome::True, ""},
        {"false", Outcome::False, ""},
        {"1 < 2 && 'a' + 'b' === 'ab'", Outcome::True, ""},
        {"var n = 3; n > 5", Outcome::False, ""},
        {"if (n === 3) { true } else { false }", Outcome::True, ""},
        {"1", Outcome::NotBoolean, "not a boolean but number 1"},
        {"'yes'", Outcome::NotBoolean, "not a boolean but string yes"},
        {"null", Outcome::NotBoolean, "not a boolean but null"},
        {"", Outcome::NotBoolean, "not a boolean but undefined"},
        {"var unset", Outcome::NotBoolean, "not a boolean but undefined"},
        {"new Boolean(true)", Outcome::NotBoolean, "not a boolean but object"},
        {"({})", Outcome::NotBoolean, "not a boolean but object"},
        {"throw new Error('bad condition')", Outcome::Error, "Error: bad condition (line 1)"},
        {"\n\nnoSuchThing > 0", Outcome::Error, "ReferenceError: identifier 'noSuchThing' undefined (line 3)"},
        {"count >", Outcome::Error, "SyntaxError"},
        {"throw 'plain text'", Outcome::Error, "plain text"},
        {"(function f() { return 1 + f(); })()", Outcome::Error, "RangeError"},
        {"'x'.repeat(1 << 30).length > 0", Outcome::Error, "alloc failed"},
        {"while (true) {}", Outcome::Timeout, "longer than 100 ms"},
        {"for (;;) { n++; } true", Outcome::Timeout, "longer than 100 ms"},
        {"try { while (true) {} } catch (e) {} true", Outcome::Timeout, "longer than 100 ms"},
        {"try { for (;;) {} } finally { for (;;) {} }", Outcome::Timeout, "longer than 100 ms"},
        {"throw { toString: function () { for (;;) {} } }", Outcome::Timeout, "longer than 100 ms"},
    };

    JsEngine js;
    js.Execute("var sentinel = 42");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string got = RunCase(js, c);
        EXPECT_EQ(got.rfind(Prefix(c.outcome), 0), 0u) << got;
        EXPECT_NE(got.find(c.message), std::string::npos) << got;
        EXPECT_TRUE(js.EvaluateBoolean("sentinel === 42"));
    }
    // One backtracking match, far longer than a small budget short of its step limit, is stopped
    // inside the call. (A spin on the wall clock to spend most of the default budget first would race
    // the step limit on a busy machine, where the budget's running time lags the wall clock.)
    JsEngine quick(std::chrono::milliseconds(5));
    try {
        quick.Execute("/(a+)+b/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaac')");
        ADD_FAILURE() << "ran to its end";
    } catch (const ScriptTimeoutError& e) {
        EXPECT_NE(std::string(e.what()).find("longer than 5 ms"), std::string::npos) << e.what();
    }
}

TEST(JsEngine, CompletionValueOfTheLastScript) {
    JsEngine js;
    const std::pair<const char*, JsValueType> cases[] = {
        {"true", JsValueType::Boolean},  {"2 * 21", JsValueType::Number}, {"'s'", JsValueType::String},
        {"null", JsValueType::Null},     {"[1]", JsValueType::Object},    {"var x = 1", JsValueType::Undefined},
    };
    for (const auto& [script, type] : cases) {
        SCOPED_TRACE(script);
        js.Execute(script);
        EXPECT_EQ(js.CompletionType(), type);
        EXPECT_EQ(js.CompletionIsBoolean(), type == JsValueType::Boolean);
    }
    js.Execute("1 > 0");
    EXPECT_TRUE(js.CompletionAsBoolean());

    // A long text is shortened in the message, never inside a character.
    js.Execute("'a' + Array(40).join('文')");
    try {
        js.CompletionAsBoolean();
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        std::string m = e.what();
        auto start = m.find("string a");
        auto end = m.rfind("...");
        ASSERT_NE(start, std::string::npos) << m;
        ASSERT_EQ(end, m.size() - 3) << m;
        EXPECT_EQ((end - (start + 8)) % 3, 0u) << m;
    }
    EXPECT_THROW(js.Execute("throw 1"), ScriptError);
    EXPECT_EQ(js.CompletionType(), JsValueType::Undefined);
    EXPECT_THROW(js.CompletionAsBoolean(), ScriptError);
}

TEST(JsEngine, GlobalsAreSharedAcrossScripts) {
    JsEngine js;
    js.Execute("count = 0");
    js.Execute("var label = 'start'; function bump(k) { count += k; return count; }");
    js.Execute("bump(2); bump(3)");
    EXPECT_TRUE(js.EvaluateBoolean("count === 5 && label === 'start'"));
    EXPECT_FALSE(js.EvaluateBoolean("count > 5"));
    // Still there after a failing and a stopped script.
    EXPECT_THROW(js.Execute("count = 6; undefinedFunction()"), ScriptError);
    EXPECT_THROW(js.Execute("count = 7; while (true) {}"), ScriptTimeoutError);
    EXPECT_TRUE(js.EvaluateBoolean("count === 7 && bump(1) === 8"));
}

TEST(JsEngine, HostFunctionTakesOneString) {
    JsEngine js;
    std::vector<std::string> flags;
    js.RegisterFunction("flagset", [&](const std::string& s) { flags.push_back(s); });

    js.Execute("flagset('isMake'); flagset(\"isKeyword1\", 'ignored'); flagset('中文'); flagset(12); flagset(true)");
    EXPECT_EQ(flags, (std::vector<std::string>{"isMake", "isKeyword1", "中文", "12", "true"}));
    EXPECT_EQ(js.CompletionType(), JsValueType::Undefined);  // the function returns nothing

    // Inside a condition.
    EXPECT_TRUE(js.EvaluateBoolean("flagset('inCondition'); typeof flagset === 'function'"));
    EXPECT_EQ(flags.back(), "inCondition");

    for (const char* bad : {"flagset()", "flagset(undefined)", "flagset(null)", "flagset({})"}) {
        SCOPED_TRACE(bad);
        try {
            js.Execute(bad);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("TypeError: flagset expects a string argument"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(flags.size(), 6u);

    // Registering again replaces the function.
    std::string last;
    js.RegisterFunction("flagset", [&](const std::string& s) { last = s; });
    js.Execute("flagset('second')");
    EXPECT_EQ(last, "second");
    EXPECT_EQ(flags.size(), 6u);

    EXPECT_THROW(js.RegisterFunction("", [](const std::string&) {}), std::invalid_argument);
    EXPECT_THROW(js.RegisterFunction("f", nullptr), std::invalid_argument);
}

TEST(JsEngine, HostFunctionThrowingBecomesAScriptError) {
    JsEngine js;
    int calls = 0;
    js.RegisterFunction("save", [&](const std::string& s) {
        ++calls;
        std::string held(1000, 'x');  // unwound, not leaked
        throw std::runtime_error("disk full for " + s + held.substr(0, 0));
    });
    js.RegisterFunction("odd", [](const std::string&) { throw 42; });

    try {
        js.Execute("save('slot0'); flagNeverReached = true");
        ADD_FAILURE() << "no error";
    } catch (const ScriptTimeoutError&) {
        ADD_FAILURE() << "not a timeout";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("save failed: disk full for slot0"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(js.EvaluateBoolean("typeof flagNeverReached === 'undefined'"));

    // The script may catch it like any error.
    EXPECT_TRUE(js.EvaluateBoolean("var m = ''; try { save('a') } catch (e) { m = e.message } m.indexOf('disk full') >= 0"));
    EXPECT_THROW(js.Execute("odd('x')"), ScriptError);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(js.EvaluateBoolean("true"));
}

TEST(JsEngine, HostFunctionMayRunScriptsOnTheSameInterpreter) {
    JsEngine js;
    js.RegisterFunction("run", [&](const std::string& s) { js.Execute(s); });
    js.Execute("run('inner = 1'); inner += 1");
    EXPECT_TRUE(js.EvaluateBoolean("inner === 2"));
    // A runaway inner script stops the outer one too: they share one time budget.
    EXPECT_THROW(js.Execute("try { run('while (true) {}') } catch (e) {} for (;;) {}"), ScriptTimeoutError);
    EXPECT_TRUE(js.EvaluateBoolean("inner === 2"));
}

// Scripts see the language's own objects and what the host registers, nothing else: no engine
// object, module loader, console, files or timers. A new global in a Duktape update fails here
// and must be looked at before it is allowed.
TEST(JsEngine, ScriptsReachNothingOfTheHost) {
    JsEngine js;
    js.RegisterFunction("flagset", [](const std::string&) {});
    for (const char* name : {"Duktape", "require", "module", "exports", "print", "alert", "console", "process",
                             "setTimeout", "load", "readFile"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(js.EvaluateBoolean(std::string("typeof ") + name + " === 'undefined'"));
    }

    std::string names;
    js.RegisterFunction("names", [&](const std::string& s) { names = s; });
    js.Execute("names(Object.getOwnPropertyNames(globalThis).sort().join(' '))");
    std::set<std::string> got;
    std::istringstream in(names);
    for (std::string n; in >> n;) got.insert(n);
    const std::set<std::string> allowed = {
        "globalThis", "NaN", "Infinity", "undefined", "Object", "Function", "Array", "String", "Boolean", "Number",
        "Date", "RegExp", "Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError",
        "URIError", "Math", "JSON", "CBOR", "Proxy", "Reflect", "Symbol", "Buffer", "ArrayBuffer", "DataView",
        "Int8Array", "Uint8Array", "Uint8ClampedArray", "Int16Array", "Uint16Array", "Int32Array", "Uint32Array",
        "Float32Array", "Float64Array", "parseInt", "parseFloat", "TextEncoder", "TextDecoder", "performance",
        "eval", "isNaN", "isFinite", "decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent",
        "escape", "unescape", "flagset", "names"};
    for (const auto& n : got) EXPECT_TRUE(allowed.count(n)) << "unexpected global " << n;
}

TEST(JsEngine, TimeAndMemoryLimits) {
    JsEngine js;
    EXPECT_EQ(js.TimeLimit(), std::chrono::milliseconds(100));
    EXPECT_GT(js.MemoryInUse(), 0u);
    EXPECT_LT(js.MemoryInUse(), JsEngine::DefaultMemoryLimit);

    JsEngine small(std::chrono::milliseconds(10), std::size_t{4} << 20);
    EXPECT_THROW(small.Execute("var a = []; for (;;) a.push('some text ' + a.length)"), ScriptError);
    EXPECT_LE(small.MemoryInUse(), std::size_t{4} << 20);
    EXPECT_TRUE(small.EvaluateBoolean("a = null; true"));
    EXPECT_THROW(JsEngine(std::chrono::milliseconds(0)), std::invalid_argument);
}

// One call into the interpreter's own library runs no script instruction until it returns, yet
// it is stopped at the time limit like a loop, with the timeout error, and the interpreter goes on.
TEST(JsEngine, LongLibraryCallsStopAtTheTimeLimit) {
    const char* haystack =
        "var hay = 'a'; while (hay.length < (1 << 22)) hay += hay; var needle = hay.slice(0, 1 << 20) + 'b'; ";
    const char* longText = "hay = needle = longer = other = null; var text = 'a'; while (text.length < (1 << 23)) text += text; ";
    const std::string cases[] = {
        // Each match ends at the step limit; catching it does not outrun the time limit.
        "for (;;) { try { /(a+)+b/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaac') } catch (e) {} }",
        "new Array(3000000).join('x').length > 0",
        "var big = []; for (var i = 0; i < 200000; i++) big.push((i * 7919) % 200003); big.sort(); true",
        "Array.prototype.reverse.call({length: 4294967295}); true",
        "JSON.stringify(new Array(20000000)).length > 0",
        "try { Array.prototype.indexOf.call({length: 2147483647}, 1) } catch (e) {} true",
        std::string(haystack) + "hay.indexOf(needle) < 0",
        std::string(haystack) + "hay.split(needle).length > 0",
        std::string(haystack) + "hay.replace(needle, '').length > 0",
        // Calls of a few milliseconds each, thousands of them between two instruction checks.
        std::string(longText) + "for (;;) text.indexOf('b')",
        std::string(longText) + "for (;;) { var longer = text + 'x'; }",
        std::string(longText) + "var other = text.slice(0, 1 << 22) + 'b'; for (;;) text < other",
        std::string(longText) + "for (;;) JSON.stringify(text)",
    };
    JsEngine js;
    js.Execute("var sentinel = 42");
    for (const auto& script : cases) {
        SCOPED_TRACE(script);
        try {
            js.Execute(script);
            ADD_FAILURE() << "ran to its end";
        } catch (const ScriptTimeoutError& e) {
            EXPECT_NE(std::string(e.what()).find("longer than 100 ms"), std::string::npos) << e.what();
        } catch (const ScriptError& e) {
            ADD_FAILURE() << "not a timeout: " << e.what();
        }
        EXPECT_TRUE(js.EvaluateBoolean("sentinel === 42"));
    }
}

// A backtracking match that the time limit does not stop ends at the interpreter's step limit, in
// a small part of the default limit, instead of the seconds the shape takes to fail.
TEST(JsEngine, RegularExpressionStopsAtItsStepLimit) {
    JsEngine js(std::chrono::minutes(10));
    try {
        js.Execute("/(a+)+b/.test('aaaaaaaaaaaaaaaaaaaaaaaac')");
        ADD_FAILURE() << "ran to its end";
    } catch (const ScriptTimeoutError& e) {
        ADD_FAILURE() << e.what();
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("RangeError: regexp step limit"), std::string::npos) << e.what();
    }
    // An ordinary match is far below it.
    EXPECT_TRUE(js.EvaluateBoolean("/^(\\w+) (\\w+)$/.test('fortune teller') && /b/.test(new Array(10000).join('a') + 'b')"));
}
