# Readers of the program's picture and mesh files. They need no window or GL context, so
# the data generator, its tests and the fuzz targets use them on their own.
add_library(zarven_files STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ImageFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mesh3ds.cpp
)
target_include_directories(zarven_files PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(zarven_files PUBLIC PkgConfig::SDL2 JPEG::JPEG glm::glm)
