# The desktop game as an installed program and a Debian package:
#   cmake --install build/release --prefix /usr/local     (or DESTDIR=... for a staging root)
#   cpack --config build/release/CPackConfig.cmake        (lifter_<version>_<arch>.deb)
# The layout is the XDG one: bin/lifter, share/lifter/content, share/applications/lifter.desktop,
# share/icons/hicolor/<size>/apps/lifter.png. The binary finds its content from its own path
# (app/main.cpp), so an unpacked package runs from wherever it was unpacked.
include(GNUInstallDirs)

target_compile_definitions(lifter PRIVATE
  LIFTER_VERSION="${PROJECT_VERSION}"
  # A binary in this folder is the build tree's: it reads the source tree's content.
  LIFTER_BUILD_DIR="${CMAKE_BINARY_DIR}")

install(TARGETS lifter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lifter/content)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lifter.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 192 512)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/lifter-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME lifter.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/lifter.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lifter)
set(CPACK_PACKAGE_VENDOR "Lifter")
set(CPACK_PACKAGE_CONTACT "Lifter developers <lifter@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle weight-lifting game")
set(CPACK_PACKAGE_DESCRIPTION
  "Tap to lift, grow your character, sell muscle for heavier dumbbells and win duels.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binary links (GLFW, OpenAL, SQLite, GLES/EGL, the C++ runtime) as
# dpkg-shlibdeps names them; what it only starts or loads at run time is recommended (libcurl:
# loaded for the remote configuration and analytics uploads, which the game plays without).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0, xdg-utils, libcurl4")
# Comeback reminders: systemd user timers that run notify-send.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "systemd, libnotify-bin")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

# The package built, unpacked into a scratch root and started from there (scripts/package-check.sh).
if(LIFTER_TESTS AND LIFTER_DESKTOP)
  find_program(LIFTER_DPKG_DEB dpkg-deb)
  find_program(LIFTER_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(LIFTER_DPKG_DEB AND LIFTER_DPKG_SHLIBDEPS)
    add_test(NAME package_check
             COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/package-check.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
    set_tests_properties(package_check PROPERTIES TIMEOUT 300 LABELS "package")
  else()
    message(STATUS "dpkg-deb or dpkg-shlibdeps not found: the package check (package_check) is not registered")
  endif()
endif()
