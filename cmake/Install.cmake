# What an install puts where (GNUInstallDirs, so that a prefix and DESTDIR
# place it all), and the Debian package made from it by cpack -G DEB.

set(vorlek_assets ${PROJECT_SOURCE_DIR}/assets)

# Manual pages and the change log go compressed, as the desktops' viewers and
# Debian's tools expect; gzip -n keeps the bytes the same at every build.
find_program(VORLEK_GZIP gzip REQUIRED)
set(vorlek_compressed)
foreach(source docs/vorlek.6 docs/vorlek-script.6 assets/debian/changelog)
    get_filename_component(name ${source} NAME)
    set(output ${CMAKE_BINARY_DIR}/share/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share
        COMMAND ${VORLEK_GZIP} -9nc ${PROJECT_SOURCE_DIR}/${source} > ${output}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        VERBATIM)
    list(APPEND vorlek_compressed ${output})
endforeach()
add_custom_target(vorlek_compressed_docs ALL DEPENDS ${vorlek_compressed})

install(TARGETS vorlek-script RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/share/vorlek-script.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${vorlek_assets}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/share/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET vorlek)
    install(TARGETS vorlek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_BINARY_DIR}/share/vorlek.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    # The game finds them from its own place: ui/program_files.cpp.
    install(FILES ${vorlek_assets}/sound/Down.wav ${vorlek_assets}/sound/Stop.wav ${vorlek_assets}/sound/One.wav
            DESTINATION ${VORLEK_INSTALL_DATADIR}/sound)
    install(FILES ${vorlek_assets}/desktop/${VORLEK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${vorlek_assets}/desktop/${VORLEK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${vorlek_assets}/icons/${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${VORLEK_APP_ID}.png)
    endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlek)
set(CPACK_PACKAGE_VENDOR "Vorlek team")
set(CPACK_PACKAGE_CONTACT "Vorlek team <team@vorlek.org>")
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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when the first cue sounds, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.12)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
