# cmake -DROOT=<source dir> -P CheckPortableIncludes.cmake
#
# Fails when a file of the portable libraries (console, bignum, dialogue,
# display) includes a POSIX, Linux, Windows or emscripten header, or when
# their code (tests aside) includes a header of a platform (terminal,
# windows, browser): only src/terminal may meet POSIX, only src/windows
# Windows, and only src/browser the page. The platforms do not include one
# another, the browser meets no system header, and Windows no POSIX one.
# Run by CTest as PortableIncludes.
set(portable_dirs console bignum dialogue display)
set(posix_headers
  "unistd\\.h" "termios\\.h" "termio\\.h" "signal\\.h" "csignal" "poll\\.h" "fcntl\\.h"
  "ucontext\\.h" "pthread\\.h" "dlfcn\\.h" "setjmp\\.h" "csetjmp" "pty\\.h" "utmp\\.h"
  "sched\\.h" "semaphore\\.h" "spawn\\.h" "dirent\\.h" "pwd\\.h" "grp\\.h" "libgen\\.h"
  "glob\\.h" "execinfo\\.h" "link\\.h" "elf\\.h" "strings\\.h" "syslog\\.h" "wait\\.h"
  "sys/[^>]*" "linux/[^>]*" "asm/[^>]*" "bits/[^>]*" "netinet/[^>]*" "arpa/[^>]*")
set(windows_headers "windows\\.h" "winbase\\.h" "wincon\\.h" "io\\.h" "conio\\.h" "process\\.h")
set(emscripten_headers "emscripten[^>]*")
list(JOIN posix_headers "|" alternatives)
list(JOIN windows_headers "|" windows_alternatives)
set(posix_pattern "#[ \t]*include[ \t]*<(${alternatives})>")
set(windows_pattern "#[ \t]*include[ \t]*<(${windows_alternatives})>")
set(pattern "#[ \t]*include[ \t]*<(${alternatives}|${windows_alternatives}|${emscripten_headers})>")
set(terminal_pattern "#[ \t]*include[ \t]*\"(terminal|windows|browser)/")

# The C library's record of the processor's features, from which the
# arithmetic chooses its kernels: a header of the C library about the
# processor, not about the operating system.
set(processor_header_pattern "#[ \t]*include[ \t]*<sys/platform/x86\\.h>")

# Appends to `offences` every line of `path` that matches `line_pattern`.
function(note_offences path line_pattern)
  file(STRINGS "${path}" lines REGEX "${line_pattern}")
  foreach(line IN LISTS lines)
    if(line MATCHES "${processor_header_pattern}")
      continue()
    endif()
    file(RELATIVE_PATH name "${ROOT}" "${path}")
    string(APPEND offences "\n  ${name}: ${line}")
  endforeach()
  set(offences "${offences}" PARENT_SCOPE)
endfunction()

set(offences "")
foreach(dir IN LISTS portable_dirs)
  file(GLOB_RECURSE files "${ROOT}/src/${dir}/*.h" "${ROOT}/src/${dir}/*.cc")
  foreach(path IN LISTS files)
    note_offences("${path}" "${pattern}")
    if(NOT path MATCHES "(_test\\.cc|/testing/[^/]*)$")
      note_offences("${path}" "${terminal_pattern}")
    endif()
  endforeach()
endforeach()

# Each platform on its own: the browser meets no system header, Windows no
# POSIX one and the terminal no Windows one, and none includes another.
set(platform_rules "browser|${posix_pattern}|${windows_pattern}|#[ \t]*include[ \t]*\"(terminal|windows)/"
                   "terminal|${windows_pattern}|#[ \t]*include[ \t]*\"(browser|windows)/"
                   "windows|${posix_pattern}|#[ \t]*include[ \t]*\"(browser|terminal)/")
foreach(rule IN LISTS platform_rules)
  string(REPLACE "|" ";" rule_parts "${rule}")
  list(GET rule_parts 0 dir)
  list(SUBLIST rule_parts 1 -1 rule_patterns)
  list(JOIN rule_patterns "|" rule_pattern)
  file(GLOB_RECURSE files "${ROOT}/src/${dir}/*.h" "${ROOT}/src/${dir}/*.cc")
  foreach(path IN LISTS files)
    note_offences("${path}" "${rule_pattern}")
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "POSIX, Linux, Windows, emscripten or platform headers where they do not belong:${offences}")
endif()
