# Duktape, compiled from the source that the Debian package ships. Its configuration header is
# patched into the build tree: the execution-timeout hook stops runaway scripts, and C++
# exceptions replace setjmp/longjmp so that host code unwinds properly through script calls.
set(FS_DUKTAPE_SOURCE_DIR "/usr/share/duktape" CACHE PATH "Folder holding duktape.c, duktape.h and duk_config.h")
set(fs_duktape_dir ${CMAKE_CURRENT_BINARY_DIR}/duktape)

foreach(f duktape.c duktape.h duk_config.h)
  if(NOT EXISTS ${FS_DUKTAPE_SOURCE_DIR}/${f})
    message(FATAL_ERROR "Duktape source file ${FS_DUKTAPE_SOURCE_DIR}/${f} not found (package duktape-dev)")
  endif()
endforeach()

file(READ ${FS_DUKTAPE_SOURCE_DIR}/duk_config.h fs_duk_config)
macro(fs_duk_patch from to)
  string(FIND "${fs_duk_config}" "${from}\n" fs_duk_at)
  if(fs_duk_at EQUAL -1)
    message(FATAL_ERROR "duk_config.h: '${from}' not found, cannot patch the Duktape configuration")
  endif()
  string(REPLACE "${from}\n" "${to}\n" fs_duk_config "${fs_duk_config}")
endmacro()
fs_duk_patch("#undef DUK_USE_CPP_EXCEPTIONS" "#define DUK_USE_CPP_EXCEPTIONS")
fs_duk_patch("#undef DUK_USE_INTERRUPT_COUNTER" "#define DUK_USE_INTERRUPT_COUNTER")
# The hook is defined by the engine (JsEngine.cpp); udata is the heap's user data.
fs_duk_patch("#undef DUK_USE_EXEC_TIMEOUT_CHECK"
  "extern \"C\" duk_bool_t fs_duk_exec_timeout_check(void *udata);\n#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) fs_duk_exec_timeout_check(udata)")
# Written through a copy so that an unchanged header does not rebuild Duktape at every configure.
file(WRITE ${fs_duktape_dir}/duk_config.h.in "${fs_duk_config}")
configure_file(${fs_duktape_dir}/duk_config.h.in ${fs_duktape_dir}/duk_config.h COPYONLY)

# duktape.h includes "duk_config.h" from its own folder, so it must sit beside the patched copy.
configure_file(${FS_DUKTAPE_SOURCE_DIR}/duktape.h ${fs_duktape_dir}/duktape.h COPYONLY)
# The timeout hook runs every so many bytecode instructions. Between two runs a script may spend
# far longer than its budget in instructions that cost much more than usual (host functions that
# run scripts of their own, say), and once stopped it ends only at the next run: 256K instructions
# between runs let a stopped script catch its error and go on for a second and more. 4K keeps the
# overrun to milliseconds; the hook itself only reads the clock.
file(READ ${FS_DUKTAPE_SOURCE_DIR}/duktape.c fs_duk_source)
set(fs_duk_interval_from "#define DUK_HTHREAD_INTCTR_DEFAULT (256L * 1024L)\n")
string(FIND "${fs_duk_source}" "${fs_duk_interval_from}" fs_duk_at)
if(fs_duk_at EQUAL -1)
  message(FATAL_ERROR "duktape.c: the interrupt interval was not found, cannot patch it")
endif()
string(REPLACE "${fs_duk_interval_from}" "#define DUK_HTHREAD_INTCTR_DEFAULT (4L * 1024L)\n" fs_duk_source "${fs_duk_source}")
# Compiled as C++: the C++ exception mode needs it.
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
