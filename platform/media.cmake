# Media command interpreter (music and sounds) on SDL2_mixer. The command parser and the
# MIDI length reader need no sound device; the interpreter opens one itself.
add_library(zarven_media STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MediaCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCommandInterpreter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiLength.cpp
)
target_include_directories(zarven_media PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zarven_media PUBLIC PkgConfig::SDL2 PkgConfig::SDL2_MIXER)
