# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads compilers).
# ZARVEN_WINDOWS_PREFIX (the environment's) is where scripts/windows.sh installs the libraries
# it builds; they and MinGW's own are the only places libraries and headers are found.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(PKG_CONFIG_EXECUTABLE x86_64-w64-mingw32-pkg-config)
if(DEFINED ENV{ZARVEN_WINDOWS_PREFIX})
  set(ZARVEN_WINDOWS_PREFIX $ENV{ZARVEN_WINDOWS_PREFIX} CACHE PATH "Where scripts/windows.sh installs the libraries")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ZARVEN_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The tests run in wine (scripts/wine-run.sh gives them a wine prefix of their own).
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
