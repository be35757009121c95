# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (the
# POSIX thread model, whose C++ library has std::thread and std::mutex),
# tested under wine. CTest and the tests start every Windows program of the
# build through tools/wine-emulator, which gives wine a prefix of its own
# in the build tree; no binfmt handler is registered.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../tools/wine-emulator)
# Every program of the build, the tests' too, carries its C++ and thread
# libraries: it runs with no DLL beyond the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
