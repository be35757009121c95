cmake_minimum_required(VERSION 3.25)
# The test ManualPage: the manual page as man formats it gives no warning
# of man or groff (lintian's own check), and it names every exit status and
# every signal that the README's table of exit statuses names, so that the
# two cannot drift apart.
#   cmake -DPAGE=build/doc/powermod.1 -DREADME=README.md [-DMAN=/usr/bin/man] -P cmake/CheckManualPage.cmake
# Without MAN (no man-db on the machine) only the second half is checked.
file(READ ${PAGE} page)
if(MAN)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80
                          ${MAN} --warnings -E UTF-8 -l -Tutf8 -Z ${PAGE}
                  OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR warnings)
    message(FATAL_ERROR "man --warnings on ${PAGE} (status ${result}):\n${warnings}")
  endif()
endif()

file(READ ${README} readme)
string(REGEX MATCH "### Exit statuses\n.*" statuses "${readme}")
string(REGEX REPLACE "\n### .*" "" statuses "${statuses}")
string(REGEX MATCHALL "\n\\| [0-9][0-9 +n]* \\|" rows "${statuses}")
string(REGEX MATCHALL "SIG[A-Z0-9]+" signals "${statuses}")
if(NOT rows OR NOT signals)
  message(FATAL_ERROR "${README}: no table of exit statuses under '### Exit statuses'")
endif()
set(missing "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^\n\\| (.*) \\|$" "\\1" status "${row}")
  string(FIND "${page}" "\n.B ${status}\n" at)
  if(at EQUAL -1)
    list(APPEND missing "status ${status}")
  endif()
endforeach()
list(REMOVE_DUPLICATES signals)
foreach(signal IN LISTS signals)
  string(REGEX MATCH "[^A-Z0-9]${signal}[^A-Z0-9]" found "${page}")
  if(NOT found)
    list(APPEND missing ${signal})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "${PAGE} lacks what the README's exit statuses name: ${missing}")
endif()
