#include "engine/script/JsEngine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "duktape.h"
#include "engine/core/Log.h"

namespace engine {

struct JsEngine::State {
    struct Host {
        std::string name;
        HostFunction fn;
    };

    duk_context* ctx = nullptr;
    std::chrono::milliseconds timeLimit{};
    std::size_t memoryLimit = 0;
    std::size_t memoryInUse = 0;

    // The time budget of the outermost running script; scripts run from host functions share it.
    int depth = 0;
    bool armed = false;
    bool timedOut = false;
    std::chrono::nanoseconds deadline{};  // on the thread's own running time

    std::vector<Host> hosts;  // index = the function's magic number

    JsValueType completionType = JsValueType::Undefined;
    bool completionBoolean = false;
    std::string completionText;  // for messages: the value of a primitive, shortened
};

}  // namespace engine

using engine::JsEngine;

namespace {
// The budget counts the time this thread runs, not the time it waits to run: on a loaded machine a short script
// preempted for a while is not runaway, and the frame it holds is held no longer by the count than by the script.
std::chrono::nanoseconds ThreadRunningTime() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}
}  // namespace

// Called by the interpreter every so many thousand instructions while a script runs. Once it has said "stop" it must
// keep saying so until the script has fully unwound, or a catch block could go on running.
extern "C" duk_bool_t fs_duk_exec_timeout_check(void* udata) {
    auto* state = static_cast<JsEngine::State*>(udata);
    if (state == nullptr || !state->armed) return 0;
    if (!state->timedOut && ThreadRunningTime() >= state->deadline) state->timedOut = true;
    return state->timedOut ? 1 : 0;
}

