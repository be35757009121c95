# Cross build for armhf Linux with Debian's arm-linux-gnueabihf compilers,
# tested under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(POWERMOD_CROSS_TRIPLE arm-linux-gnueabihf)
set(POWERMOD_CROSS_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/../DebianCross.cmake)
# GCC notes at each std::span argument that its passing changed in GCC 7.1;
# the whole program is built by one compiler, so the note says nothing here.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
