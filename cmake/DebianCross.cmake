# The part of a cross build that every CPU of cmake/toolchains/ shares: a
# toolchain file sets CMAKE_SYSTEM_PROCESSOR, the GNU triple of Debian's
# cross compilers and the qemu-user program, then includes this. The test
# programs run under that emulator, which CTest and the end-to-end harness
# put in front of every program of the build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${POWERMOD_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${POWERMOD_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${POWERMOD_CROSS_TRIPLE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${POWERMOD_CROSS_EMULATOR})
# The libraries of the target come from Debian's multiarch directories.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${POWERMOD_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
