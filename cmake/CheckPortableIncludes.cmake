# cmake -DROOT=<source dir> -P CheckPortableIncludes.cmake
#
# Fails when a file of the portable libraries (console, bignum, dialogue,
# display) includes a POSIX or Linux header, or when their code (tests
# aside) includes a header of the terminal: only src/terminal may meet the
# operating system. Run by CTest as PortableIncludes.
set(portable_dirs console bignum dialogue display)
set(posix_headers
  "unistd\\.h" "termios\\.h" "termio\\.h" "signal\\.h" "csignal" "poll\\.h" "fcntl\\.h"
  "ucontext\\.h" "pthread\\.h" "dlfcn\\.h" "setjmp\\.h" "csetjmp" "pty\\.h" "utmp\\.h"
  "sched\\.h" "semaphore\\.h" "spawn\\.h" "dirent\\.h" "pwd\\.h" "grp\\.h" "libgen\\.h"
  "glob\\.h" "execinfo\\.h" "link\\.h" "elf\\.h" "strings\\.h" "syslog\\.h" "wait\\.h"
  "sys/[^>]*" "linux/[^>]*" "asm/[^>]*" "bits/[^>]*" "netinet/[^>]*" "arpa/[^>]*")
list(JOIN posix_headers "|" alternatives)
set(pattern "#[ \t]*include[ \t]*<(${alternatives})>")
set(terminal_pattern "#[ \t]*include[ \t]*\"terminal/")

set(offences "")
foreach(dir IN LISTS portable_dirs)
  file(GLOB_RECURSE files "${ROOT}/src/${dir}/*.h" "${ROOT}/src/${dir}/*.cc")
  foreach(path IN LISTS files)
    file(STRINGS "${path}" lines REGEX "${pattern}")
    if(NOT path MATCHES "(_test\\.cc|/testing/[^/]*)$")
      file(STRINGS "${path}" terminal_lines REGEX "${terminal_pattern}")
      list(APPEND lines ${terminal_lines})
    endif()
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${ROOT}" "${path}")
      string(APPEND offences "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "POSIX, Linux or terminal headers in the portable libraries:${offences}")
endif()
