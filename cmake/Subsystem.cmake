# powermod_subsystem(NAME [DEPENDS lib...] [TEST_DEPENDS lib...])
#
# Builds the library NAME from every *.cc in the calling directory that is
# not a unit test, and, when tests are on, the executable NAME_tests from the
# *_test.cc files beside them, registered with CTest under the label NAME
# (tools/mutate runs one platform's tests by it). Test helpers under
# testing/ are headers, or libraries of their own that the caller defines.
#
# A library links only the libraries below it: the console knows no
# operating system, the terminal is the POSIX platform under the console,
# windows the Windows platform, the browser the web page's platform under
# it, and the program (display, dialogue) stands on the console and the
# arithmetic. DEPENDS outside this
# table stops the configuration.
set(powermod_may_link_console "")
set(powermod_may_link_terminal console)
set(powermod_may_link_browser console)
set(powermod_may_link_windows console)
set(powermod_may_link_bignum "")
set(powermod_may_link_display console bignum)
set(powermod_may_link_dialogue console bignum display)

function(powermod_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;TEST_DEPENDS" ${ARGN})
  foreach(dependency IN LISTS ARG_DEPENDS)
    if(NOT dependency IN_LIST powermod_may_link_${name})
      message(FATAL_ERROR "${name} may not link ${dependency} (it may link: ${powermod_may_link_${name}})")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
  if(tests)
    list(REMOVE_ITEM sources ${tests})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  if(POWERMOD_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPENDS} GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
  endif()
endfunction()
