# Cross build for armhf Linux with Debian's arm-linux-gnueabihf compilers; the
# test programs run under qemu-user (qemu-arm), which CTest and the
# end-to-end harness put in front of every program of this build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
# The libraries of the target come from Debian's multiarch directories.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
# GCC notes at each std::span argument that its passing changed in GCC 7.1;
# the whole program is built by one compiler, so the note says nothing here.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
