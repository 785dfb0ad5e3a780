# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads
# flavour), against the static libraries that scripts/windows-deps builds.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DSELVAR_WINDOWS_PREFIX=$(scripts/windows-deps --print-prefix)
# Tests run under Wine through CTest.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SELVAR_HOST x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${SELVAR_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SELVAR_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${SELVAR_HOST}-windres)

# Passed on to try_compile projects, which read the toolchain file again.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SELVAR_WINDOWS_PREFIX)
if(NOT SELVAR_WINDOWS_PREFIX AND DEFINED ENV{SELVAR_WINDOWS_PREFIX})
  set(SELVAR_WINDOWS_PREFIX $ENV{SELVAR_WINDOWS_PREFIX})
endif()
if(NOT SELVAR_WINDOWS_PREFIX)
  message(FATAL_ERROR "Set SELVAR_WINDOWS_PREFIX to the folder printed by scripts/windows-deps --print-prefix")
endif()

set(CMAKE_FIND_ROOT_PATH ${SELVAR_WINDOWS_PREFIX} /usr/${SELVAR_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives only: the programs must run without any DLL beside them.
set(ZLIB_USE_STATIC_LIBS ON)

# pkg-config looks in the prefix alone, and gives the static link lines.
set(ENV{PKG_CONFIG_LIBDIR} ${SELVAR_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# FOX's headers choose their Windows side on WIN32, which strict -std=c++17
# does not define; UNICODE matches the FOX build (wide file and window calls).
set(CMAKE_C_FLAGS_INIT "-DWIN32 -D_WIN32_WINNT=0x0601 -DUNICODE -D_UNICODE")
set(CMAKE_CXX_FLAGS_INIT "-DWIN32 -D_WIN32_WINNT=0x0601 -DUNICODE -D_UNICODE")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(SELVAR_WINE NAMES wine wine64 PATHS /usr/lib/wine)
if(SELVAR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SELVAR_WINE})
endif()
