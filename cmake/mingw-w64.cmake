# Cross-compiles for 64-bit Windows with Debian's mingw-w64, in its POSIX
# thread model (the one whose libstdc++ has std::thread). The program is
# linked statically, so it runs without the MinGW runtime's DLLs beside it.
# Usage: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(POOLED_LIST_MINGW x86_64-w64-mingw32)
find_program(POOLED_LIST_MINGW_CXX ${POOLED_LIST_MINGW}-g++-posix)
find_program(POOLED_LIST_MINGW_CC ${POOLED_LIST_MINGW}-gcc-posix)
if(NOT POOLED_LIST_MINGW_CXX OR NOT POOLED_LIST_MINGW_CC)
  message(FATAL_ERROR "The Windows build needs mingw-w64's compilers: install the Debian package "
                      "g++-mingw-w64-x86-64-posix.")
endif()
set(CMAKE_CXX_COMPILER ${POOLED_LIST_MINGW_CXX})
set(CMAKE_C_COMPILER ${POOLED_LIST_MINGW_CC})
set(CMAKE_RC_COMPILER ${POOLED_LIST_MINGW}-windres)

# Headers and libraries come from the target's own tree; tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${POOLED_LIST_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
