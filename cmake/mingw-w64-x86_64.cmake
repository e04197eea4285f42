# Cross-builds Rivlo for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix) and
# runs the built programs, tests included, under Wine (wine64).
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake -DRIVLO_BUILD_GUI=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_rivlo_mingw x86_64-w64-mingw32)
# The POSIX thread model: std::thread and std::mutex work as on Linux.
set(CMAKE_C_COMPILER ${_rivlo_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_rivlo_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_rivlo_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_rivlo_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file per program: the C and C++ runtimes and winpthread linked in, so a program needs
# nothing but the DLLs every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Built programs (tests, and the programs tests start) run under Wine, in a prefix of the
# build folder's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
