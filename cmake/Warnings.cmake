# Our own code builds with warnings as errors; third-party sources are compiled without this.
function(fs_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
