# Fails when a source includes a header of a layer above its own: the engine knows nothing of
# the framework or the game, the framework nothing of the game. Tests obey the layer they test;
# the shared test support is engine-only. Run as: cmake -DROOT=<project> -P LayerIncludes.cmake
set(forbidden_engine "moxly|game")
set(forbidden_moxly "game")
set(forbidden_support "moxly|game")

set(offences "")
function(check_folder folder forbidden)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f ${files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${forbidden})/")
    foreach(line ${lines})
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      string(STRIP "${line}" line)
      set(offences "${offences}\n  ${rel}: ${line}" PARENT_SCOPE)
    endforeach()
  endforeach()
endfunction()

foreach(dir src tests)
  check_folder(${dir}/engine "${forbidden_engine}")
  check_folder(${dir}/moxly "${forbidden_moxly}")
endforeach()
check_folder(tests/support "${forbidden_support}")

if(offences)
  message(FATAL_ERROR "includes that point up a layer:${offences}")
endif()
message(STATUS "every include stays in its layer or below")
