# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model,
# which GoogleTest needs). Test executables run through the Wine loader.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The locale goes to Wine alone: it sets Wine's language and regional formats, while a
# host shell handed a locale that Debian has not generated would warn about it.
set(CMAKE_CROSSCOMPILING_EMULATOR env LC_ALL=en_US.UTF-8 /usr/lib/wine/wine64)
