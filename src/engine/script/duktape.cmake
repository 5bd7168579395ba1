# Duktape, compiled from the source that the Debian package ships. Its configuration header and
# its source are patched into the build tree: the execution-timeout hook stops runaway scripts,
# long calls into the interpreter's own library included, and C++ exceptions replace
# setjmp/longjmp so that host code unwinds properly through script calls.
set(FS_DUKTAPE_SOURCE_DIR "/usr/share/duktape" CACHE PATH "Folder holding duktape.c, duktape.h and duk_config.h")
set(fs_duktape_dir ${CMAKE_CURRENT_BINARY_DIR}/duktape)

foreach(f duktape.c duktape.h duk_config.h)
  if(NOT EXISTS ${FS_DUKTAPE_SOURCE_DIR}/${f})
    message(FATAL_ERROR "Duktape source file ${FS_DUKTAPE_SOURCE_DIR}/${f} not found (package duktape-dev)")
  endif()
endforeach()

# Replaces every `from` in the text held by the variable `var` (read from `file`), failing the
# configuration when there is none: a Duktape update that moves a patched line must be looked at.
# Functions, not macros: the texts are taken as they are, backslashes and all.
function(fs_duk_replace var file from to)
  string(FIND "${${var}}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file}: '${from}' not found, cannot patch Duktape")
  endif()
  string(REPLACE "${from}" "${to}" text "${${var}}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${FS_DUKTAPE_SOURCE_DIR}/duk_config.h fs_duk_config)
# A whole line of the configuration header.
function(fs_duk_patch from to)
  fs_duk_replace(fs_duk_config duk_config.h "${from}\n" "${to}\n")
  set(fs_duk_config "${fs_duk_config}" PARENT_SCOPE)
endfunction()
fs_duk_patch("#undef DUK_USE_CPP_EXCEPTIONS" "#define DUK_USE_CPP_EXCEPTIONS")
fs_duk_patch("#undef DUK_USE_INTERRUPT_COUNTER" "#define DUK_USE_INTERRUPT_COUNTER")
# The hook is defined by the engine (JsEngine.cpp); udata is the heap's user data.
# The interpreter asks it only every 256K script instructions, so one long call into its own
# library (a backtracking regular expression, a join or sort of millions of elements, a quadratic
# string search), or a loop of calls that each take milliseconds, would run past the limit. So
# work is counted: FS_DUK_TICK in the loops those calls spend their time in counts steps and asks
# the hook every few thousand, throwing the same timeout error; copies, fills and compares count
# their bytes, and once the count is spent the next instruction asks the hook.
fs_duk_patch("#undef DUK_USE_EXEC_TIMEOUT_CHECK" [=[
extern "C" duk_bool_t fs_duk_exec_timeout_check(void *udata);
#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) fs_duk_exec_timeout_check(udata)
#if defined(DUK_COMPILING_DUKTAPE)
#define FS_DUK_TICK_PERIOD 4096
struct duk_hthread;
static void fs_duk_tick_check(struct duk_hthread *thr);
static thread_local long long fs_duk_tick_countdown = FS_DUK_TICK_PERIOD;
#define FS_DUK_TICK(thr, cost) do { if (__builtin_expect((fs_duk_tick_countdown -= (long long) (cost)) <= 0, 0)) fs_duk_tick_check((thr)); } while (0)
#define FS_DUK_COUNT_BYTES(n) (fs_duk_tick_countdown -= (long long) ((n) >> 6))
#undef DUK_MEMCPY
#define DUK_MEMCPY(d, s, n) (FS_DUK_COUNT_BYTES(n), memcpy((d), (s), (n)))
#undef DUK_MEMMOVE
#define DUK_MEMMOVE(d, s, n) (FS_DUK_COUNT_BYTES(n), memmove((d), (s), (n)))
#undef DUK_MEMCMP
#define DUK_MEMCMP(a, b, n) (FS_DUK_COUNT_BYTES(n), memcmp((a), (b), (n)))
#undef DUK_MEMSET
#define DUK_MEMSET(d, v, n) (FS_DUK_COUNT_BYTES(n), memset((d), (v), (n)))
#endif]=])
# Written through a copy so that an unchanged header does not rebuild Duktape at every configure.
file(WRITE ${fs_duktape_dir}/duk_config.h.in "${fs_duk_config}")
configure_file(${fs_duktape_dir}/duk_config.h.in ${fs_duktape_dir}/duk_config.h COPYONLY)

# duktape.h includes "duk_config.h" from its own folder, so it must sit beside the patched copy.
configure_file(${FS_DUKTAPE_SOURCE_DIR}/duktape.h ${fs_duktape_dir}/duktape.h COPYONLY)

# The source itself: the ticks, and a regular-expression step limit that one match reaches in
# well under a frame's script budget (the packaged limit, 1e9 steps, takes seconds).
file(READ ${FS_DUKTAPE_SOURCE_DIR}/duktape.c fs_duk_source)
function(fs_duk_source_patch from to)
  fs_duk_replace(fs_duk_source duktape.c "${from}" "${to}")
  set(fs_duk_source "${fs_duk_source}" PARENT_SCOPE)
endfunction()
fs_duk_source_patch("#define DUK_RE_EXECUTE_STEPS_LIMIT 1000000000L /* 1e9 */"
  "#define DUK_RE_EXECUTE_STEPS_LIMIT 5000000L")
fs_duk_source_patch("\t\tre_ctx->steps_count++;\n"
  "\t\tre_ctx->steps_count++;\n\t\tFS_DUK_TICK(re_ctx->thr, 1);\n")
# Property reads, writes, tests and deletes: what every array, JSON and apply loop is made of.
foreach(op getprop hasprop putprop delprop)
  fs_duk_source_patch("\tDUK_DDD(DUK_DDDPRINT(\"${op}: thr=%p"
    "\tFS_DUK_TICK(thr, 1);\n\tDUK_DDD(DUK_DDDPRINT(\"${op}: thr=%p")
endforeach()
# String search (indexOf, split, replace with a text pattern) is quadratic at worst, and its scan
# for the first byte compares nothing.
fs_duk_source_patch("if (duk_memcmp((const void *) p, (const void *) q_start, (size_t) q_blen) == 0) {"
  "FS_DUK_TICK(thr, 1);\n\t\t\t\tif (duk_memcmp((const void *) p, (const void *) q_start, (size_t) q_blen) == 0) {")
fs_duk_source_patch("\twhile (p <= p_end && p >= p_start) {\n\t\tt = *p;\n"
  "\twhile (p <= p_end && p >= p_start) {\n\t\tFS_DUK_TICK(thr, 1);\n\t\tt = *p;\n")
# The instruction loop asks the hook as soon as the count is spent.
fs_duk_source_patch("\t\tint_ctr = thr->interrupt_counter;\n\t\tif (DUK_LIKELY(int_ctr > 0)) {"
  "\t\tint_ctr = thr->interrupt_counter;\n\t\tif (DUK_UNLIKELY(fs_duk_tick_countdown <= 0)) {\n\t\t\tfs_duk_tick_countdown = FS_DUK_TICK_PERIOD;\n\t\t\tint_ctr = 0;\n\t\t}\n\t\tif (DUK_LIKELY(int_ctr > 0)) {")
# Per-character passes: quoting a text for JSON (in chunks), case conversion, and escape,
# unescape and the URI functions.
fs_duk_source_patch("\t\tp_now = p + now;\n" "\t\tp_now = p + now;\n\t\tFS_DUK_TICK(thr, now);\n")
fs_duk_source_patch("duk__case_transform_helper(thr, bw, (duk_codepoint_t) curr, prev, next, uppercase);"
  "FS_DUK_TICK(thr, 1);\n\t\t\tduk__case_transform_helper(thr, bw, (duk_codepoint_t) curr, prev, next, uppercase);")
fs_duk_source_patch("\t\tcallback(tfm_ctx, udata, cp);"
  "\t\tFS_DUK_TICK(thr, 1);\n\t\tcallback(tfm_ctx, udata, cp);")
string(APPEND fs_duk_source [=[

/* The timeout check of FS_DUK_TICK. Once the budget is spent, the interpreter's own check
 * throws at every instruction until the script has unwound (see duk__executor_interrupt); an
 * error being created is left alone, its own property work must not throw. */
static void fs_duk_tick_check(duk_hthread *thr) {
	fs_duk_tick_countdown = FS_DUK_TICK_PERIOD;
	if (thr->heap->creating_error) {
		return;
	}
	if (DUK_USE_EXEC_TIMEOUT_CHECK(thr->heap->heap_udata)) {
		thr->interrupt_init = 0;
		thr->interrupt_counter = 0;
		DUK_ERROR_RANGE(thr, "execution timeout");
	}
}
]=])
# Compiled as C++: the C++ exception mode needs it. Written through a copy, like the header.
file(WRITE ${fs_duktape_dir}/duktape.cpp.in "${fs_duk_source}")
configure_file(${fs_duktape_dir}/duktape.cpp.in ${fs_duktape_dir}/duktape.cpp COPYONLY)

add_library(fs_duktape STATIC ${fs_duktape_dir}/duktape.cpp)
target_include_directories(fs_duktape SYSTEM PUBLIC ${fs_duktape_dir})
# Third-party code: no warnings of ours, and optimised even in debug builds (scripts run in tests).
target_compile_options(fs_duktape PRIVATE -w -O2)
set_target_properties(fs_duktape PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The engine is an object library; a static library linked to it reaches every program that
# links the engine through its link interface.
target_link_libraries(engine PRIVATE fs_duktape)
