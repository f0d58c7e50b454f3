# Installation and the Debian package.
#
#   cmake --install BUILD [--prefix DIR]   the program, its manual page, its desktop entry
#   cd BUILD && cpack                      kyvadlo_VERSION_ARCH.deb in BUILD
#   tools/check-package                    builds that package, installs it, runs it once

include(GNUInstallDirs)

install(TARGETS kyvadlo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages are installed compressed, as Debian keeps them; -n leaves the
# name and the time out, so the same page always gives the same bytes.
find_program(KYVADLO_GZIP gzip)
set(kyvadlo_man_page ${PROJECT_SOURCE_DIR}/docs/kyvadlo.1)
if(KYVADLO_GZIP)
    set(kyvadlo_man_page_gz ${CMAKE_BINARY_DIR}/man/kyvadlo.1.gz)
    add_custom_command(
        OUTPUT ${kyvadlo_man_page_gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${CMAKE_COMMAND} -E copy ${kyvadlo_man_page} ${CMAKE_BINARY_DIR}/man/kyvadlo.1
        COMMAND ${KYVADLO_GZIP} -9 -n -f ${CMAKE_BINARY_DIR}/man/kyvadlo.1
        DEPENDS ${kyvadlo_man_page}
        COMMENT "Compressing the manual page"
        VERBATIM)
    add_custom_target(kyvadlo_man_page ALL DEPENDS ${kyvadlo_man_page_gz})
    install(FILES ${kyvadlo_man_page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    install(FILES ${kyvadlo_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/kyvadlo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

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
# run with the graphics error, everything else works.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
include(CPack)
