# The packages of the test suite and of the benchmark, looked for quietly.
# When one is missing, POWERMOD_TESTS or POWERMOD_BENCHMARKS is turned off
# for this configuration with a one-line note, and the program is built
# alone.

# powermod_skip_unless(OPTION WHAT PACKAGE-FOUND...): OPTION off, with a
# note naming the missing packages, unless each NAME=FOUND pair is found.
function(powermod_skip_unless option what)
  set(missing "")
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 found)
    if(NOT found)
      list(APPEND missing ${name})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(STATUS "${what} skipped: ${missing} not found (${option})")
    set(${option} OFF PARENT_SCOPE)
  endif()
endfunction()

if(POWERMOD_TESTS OR POWERMOD_BENCHMARKS)
  # GMP is the exact reference of the tests and of the benchmark only.
  find_package(GMP QUIET)
  set(gmp_found ${GMP_FOUND})
endif()

if(POWERMOD_TESTS AND WIN32)
  # The Windows build's tests need GoogleTest alone: GMP's digits come from
  # the plain stand-in where GMP is missing (src/bignum/testing/plain_digits.h),
  # and libvterm serves only the end-to-end tests of the terminal. No Debian
  # package builds GoogleTest for Windows, so the cross build makes it from
  # the sources of Debian's googletest package, with its own flags.
  find_package(GTest QUIET)
  set(POWERMOD_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for the Windows build")
  if(NOT TARGET GTest::gmock AND EXISTS ${POWERMOD_GOOGLETEST_SOURCE}/CMakeLists.txt)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${POWERMOD_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    set_target_properties(gtest gtest_main gmock gmock_main PROPERTIES COMPILE_OPTIONS "")
  endif()
  set(googletest_found FALSE)
  if(TARGET GTest::gmock AND TARGET GTest::gtest_main)
    set(googletest_found TRUE)
  endif()
  powermod_skip_unless(POWERMOD_TESTS "Tests" "GoogleTest=${googletest_found}")
  if(POWERMOD_TESTS)
    include(GoogleTest)
  endif()
elseif(POWERMOD_TESTS)
  find_package(GTest QUIET)
  find_package(PkgConfig QUIET)
  set(VTERM_FOUND FALSE)
  if(PkgConfig_FOUND)
    pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
  endif()
  set(gmock_found FALSE)
  if(TARGET GTest::gmock)
    set(gmock_found TRUE)
  endif()
  powermod_skip_unless(POWERMOD_TESTS "Tests"
    "GTest=${GTest_FOUND}" "GMock=${gmock_found}" "libvterm=${VTERM_FOUND}" "GMP=${gmp_found}")
  if(POWERMOD_TESTS)
    include(GoogleTest)
  endif()
endif()

if(POWERMOD_BENCHMARKS)
  find_package(benchmark QUIET)
  powermod_skip_unless(POWERMOD_BENCHMARKS "Benchmark" "benchmark=${benchmark_FOUND}" "GMP=${gmp_found}")
endif()
