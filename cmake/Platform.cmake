# Stops the configuration, with one message, for a target that is not
# x86-64 Linux with glibc and the x87 80-bit long double.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <cfloat>
#include <climits>
#if !defined(__linux__) || !defined(__x86_64__) || !defined(__GLIBC__) || LDBL_MANT_DIG != 64
#error not the platform
#endif
int main() {}
]] POWERMOD_PLATFORM_SUPPORTED)
if(NOT POWERMOD_PLATFORM_SUPPORTED)
  message(FATAL_ERROR "powermod builds only for x86-64 Linux with glibc (__executable_start, "
                      "the x87 80-bit long double); this compiler targets "
                      "${CMAKE_SYSTEM_NAME} on ${CMAKE_SYSTEM_PROCESSOR}.")
endif()
