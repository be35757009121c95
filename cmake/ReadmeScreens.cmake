cmake_minimum_required(VERSION 3.25)
# The README's pictures of the program as text, made by the program itself
# so that they cannot drift from it: each block between the lines
# "<!-- screen: NAME -->" and "<!-- screen end -->" of README.md is a fenced
# block holding a command and what the built program writes for it.
#   transcript  printf '2\n100\n\n\n' | powermod   (code page 437 shown as UTF-8, CR LF as LF)
#   one-line    powermod 2 100
# Trailing blanks are dropped (editors drop them too).
#   cmake -DPOWERMOD=build/powermod -DREADME=README.md -DMODE=write -P cmake/ReadmeScreens.cmake
# MODE=write writes the blocks into README.md (tools/readme-screens);
# MODE=check fails when README.md shows anything else (the test
# ReadmeScreens), the computing time's number aside, which a clock tick may
# change from run to run.

# The text of block NAME, command included, in OUTPUT_VARIABLE.
function(screen_block name out)
  if(name STREQUAL "transcript")
    set(command "printf '2\\n100\\n\\n\\n' | powermod")
    execute_process(COMMAND sh -c "printf '2\\n100\\n\\n\\n' | \"$0\" | iconv -f CP437 -t UTF-8" ${POWERMOD}
                    OUTPUT_VARIABLE text RESULT_VARIABLE result)
  elseif(name STREQUAL "one-line")
    set(command "powermod 2 100")
    execute_process(COMMAND ${POWERMOD} 2 100 OUTPUT_VARIABLE text RESULT_VARIABLE result)
  else()
    message(FATAL_ERROR "README.md: no screen named '${name}'")
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${command}: status ${result}")
  endif()
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REGEX REPLACE " +\n" "\n" text "${text}\n")
  string(REGEX REPLACE "[ \n]+$" "\n" text "${text}")
  set(${out} "```text\n$ ${command}\n${text}```\n" PARENT_SCOPE)
endfunction()

function(without_time text out)
  string(REGEX REPLACE "(tempo effettivo di calcolo:)[^\n]*" "\\1 ..." text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${README} readme)
set(rest "${readme}")
set(made "")
set(differing "")
while(rest MATCHES "<!-- screen: ([a-z-]+) -->\n")
  set(name ${CMAKE_MATCH_1})
  set(opening "<!-- screen: ${name} -->\n")
  string(FIND "${rest}" "${opening}" start)
  string(LENGTH "${opening}" length)
  math(EXPR start "${start} + ${length}")
  string(SUBSTRING "${rest}" 0 ${start} before)
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "<!-- screen end -->" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "README.md: the screen '${name}' has no '<!-- screen end -->'")
  endif()
  string(SUBSTRING "${rest}" 0 ${end} shown)
  string(SUBSTRING "${rest}" ${end} -1 rest)
  screen_block(${name} block)
  without_time("${shown}" shown_untimed)
  without_time("${block}" block_untimed)
  if(NOT shown_untimed STREQUAL block_untimed)
    list(APPEND differing ${name})
  endif()
  string(APPEND made "${before}${block}")
endwhile()
string(APPEND made "${rest}")

if(MODE STREQUAL "write")
  if(NOT made STREQUAL readme)
    file(WRITE ${README} "${made}")
  endif()
elseif(differing)
  list(JOIN differing ", " differing)
  message(FATAL_ERROR "README.md does not show what the program writes now (${differing}): run tools/readme-screens")
endif()
