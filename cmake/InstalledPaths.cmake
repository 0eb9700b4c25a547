# Run by "cmake --install" and by cpack, not at configure time: the menu entry
# and the manual pages name the folders the install puts things in, and only
# the install knows its prefix (--prefix, or /usr for the package, whatever
# the build was configured with). DESTDIR is added by file(INSTALL).
#
# Set by cmake/Install.cmake before it includes this file:
#   vorlek_source    the source folder
#   vorlek_build     the build folder
#   vorlek_gzip      gzip
#   vorlek_bindir vorlek_datadir vorlek_mandir vorlek_appsdir
#                    the install folders, relative to the prefix or absolute
#   vorlek_app_id    the desktop entry's name
#   vorlek_with_ui   whether the game itself is installed

get_filename_component(vorlek_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
foreach(name bindir datadir mandir appsdir)
    if(IS_ABSOLUTE "${vorlek_${name}}")
        set(vorlek_full_${name} "${vorlek_${name}}")
    else()
        set(vorlek_full_${name} "${vorlek_prefix}/${vorlek_${name}}")
    endif()
endforeach()

# The manual pages' folders, written for roff: a backslash is \e, a hyphen
# \- (so that a copied path keeps its hyphens), a double quote \(dq and a
# space one that neither stretches nor breaks the line, and \% keeps the
# path from being hyphenated: it reads as one word, and copies as one.
foreach(name BINDIR SOUNDDIR TRANSLATIONSDIR)
    if(name STREQUAL "BINDIR")
        set(path "${vorlek_full_bindir}")
    elseif(name STREQUAL "SOUNDDIR")
        set(path "${vorlek_full_datadir}/sound")
    else()
        set(path "${vorlek_full_datadir}/translations")
    endif()
    string(REPLACE "\\" "\\e" path "${path}")
    string(REPLACE "-" "\\-" path "${path}")
    string(REPLACE "\"" "\\(dq" path "${path}")
    string(REPLACE " " "\\ " path "${path}")
    set(VORLEK_INSTALLED_${name} "\\%${path}")
endforeach()

# The cues' waves as their one list names them (assets/sound/waves.txt), for
# the manual's .IR line: the first with its folder, each after it roman ", ".
file(STRINGS "${vorlek_source}/assets/sound/waves.txt" vorlek_wave_lines REGEX "^[a-z]+ ")
set(VORLEK_INSTALLED_WAVES "")
foreach(line IN LISTS vorlek_wave_lines)
    string(REGEX REPLACE "^[a-z]+ +" "" wave "${line}")
    string(REPLACE "-" "\\-" wave "${wave}")
    if(VORLEK_INSTALLED_WAVES STREQUAL "")
        set(VORLEK_INSTALLED_WAVES "\"${VORLEK_INSTALLED_SOUNDDIR}/${wave}\"")
    else()
        string(APPEND VORLEK_INSTALLED_WAVES " \", \" ${wave}")
    endif()
endforeach()

# The menu entry starts the program by its full path, so that it needs no
# PATH that holds the prefix's programs. A path with a space or another of
# the entry's reserved characters is quoted the way the desktop entry
# format says, and a % is doubled.
set(VORLEK_DESKTOP_EXEC "${vorlek_full_bindir}/vorlek")
string(REPLACE "%" "%%" VORLEK_DESKTOP_EXEC "${VORLEK_DESKTOP_EXEC}")
if(VORLEK_DESKTOP_EXEC MATCHES "[ \t\n\"'\\><~|&;$*?#()`]")
    # Inside the quotes \, ", ` and $ take a backslash, and the entry's own
    # string escapes double every backslash.
    string(REPLACE "\\" "\\\\\\\\" VORLEK_DESKTOP_EXEC "${VORLEK_DESKTOP_EXEC}")
    foreach(character "\"" "`" "$")
        string(REPLACE "${character}" "\\\\${character}" VORLEK_DESKTOP_EXEC "${VORLEK_DESKTOP_EXEC}")
    endforeach()
    set(VORLEK_DESKTOP_EXEC "\"${VORLEK_DESKTOP_EXEC}\"")
endif()

# A scratch folder of its own, removed afterwards: an install run with sudo
# leaves nothing in the build folder that its owner could not replace.
string(RANDOM LENGTH 12 vorlek_token)
set(vorlek_work "${vorlek_build}/installed-paths-${vorlek_token}")
file(MAKE_DIRECTORY "${vorlek_work}")

set(vorlek_manuals vorlek-script.6)
if(vorlek_with_ui)
    list(APPEND vorlek_manuals vorlek.6)
endif()
set(vorlek_compressed)
foreach(manual ${vorlek_manuals})
    configure_file("${vorlek_source}/docs/${manual}" "${vorlek_work}/${manual}" @ONLY)
    # Compressed, as the viewers and Debian's tools expect; -n keeps the
    # bytes the same at every install.
    execute_process(COMMAND "${vorlek_gzip}" -9nc "${vorlek_work}/${manual}"
                    OUTPUT_FILE "${vorlek_work}/${manual}.gz" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip ${manual}: ${status}")
    endif()
    list(APPEND vorlek_compressed "${vorlek_work}/${manual}.gz")
endforeach()
set(vorlek_readable PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL DESTINATION "${vorlek_full_mandir}/man6" TYPE FILE ${vorlek_readable} FILES ${vorlek_compressed})

if(vorlek_with_ui)
    configure_file("${vorlek_source}/assets/desktop/${vorlek_app_id}.desktop.in"
                   "${vorlek_work}/${vorlek_app_id}.desktop" @ONLY)
    file(INSTALL DESTINATION "${vorlek_full_appsdir}" TYPE FILE ${vorlek_readable}
         FILES "${vorlek_work}/${vorlek_app_id}.desktop")
endif()

file(REMOVE_RECURSE "${vorlek_work}")
