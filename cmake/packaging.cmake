# Everything beyond the program that an installation carries, and the Debian package built by
# CPack (scripts/package.sh): the desktop entry, the AppStream metainfo, the icons drawn at
# build time, the manual page, the guide, the copyright and the changelog.

# The version is the project's only: the manual page and the metainfo get it here, and the
# changelog's newest entry must name it.
configure_file(${PROJECT_SOURCE_DIR}/packaging/breko.1.in ${PROJECT_BINARY_DIR}/breko.1 @ONLY)
# The developer in the form the release's AppStream knows: <developer> since AppStream 1.0
# (Debian 13), which calls <developer_name> deprecated; Debian 12's 0.16 knows only that.
find_program(BREKO_APPSTREAMCLI appstreamcli)
set(breko_appstream_version 1.0)
if(BREKO_APPSTREAMCLI)
  execute_process(COMMAND ${BREKO_APPSTREAMCLI} --version OUTPUT_VARIABLE breko_appstream_out
                  ERROR_QUIET)
  if(breko_appstream_out MATCHES "([0-9]+\\.[0-9]+)")
    set(breko_appstream_version ${CMAKE_MATCH_1})
  endif()
endif()
if(breko_appstream_version VERSION_LESS 1.0)
  set(BREKO_METAINFO_DEVELOPER "  <developer_name>BREKO-udviklerne</developer_name>")
else()
  set(BREKO_METAINFO_DEVELOPER
      "  <developer id=\"org.example.breko\">\n    <name>BREKO-udviklerne</name>\n  </developer>")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/dk.breko.breko.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/dk.breko.breko.metainfo.xml @ONLY)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog breko_changelog_top LIMIT_COUNT 1)
if(NOT breko_changelog_top MATCHES "^breko \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog must start with 'breko (${PROJECT_VERSION}) ...'")
endif()

# The icons, drawn from the title screen's glyphs by tools/icons.cpp.
set(BREKO_ICON_SIZES 16 24 32 48 64 128 256)
set(breko_icon_files)
set(breko_icon_dirs)
foreach(size IN LISTS BREKO_ICON_SIZES)
  list(APPEND breko_icon_files ${PROJECT_BINARY_DIR}/icons/${size}x${size}/breko.png)
  list(APPEND breko_icon_dirs ${PROJECT_BINARY_DIR}/icons/${size}x${size})
endforeach()
add_custom_command(
  OUTPUT ${breko_icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${breko_icon_dirs}
  COMMAND breko_icons ${PROJECT_BINARY_DIR}/icons ${BREKO_ICON_SIZES}
  DEPENDS breko_icons
  COMMENT "Drawing the icons from the title screen's glyphs"
  VERBATIM)

# gzip -n: no name or time in the header (the same bytes on every build); -9: what Debian wants
# for manual pages and changelogs.
function(breko_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND gzip -n -9 -c ${source} > ${target}
    DEPENDS ${source} VERBATIM)
endfunction()
breko_gzip(${PROJECT_BINARY_DIR}/breko.1 ${PROJECT_BINARY_DIR}/breko.1.gz)
breko_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_target(breko_data ALL DEPENDS ${breko_icon_files} ${PROJECT_BINARY_DIR}/breko.1.gz
                                         ${PROJECT_BINARY_DIR}/changelog.gz)

install(FILES packaging/dk.breko.breko.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/dk.breko.breko.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS BREKO_ICON_SIZES)
  install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/breko.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/breko.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES docs/vejledning.md packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Only Debian's checker reads the override, and only for the package (the prefix /usr, which
# the package requires): an installation into /usr/local has no use for it.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME breko)
endif()
install(DIRECTORY docs/billeder DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME breko)
set(CPACK_PACKAGE_VENDOR "BREKO-udviklerne")
set(CPACK_PACKAGE_CONTACT "BREKO-udviklerne <breko@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # breko_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "BREKO-udviklerne <breko@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://breko.example.org/")
# The synopsis is the summary alone: repeating it as the first line of the description is an
# error to Debian's checker. The extended text is wrapped by hand (CPack does not wrap).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lær, hvordan en computer arbejder, med en lille binær maskine")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Et undervisningsprogram til en lille simuleret binær maskine med 256
lagerceller, en akkumulator, en programtæller og tretten ordrer med danske
navne. Eleven skriver et program i den indbyggede editor, assemblerer det ind
i lageret på én gang eller linie for linie og kører det uafbrudt eller én
ordre ad gangen, mens lageret og registrene vises binært, symbolsk eller
decimalt. Alle tekster er på dansk.

Programmet kører i et vindue eller i en terminal (også over SSH). Kommandoerne
»breko asm« og »breko run« assemblerer og kører elevers programmer uden
skærm. Pakken indeholder eksempelprogrammer, en manualside og en vejledning
på dansk.")
# Depends and Recommends come from dpkg-shlibdeps in CPackProjectConfig.cmake.in: not all of
# the libraries are needed by every installation.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/CPackProjectConfig.cmake.in
               ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
include(CPack)
