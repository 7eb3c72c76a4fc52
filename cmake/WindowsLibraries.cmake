# The libraries of the Windows build: static, from the prefix scripts/windows.sh fills
# (ZARVEN_WINDOWS_PREFIX), and MinGW-w64's own. They get the same target names as the Linux
# build's, so each folder's CMake file links the same names on both systems. Nothing links a
# DLL of these libraries: the program ships as one executable.
set(prefix ${ZARVEN_WINDOWS_PREFIX})
if(NOT prefix OR NOT EXISTS ${prefix}/lib/libSDL2.a)
  message(FATAL_ERROR "ZARVEN_WINDOWS_PREFIX does not hold the Windows libraries: build them with scripts/windows.sh")
endif()

# A static library of the prefix with the Windows libraries it needs.
function(zarven_windows_library target archive)
  cmake_parse_arguments(L "" "" "INCLUDES;SYSTEM;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${prefix}/lib/${archive};${L_SYSTEM}"
    INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}")
endfunction()

# SDL's own main is not used: the program's main is the entry, in the console or the windows
# subsystem alike.
zarven_windows_library(PkgConfig::SDL2 libSDL2.a INCLUDES ${prefix}/include/SDL2 DEFINES SDL_MAIN_HANDLED
  SYSTEM user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32 dinput8)
zarven_windows_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a INCLUDES ${prefix}/include/SDL2
  SYSTEM PkgConfig::SDL2 winmm)
zarven_windows_library(PkgConfig::EPOXY libepoxy.a INCLUDES ${prefix}/include SYSTEM opengl32 gdi32)
# FLTK 1.3 tells Windows by WIN32.
zarven_windows_library(fltk_lib libfltk.a INCLUDES ${prefix}/include DEFINES WIN32
  SYSTEM ole32 uuid comctl32 ws2_32 gdi32 comdlg32)
zarven_windows_library(JPEG::JPEG libjpeg.a INCLUDES ${prefix}/include)
zarven_windows_library(PNG::PNG libpng16.a INCLUDES ${prefix}/include SYSTEM /usr/x86_64-w64-mingw32/lib/libz.a)
# glm is headers only: scripts/windows.sh links Debian's into the prefix.
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include/glm-headers)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# MinGW's own libraries are linked statically too (the C++ library, the POSIX threads): the
# program needs no DLL but Windows' own.
add_link_options(-static)
# GCC 12's false alarm on std::string's inlined copies at -O3 (its bug 105651), which the
# Linux build's -O2 does not meet.
add_compile_options(-Wno-restrict)
