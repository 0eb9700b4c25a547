# What an install puts where (GNUInstallDirs, so that a prefix and DESTDIR
# place it all), and the Debian package made from it by cpack -G DEB.

set(vorlek_assets ${PROJECT_SOURCE_DIR}/assets)

# Who signs the package and its change log. Debian's format wants
# "Name <address>" in both, and the project has no address to give: the
# default's is under .invalid, a name that never reaches anyone (RFC 2606),
# so that a packager who publishes the package puts their own.
set(VORLEK_PACKAGE_MAINTAINER "Vorlek developers <none@no-address.invalid>" CACHE STRING
    "The package's Maintainer and the change log's signature: \"Name <address>\"")

# The change log goes compressed, as Debian's tools expect; gzip -n keeps the
# bytes the same at every build.
find_program(VORLEK_GZIP gzip REQUIRED)
configure_file(${vorlek_assets}/debian/changelog ${CMAKE_BINARY_DIR}/share/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/share/changelog.gz
    COMMAND ${VORLEK_GZIP} -9nc ${CMAKE_BINARY_DIR}/share/changelog > ${CMAKE_BINARY_DIR}/share/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/share/changelog
    VERBATIM)
add_custom_target(vorlek_compressed_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/share/changelog.gz)

install(TARGETS vorlek-script RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${vorlek_assets}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/share/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET vorlek)
    install(TARGETS vorlek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The game finds them from its own place: ui/platform/program_files.cpp.
    # Every cue's wave, as the build folder's sound/ has them.
    list(TRANSFORM VORLEK_WAVES PREPEND ${vorlek_assets}/sound/ OUTPUT_VARIABLE vorlek_wave_files)
    install(FILES ${vorlek_wave_files} DESTINATION ${VORLEK_INSTALL_DATADIR}/sound)
    install(FILES ${vorlek_assets}/desktop/${VORLEK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # The window's languages, as the build compiles them beside the programs.
    set(vorlek_qm_files)
    foreach(language ${VORLEK_LANGUAGES})
        list(APPEND vorlek_qm_files ${CMAKE_BINARY_DIR}/translations/vorlek_${language}.qm)
    endforeach()
    install(FILES ${vorlek_qm_files} DESTINATION ${VORLEK_INSTALL_DATADIR}/translations)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${vorlek_assets}/icons/${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${VORLEK_APP_ID}.png)
    endforeach()
endif()

# The manual pages and the menu entry name installed folders, so they are
# written when the install knows its prefix: cmake/InstalledPaths.cmake.
if(TARGET vorlek)
    set(vorlek_with_ui ON)
else()
    set(vorlek_with_ui OFF)
endif()
install(CODE "
    set(vorlek_source [[${PROJECT_SOURCE_DIR}]])
    set(vorlek_build [[${CMAKE_BINARY_DIR}]])
    set(vorlek_gzip [[${VORLEK_GZIP}]])
    set(vorlek_bindir [[${CMAKE_INSTALL_BINDIR}]])
    set(vorlek_datadir [[${VORLEK_INSTALL_DATADIR}]])
    set(vorlek_mandir [[${CMAKE_INSTALL_MANDIR}]])
    set(vorlek_appsdir [[${CMAKE_INSTALL_DATADIR}/applications]])
    set(vorlek_app_id [[${VORLEK_APP_ID}]])
    set(vorlek_with_ui ${vorlek_with_ui})
    include([[${PROJECT_SOURCE_DIR}/cmake/InstalledPaths.cmake]])
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlek)
set(CPACK_PACKAGE_VENDOR "The Vorlek developers")
set(CPACK_PACKAGE_CONTACT "${VORLEK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-block puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "\
Pieces of four blocks fall into a well eight cells wide. Move and turn them,
drop them fast, and fill whole rows to remove them for points. With all
levels on, the game speeds up as the score grows. The ten best scores are
kept with the players' names, and sound cues mark each step, each landing
and each removed row.

The package also holds vorlek-script, which plays a game from a script of
window events without a window and prints what the window would show.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when the first cue sounds, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.12)")
# libpulse is loaded at run time, where the session has a sound server; without
# it the cues go through SDL's drivers. Qt's Wayland platform is a plugin that
# Qt loads on a Wayland desktop; without it the game runs through XWayland.
# Qt's own translations give its dialog buttons in the player's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, libpulse0, qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
