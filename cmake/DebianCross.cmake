# The toolchain file of a cross build with Debian's cross compilers, for a
# processor of cmake/cross-architectures.txt:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/DebianCross.cmake -DPOWERMOD_CROSS_ARCH=aarch64 ...
# (tools/test-cross does so). The test programs run under the processor's
# qemu-user, which CTest and the end-to-end harness put in front of every
# program of the build.
if(NOT POWERMOD_CROSS_ARCH)
  message(FATAL_ERROR "a cross build names its processor: -DPOWERMOD_CROSS_ARCH=NAME, a name of cmake/cross-architectures.txt")
endif()
# The compiler checks' own projects read this file again and need the name.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES POWERMOD_CROSS_ARCH)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/cross-architectures.txt cross_line REGEX "^${POWERMOD_CROSS_ARCH}[ \t]")
if(NOT cross_line)
  message(FATAL_ERROR "${POWERMOD_CROSS_ARCH} is not a processor of cmake/cross-architectures.txt")
endif()
string(REGEX REPLACE "[ \t]+" ";" cross_fields "${cross_line}")
list(GET cross_fields 2 cross_triple)
list(GET cross_fields 3 CMAKE_SYSTEM_PROCESSOR)
list(GET cross_fields 4 CMAKE_CROSSCOMPILING_EMULATOR)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triple}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${cross_triple})
# The libraries of the target come from Debian's multiarch directories.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${cross_triple}/pkgconfig:/usr/share/pkgconfig)
