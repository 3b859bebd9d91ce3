cmake_minimum_required(VERSION 3.25)
# Writes the page's service worker (sw.js) for the files of this build: run after every link of
# the web game, with WEB_DIR (the page's folder), TEMPLATE (app/web/sw.js) and EXCLUDE (names
# that are not part of the offline set, ;-separated).
file(GLOB names RELATIVE ${WEB_DIR} ${WEB_DIR}/*)
list(SORT names)
set(entries "")
set(all "")
foreach(name IN LISTS names)
  if(IS_DIRECTORY ${WEB_DIR}/${name} OR name STREQUAL "sw.js" OR name IN_LIST EXCLUDE)
    continue()
  endif()
  file(SHA256 ${WEB_DIR}/${name} sha)
  list(APPEND entries "[\"${name}\", \"${sha}\"]")
  string(APPEND all "${name} ${sha}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 LIFTER_SW_VERSION)
list(JOIN entries ",\n  " joined)
set(LIFTER_SW_FILES "[\n  ${joined}\n]")
# Rewritten only when it changes, so a build with nothing new keeps the installed worker.
configure_file(${TEMPLATE} ${WEB_DIR}/sw.js @ONLY)
