# Release facts and the Debian package (`cpack -G DEB`, see scripts/package.sh).
#
# packaging/debian/changelog is the release history: its top entry gives the package revision,
# the release date (for the metainfo and the manual page) and the maintainer.
set(DUSTORIA_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DUSTORIA_CHANGELOG})
file(STRINGS ${DUSTORIA_CHANGELOG} changelog_head LIMIT_COUNT 1)
file(STRINGS ${DUSTORIA_CHANGELOG} changelog_trailers REGEX "^ -- ")
list(GET changelog_trailers 0 changelog_trailer)
if(NOT changelog_head MATCHES "^dustoria \\(([^)-]+)-([^)]+)\\)")
    message(FATAL_ERROR "${DUSTORIA_CHANGELOG}: the first line names no version")
endif()
set(DUSTORIA_CHANGELOG_VERSION ${CMAKE_MATCH_1})
set(DUSTORIA_PACKAGE_REVISION ${CMAKE_MATCH_2})
if(NOT changelog_trailer MATCHES "^ -- (.+>)  [A-Za-z]+, ([0-9]+) ([A-Za-z]+) ([0-9]+) ")
    message(FATAL_ERROR "${DUSTORIA_CHANGELOG}: the first entry has no maintainer and date")
endif()
set(DUSTORIA_MAINTAINER ${CMAKE_MATCH_1})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_3} month)
math(EXPR month "${month} + 1")
if(month LESS 10)
    set(month 0${month})
endif()
set(day ${CMAKE_MATCH_2})
if(day LESS 10)
    set(day 0${day})
endif()
set(DUSTORIA_RELEASE_DATE ${CMAKE_MATCH_4}-${month}-${day})
if(NOT DUSTORIA_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
    # The package test fails on this too; a warning here lets the rest build meanwhile.
    message(WARNING "The changelog's top entry is ${DUSTORIA_CHANGELOG_VERSION}, the project is "
                    "${PROJECT_VERSION}: add a changelog entry for the new version.")
endif()

include(GNUInstallDirs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dustoria)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${DUSTORIA_CHANGELOG}
            ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
    DEPENDS ${DUSTORIA_CHANGELOG}
    VERBATIM)
add_custom_target(dustoria_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dustoria)

# The QML modules the window imports, and the modules those import in turn. dpkg-shlibdeps
# sees only linked libraries, so these are named by hand; tests/packaging/check-package.sh
# compares them with the import lines of src/ui.
set(DUSTORIA_QML_PACKAGES
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-layouts
    qml6-module-qtquick-shapes qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qt5compat-graphicaleffects)
# The symbols are glyphs of the Material Icons font.
set(DUSTORIA_RUNTIME_PACKAGES ${DUSTORIA_QML_PACKAGES} fonts-material-design-icons-iconfont)
list(JOIN DUSTORIA_RUNTIME_PACKAGES ", " runtime_depends)

set(CPACK_PACKAGE_NAME dustoria)
set(CPACK_PACKAGE_VENDOR "Dustoria developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find reclaimable space under your home folder")
set(CPACK_PACKAGE_DESCRIPTION
    "Dustoria finds reclaimable space under your home folder: application and\n"
    "package-manager caches, build products, logs, the Trash, old downloads and\n"
    "developer caches. It shows what it found per category, largest first, and\n"
    "moves what you select to the desktop's Trash behind a safety guard that\n"
    "refuses system locations, work folders, version-control data, secrets and\n"
    "dependency folders. It runs scheduled cleanups, drives the cleanup commands\n"
    "of docker and Homebrew, and has a command line for scripts.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${DUSTORIA_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DUSTORIA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${runtime_depends})
# A native Wayland window instead of XWayland; xdg-open for the folders and pages it opens.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
