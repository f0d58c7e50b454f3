# Installation and the Debian package.
#
#   cmake --install BUILD [--prefix DIR]   the program, its manual pages (English, Czech), its desktop entry
#   cd BUILD && cpack                      kyvadlo_VERSION_ARCH.deb in BUILD
#   tools/check-package                    builds that package, installs it, runs it once

include(GNUInstallDirs)

install(TARGETS kyvadlo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The commands' module, where the program looks for it (dialogue/CommandsLoader.cpp).
install(TARGETS kyvadlo_commands LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/kyvadlo)

# Manual pages are installed compressed, as Debian keeps them; -n leaves the
# name and the time out, so the same page always gives the same bytes. The
# Czech page goes where man -L cs finds it.
find_program(KYVADLO_GZIP gzip)
set(kyvadlo_man_pages "kyvadlo.1|man1" "kyvadlo.cs.1|cs/man1")
set(kyvadlo_man_pages_gz)
foreach(entry IN LISTS kyvadlo_man_pages)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 source)
    list(GET entry 1 section)
    set(page ${PROJECT_SOURCE_DIR}/docs/${source})
    if(KYVADLO_GZIP)
        set(folder ${CMAKE_BINARY_DIR}/man/${section})
        add_custom_command(
            OUTPUT ${folder}/kyvadlo.1.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            COMMAND ${CMAKE_COMMAND} -E copy ${page} ${folder}/kyvadlo.1
            COMMAND ${KYVADLO_GZIP} -9 -n -f ${folder}/kyvadlo.1
            DEPENDS ${page}
            COMMENT "Compressing the manual page ${source}"
            VERBATIM)
        list(APPEND kyvadlo_man_pages_gz ${folder}/kyvadlo.1.gz)
        install(FILES ${folder}/kyvadlo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${section})
    else()
        install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/${section} RENAME kyvadlo.1)
    endif()
endforeach()
if(kyvadlo_man_pages_gz)
    add_custom_target(kyvadlo_man_page ALL DEPENDS ${kyvadlo_man_pages_gz})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/kyvadlo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The copyright file of the Debian package, in Debian's machine-readable
# form, made from LICENSE: its copyright line and its licence text, each line
# indented by one space and an empty line written " .".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE kyvadlo_license_lines)
set(kyvadlo_copyright "")
set(kyvadlo_license_text "")
foreach(line IN LISTS kyvadlo_license_lines)
    if(kyvadlo_copyright STREQUAL "")
        if(line MATCHES "^Copyright \\(c\\) (.+)$")
            set(kyvadlo_copyright "${CMAKE_MATCH_1}")
        endif()
    elseif(line STREQUAL "")
        if(NOT kyvadlo_license_text STREQUAL "")
            string(APPEND kyvadlo_license_text " .\n")
        endif()
    else()
        string(APPEND kyvadlo_license_text " ${line}\n")
    endif()
endforeach()
if(kyvadlo_copyright STREQUAL "" OR kyvadlo_license_text STREQUAL "")
    message(FATAL_ERROR "LICENSE has no line 'Copyright (c) ...' followed by the licence text")
endif()
string(REGEX REPLACE "\n$" "" kyvadlo_license_text "${kyvadlo_license_text}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kyvadlo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "kyvadlo maintainers <kyvadlo@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ballistic pendulum, taught at a text terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "kyvadlo leads through one dialogue in Czech about the ballistic pendulum: the
derivation of its formulas on four pages, the pendulum's parameters typed in
or kept in a file, the largest deflection from the bullet speed and the bullet
speed from the deflection, each without and with air drag, and a graph of the
balance equation that the deflection with drag solves.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries the program links against, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL 2 is loaded only when the graph is shown; without it the graph ends the
# run with the graphics error, everything else works. Cairo and the font
# are loaded only for a report picture (PNG in the report look, PDF); without
# them that picture fails with its message.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0, libcairo2, fonts-dejavu-core")
include(CPack)
