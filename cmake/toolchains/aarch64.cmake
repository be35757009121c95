# Cross build for aarch64 Linux with Debian's aarch64-linux-gnu compilers,
# tested under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(POWERMOD_CROSS_TRIPLE aarch64-linux-gnu)
set(POWERMOD_CROSS_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/../DebianCross.cmake)
