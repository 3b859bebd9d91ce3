# One static library per source folder, and a build that enforces the layers: a folder's headers
# are reachable only from the targets that link it. Sources include headers by their path from
# the repository root ("engine/Log.h"), but the root itself is never on the include path; each
# layer instead exposes a folder of the build tree holding one link, to its own source folder.
#
#   lifter_layer(NAME lifter_core FOLDER core DEPS lifter_engine lifter_common ...)
#
# Options: SOURCES (instead of every *.cpp of the folder), EXCLUDE (regexes of sources to leave
# out), PRIVATE_DEPS (linked, not exposed), HEADERS_ONLY (an interface library: the folder's
# headers and DEPS, for an executable that compiles the folder's sources itself).
function(lifter_layer)
  cmake_parse_arguments(L "HEADERS_ONLY" "NAME;FOLDER" "DEPS;PRIVATE_DEPS;SOURCES;EXCLUDE" ${ARGN})
  set(src_dir ${CMAKE_SOURCE_DIR}/${L_FOLDER})
  if(L_HEADERS_ONLY)
    set(sources "")
  elseif(L_SOURCES)
    list(TRANSFORM L_SOURCES PREPEND ${src_dir}/)
    set(sources ${L_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src_dir}/*.cpp)
  endif()
  foreach(rx ${L_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${rx}")
  endforeach()

  # build/layers/<name>/<folder> -> the source folder
  set(view ${CMAKE_BINARY_DIR}/layers/${L_NAME})
  get_filename_component(link_parent ${view}/${L_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${view}/${L_FOLDER})
    file(CREATE_LINK ${src_dir} ${view}/${L_FOLDER} SYMBOLIC)
  endif()

  if(sources)
    add_library(${L_NAME} STATIC ${sources})
    target_include_directories(${L_NAME} PUBLIC ${view})
    target_link_libraries(${L_NAME} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  else()
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${view})
    target_link_libraries(${L_NAME} INTERFACE ${L_DEPS})
  endif()
endfunction()