namespace engine {

namespace {

using State = JsEngine::State;

constexpr const char* ScriptFileName = "script";

// Every block carries its size, so the interpreter's memory can be bounded.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
};

void* Allocate(void* udata, duk_size_t size) {
    auto* state = static_cast<State*>(udata);
    if (size > state->memoryLimit - std::min(state->memoryLimit, state->memoryInUse)) return nullptr;
    auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (block == nullptr) return nullptr;
    block->size = size;
    state->memoryInUse += size;
    return block + 1;
}

void Free(void* udata, void* ptr) {
    if (ptr == nullptr) return;
    auto* state = static_cast<State*>(udata);
    auto* block = static_cast<BlockHeader*>(ptr) - 1;
    state->memoryInUse -= block->size;
    std::free(block);
}

void* Reallocate(void* udata, void* ptr, duk_size_t size) {
    if (ptr == nullptr) return Allocate(udata, size);
    if (size == 0) {
        Free(udata, ptr);
        return nullptr;
    }
    auto* state = static_cast<State*>(udata);
    auto* block = static_cast<BlockHeader*>(ptr) - 1;
    std::size_t old = block->size;
    if (size > old && size - old > state->memoryLimit - std::min(state->memoryLimit, state->memoryInUse)) return nullptr;
    auto* grown = static_cast<BlockHeader*>(std::realloc(block, sizeof(BlockHeader) + size));
    if (grown == nullptr) return nullptr;
    grown->size = size;
    state->memoryInUse = state->memoryInUse - old + size;
    return grown + 1;
}

// Only reached when the heap is corrupt or an error escapes every protected call, which the
// code below never allows; the interpreter cannot go on, so neither can the process.
void Fatal(void*, const char* message) {
    Log::Error(std::string("script interpreter failed fatally: ") + (message ? message : "unknown"));
    std::abort();
}

State& StateOf(duk_context* ctx) {
    duk_memory_functions funcs;
    duk_get_memory_functions(ctx, &funcs);
    return *static_cast<State*>(funcs.udata);
}

JsValueType TypeAt(duk_context* ctx, duk_idx_t idx) {
    switch (duk_get_type(ctx, idx)) {
        case DUK_TYPE_NONE:
        case DUK_TYPE_UNDEFINED: return JsValueType::Undefined;
        case DUK_TYPE_NULL: return JsValueType::Null;
        case DUK_TYPE_BOOLEAN: return JsValueType::Boolean;
        case DUK_TYPE_NUMBER: return JsValueType::Number;
        case DUK_TYPE_STRING: return JsValueType::String;
        case DUK_TYPE_OBJECT: return JsValueType::Object;
        default: return JsValueType::Other;
    }
}

std::string Shorten(std::string text) {
    std::size_t max = 60;
    if (text.size() > max) {
        // Not inside a UTF-8 sequence.
        while (max > 0 && (static_cast<unsigned char>(text[max]) & 0xC0) == 0x80) --max;
        text.resize(max);
        text += "...";
    }
    return text;
}

// The host function trampoline: magic number -> registered function.
duk_ret_t CallHost(duk_context* ctx) {
    State& state = StateOf(ctx);
    auto index = static_cast<std::size_t>(duk_get_current_magic(ctx));
    if (index >= state.hosts.size()) return duk_generic_error(ctx, "unknown host function");
    std::string name = state.hosts[index].name;
    std::string argument;
    if (duk_is_string(ctx, 0) || duk_is_number(ctx, 0) || duk_is_boolean(ctx, 0)) {
        duk_size_t len = 0;
        const char* text = duk_to_lstring(ctx, 0, &len);
        argument.assign(text, len);
    } else {
        return duk_type_error(ctx, "%s expects a string argument, got %s", name.c_str(),
                              JsValueTypeName(TypeAt(ctx, 0)));
    }
    // A copy: the function may register functions, even replace itself, while it runs.
    JsEngine::HostFunction fn = state.hosts[index].fn;
    std::optional<std::string> failure;
    try {
        fn(argument);
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    // Thrown outside the handlers: the interpreter's own unwinding is a C++ exception too.
    if (failure) return duk_generic_error(ctx, "%s failed: %s", name.c_str(), failure->c_str());
    return 0;
}

struct ExecuteJob {
    std::string_view source;
    State* state;
};

// [ ] -> [ completion ]; throws into the enclosing safe call.
duk_ret_t ExecuteUnsafe(duk_context* ctx, void* udata) {
    auto& job = *static_cast<ExecuteJob*>(udata);
    static const char empty[] = "";
    const char* text = job.source.empty() ? empty : job.source.data();
    duk_push_string(ctx, ScriptFileName);
    duk_compile_lstring_filename(ctx, 0, text, job.source.size());
    duk_call(ctx, 0);

    State& state = *job.state;
    state.completionType = TypeAt(ctx, -1);
    state.completionBoolean = state.completionType == JsValueType::Boolean && duk_get_boolean(ctx, -1);
    state.completionText.clear();
    switch (state.completionType) {
        case JsValueType::Boolean:
        case JsValueType::Number:
        case JsValueType::String:
            duk_dup(ctx, -1);
            state.completionText = Shorten(duk_to_string(ctx, -1));
            duk_pop(ctx);
            break;
        default: break;
    }
    return 1;
}

// [ error ] -> [ error message ]. The thrown value may be anything, with a toString of its own:
// this runs under the same time budget and inside a safe call.
duk_ret_t DescribeUnsafe(duk_context* ctx, void*) {
    duk_dup(ctx, -1);
    duk_to_string(ctx, -1);
    // Syntax errors name their line in the message already; errors raised by host functions
    // carry the host's source file, whose line means nothing to the script's author.
    if (duk_is_error(ctx, -2) && duk_get_error_code(ctx, -2) != DUK_ERR_SYNTAX_ERROR) {
        duk_get_prop_string(ctx, -2, "fileName");
        bool fromScript = duk_is_string(ctx, -1) && std::strcmp(duk_get_string(ctx, -1), ScriptFileName) == 0;
        duk_pop(ctx);
        duk_get_prop_string(ctx, -2, "lineNumber");
        if (fromScript && duk_is_number(ctx, -1) && duk_get_int(ctx, -1) > 0) {
            duk_push_sprintf(ctx, " (line %d)", static_cast<int>(duk_get_int(ctx, -1)));
            duk_remove(ctx, -2);
            duk_concat(ctx, 2);
        } else {
            duk_pop(ctx);
        }
    }
    return 1;
}

std::string DescribeError(duk_context* ctx) {
    if (!duk_check_stack(ctx, 4)) return "script error";
    duk_dup(ctx, -1);
    std::string message;
    if (duk_safe_call(ctx, DescribeUnsafe, nullptr, 1, 1) == DUK_EXEC_SUCCESS) {
        message = duk_get_string(ctx, -1) ? duk_get_string(ctx, -1) : "";
    } else {
        message = duk_safe_to_string(ctx, -1);
    }
    duk_pop(ctx);
    return message.empty() ? "script error" : message;
}

struct RegisterJob {
    const char* name;
    duk_int_t magic;
};

duk_ret_t RegisterUnsafe(duk_context* ctx, void* udata) {
    auto& job = *static_cast<RegisterJob*>(udata);
    duk_push_c_function(ctx, CallHost, 1);
    duk_set_magic(ctx, -1, job.magic);
    duk_put_global_string(ctx, job.name);
    return 0;
}

// The interpreter's own "Duktape" object offers finalizers, coroutines, error hooks and heap
// introspection; none of it is for scripts.
duk_ret_t SandboxUnsafe(duk_context* ctx, void*) {
    duk_push_global_object(ctx);
    duk_del_prop_string(ctx, -1, "Duktape");
    duk_pop(ctx);
    return 0;
}

}  // namespace

JsEngine::JsEngine(std::chrono::milliseconds timeLimit, std::size_t memoryLimit) : state_(std::make_unique<State>()) {
    if (timeLimit.count() <= 0) throw std::invalid_argument("script time limit must be positive");
    state_->timeLimit = timeLimit;
    state_->memoryLimit = memoryLimit;
    state_->ctx = duk_create_heap(Allocate, Reallocate, Free, state_.get(), Fatal);
    if (state_->ctx == nullptr) throw std::bad_alloc();
    if (duk_safe_call(state_->ctx, SandboxUnsafe, nullptr, 0, 1) != DUK_EXEC_SUCCESS) {
        duk_destroy_heap(state_->ctx);
        throw std::runtime_error("script interpreter could not be set up");
    }
    duk_set_top(state_->ctx, 0);
}

JsEngine::~JsEngine() {
    if (state_ && state_->ctx) duk_destroy_heap(state_->ctx);
}

JsEngine::JsEngine(JsEngine&&) noexcept = default;

JsEngine& JsEngine::operator=(JsEngine&& other) noexcept {
    if (this != &other) {
        if (state_ && state_->ctx) duk_destroy_heap(state_->ctx);
        state_ = std::move(other.state_);
    }
    return *this;
}

JsEngine::State& JsEngine::Checked() const {
    if (!state_) throw std::logic_error("script interpreter was moved away");
    return *state_;
}

void JsEngine::Execute(std::string_view source) {
    State& state = Checked();
    duk_context* ctx = state.ctx;
    state.completionType = JsValueType::Undefined;
    state.completionBoolean = false;
    state.completionText.clear();
    if (!duk_check_stack(ctx, 4)) throw ScriptError("script failed: interpreter stack exhausted");

    duk_idx_t top = duk_get_top(ctx);
    bool outermost = state.depth == 0;
    if (outermost) {
        state.deadline = ThreadRunningTime() + state.timeLimit;
        state.timedOut = false;
        state.armed = true;
    }
    ++state.depth;
    // Disarms the budget and drops what the script left on the stack, on every path.
    struct Leave {
        State& state;
        duk_idx_t top;
        ~Leave() {
            duk_set_top(state.ctx, top);
            if (--state.depth == 0) {
                state.armed = false;
                state.timedOut = false;
            }
        }
    } leave{state, top};

    ExecuteJob job{source, &state};
    if (duk_safe_call(ctx, ExecuteUnsafe, &job, 0, 1) == DUK_EXEC_SUCCESS) return;

    state.completionType = JsValueType::Undefined;
    state.completionBoolean = false;
    state.completionText.clear();
    auto timeout = [&] {
        return ScriptTimeoutError("script ran longer than " + std::to_string(state.timeLimit.count()) +
                                  " ms and was stopped");
    };
    // A spent budget stops every further step, describing the error too.
    if (state.timedOut) throw timeout();
    // A thrown value's own toString may be what runs out of time.
    std::string message = DescribeError(ctx);
    if (state.timedOut) throw timeout();
    throw ScriptError("script failed: " + message);
}

JsValueType JsEngine::CompletionType() const { return Checked().completionType; }

bool JsEngine::CompletionAsBoolean() const {
    const State& state = Checked();
    if (state.completionType == JsValueType::Boolean) return state.completionBoolean;
    std::string message = std::string("script result is not a boolean but ") + JsValueTypeName(state.completionType);
    if (!state.completionText.empty()) message += " " + state.completionText;
    throw ScriptError(message);
}

bool JsEngine::EvaluateBoolean(std::string_view source) {
    Execute(source);
    return CompletionAsBoolean();
}

void JsEngine::RegisterFunction(const std::string& name, HostFunction fn) {
    State& state = Checked();
    if (name.empty()) throw std::invalid_argument("host function needs a name");
    if (name.find('\0') != std::string::npos) throw std::invalid_argument("host function name contains a NUL");
    if (!fn) throw std::invalid_argument("host function '" + name + "' is empty");

    auto it = std::find_if(state.hosts.begin(), state.hosts.end(), [&](const State::Host& h) { return h.name == name; });
    std::size_t index = static_cast<std::size_t>(it - state.hosts.begin());
    if (it == state.hosts.end()) {
        // The magic number is a signed 16-bit field.
        if (state.hosts.size() >= 0x7fff) throw std::length_error("too many host functions");
        state.hosts.push_back({name, std::move(fn)});
    } else {
        it->fn = std::move(fn);
    }

    duk_context* ctx = state.ctx;
    if (!duk_check_stack(ctx, 4)) throw std::runtime_error("script interpreter stack exhausted");
    RegisterJob job{name.c_str(), static_cast<duk_int_t>(index)};
    if (duk_safe_call(ctx, RegisterUnsafe, &job, 0, 1) != DUK_EXEC_SUCCESS) {
        std::string message = DescribeError(ctx);
        duk_pop(ctx);
        throw std::runtime_error("host function '" + name + "' could not be registered: " + message);
    }
    duk_pop(ctx);
}

std::chrono::milliseconds JsEngine::TimeLimit() const { return Checked().timeLimit; }

std::size_t JsEngine::MemoryInUse() const { return Checked().memoryInUse; }

}  // namespace engine
