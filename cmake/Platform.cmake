# Stops the configuration, with one message, for a compiler or system that
# lacks what the code needs: C++20, IEEE-754 binary64 doubles whose
# operations round to a double (FLT_EVAL_METHOD 0: every limb, count and
# estimate is one, and the kernels' exactness counts on each rounding), and
# the system's console: on POSIX the terminal, poll and signal calls, on
# Windows the console's modes, input events, code pages and control
# handler. Nothing else is assumed of the processor: the
# 64-bit-significand arithmetic of the size estimate is done in software.
include(CheckCXXSourceCompiles)
if(WIN32)
  set(powermod_system "the Windows console API")
  set(powermod_system_headers "#include <windows.h>")
  set(powermod_system_calls [[
  DWORD mode = ENABLE_VIRTUAL_TERMINAL_PROCESSING | ENABLE_WINDOW_INPUT;
  INPUT_RECORD event{};
  DWORD read = 0;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  return GetConsoleMode(input, &mode) + ReadConsoleInputW(input, &event, 1, &read) +
         SetConsoleOutputCP(GetConsoleOutputCP()) + SetConsoleCtrlHandler(nullptr, TRUE);]])
else()
  set(powermod_system "POSIX termios, poll and sigaction")
  set(powermod_system_headers [[
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>]])
  set(powermod_system_calls [[
  termios modes{};
  pollfd watched{STDIN_FILENO, POLLIN, 0};
  struct sigaction action {};
  return tcgetattr(STDIN_FILENO, &modes) + poll(&watched, 1, 0) + sigaction(SIGINT, nullptr, &action);]])
endif()
set(CMAKE_REQUIRED_FLAGS "-std=c++20")
check_cxx_source_compiles("
#include <cfloat>
#include <limits>
${powermod_system_headers}
static_assert(__cplusplus >= 202002L, \"C++20\");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              \"IEEE-754 binary64 double\");
static_assert(FLT_EVAL_METHOD == 0, \"double operations rounded to double\");
int main() {
${powermod_system_calls}
}
" POWERMOD_PLATFORM_SUPPORTED)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT POWERMOD_PLATFORM_SUPPORTED)
  message(FATAL_ERROR "powermod needs a C++20 compiler, ${powermod_system}, and "
                      "IEEE-754 binary64 doubles rounded as doubles; this compiler, targeting ${CMAKE_SYSTEM_NAME} "
                      "on ${CMAKE_SYSTEM_PROCESSOR}, lacks one of them (see CMakeFiles/CMakeError.log).")
endif()
