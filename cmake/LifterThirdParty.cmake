# The header-only libraries the game uses, as imported targets:
#   glm::glm, nlohmann_json::nlohmann_json (their own CMake config files on Debian), Stb::Stb.
# Under Emscripten the host's config files would point at /usr/include, which also holds the
# host's libc headers; there each library's own folder is linked into a folder of the build
# tree and only that folder is put on the include path.

find_path(LIFTER_STB_DIR stb_truetype.h PATH_SUFFIXES stb PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT LIFTER_STB_DIR)
  message(FATAL_ERROR "stb headers not found (Debian package libstb-dev)")
endif()

if(NOT EMSCRIPTEN)
  find_package(glm CONFIG REQUIRED)
  find_package(nlohmann_json 3 CONFIG REQUIRED)
  add_library(Stb::Stb INTERFACE IMPORTED)
  target_include_directories(Stb::Stb SYSTEM INTERFACE ${LIFTER_STB_DIR})
  if(NOT TARGET glm::glm AND TARGET glm)
    add_library(glm::glm ALIAS glm)
  endif()
  return()
endif()

set(LIFTER_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${LIFTER_HOST_HEADERS})
foreach(lib glm nlohmann)
  find_path(LIFTER_${lib}_ROOT ${lib} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT LIFTER_${lib}_ROOT)
    message(FATAL_ERROR "${lib} headers not found in /usr/include")
  endif()
  if(NOT EXISTS ${LIFTER_HOST_HEADERS}/${lib})
    file(CREATE_LINK ${LIFTER_${lib}_ROOT}/${lib} ${LIFTER_HOST_HEADERS}/${lib} SYMBOLIC)
  endif()
endforeach()
if(NOT EXISTS ${LIFTER_HOST_HEADERS}/stb)
  file(CREATE_LINK ${LIFTER_STB_DIR} ${LIFTER_HOST_HEADERS}/stb SYMBOLIC)
endif()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${LIFTER_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LIFTER_HOST_HEADERS})
add_library(Stb::Stb INTERFACE IMPORTED)
target_include_directories(Stb::Stb SYSTEM INTERFACE ${LIFTER_HOST_HEADERS}/stb)
