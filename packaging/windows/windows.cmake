# The Windows build's own pieces, included by packaging/CMakeLists.txt: the
# exe's version resource and manifest, and the zip a player downloads
# (cpack -G ZIP, or the windows build preset) with SHA256SUMS beside it.

enable_language(RC)
set(GRIMDELVE_WINDOWS_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(GRIMDELVE_WINDOWS_BUILD ${PROJECT_BINARY_DIR}/packaging/windows)

# Windows numbers a version with four whole numbers: 2.00 is 2.0.0.0.
math(EXPR versionMajor "0${PROJECT_VERSION_MAJOR}")
math(EXPR versionMinor "0${PROJECT_VERSION_MINOR}")
set(GRIMDELVE_FILE_VERSION "${versionMajor}.${versionMinor}.0.0")
set(GRIMDELVE_FILE_VERSION_COMMAS "${versionMajor},${versionMinor},0,0")
set(GRIMDELVE_DESCRIPTION "GRIMDELVE, a text adventure")

set(GRIMDELVE_ICON ${PROJECT_SOURCE_DIR}/icons/grimdelve.ico)
set(GRIMDELVE_MANIFEST ${GRIMDELVE_WINDOWS_BUILD}/grimdelve.manifest)
configure_file(${GRIMDELVE_WINDOWS_SOURCE}/grimdelve.manifest.in ${GRIMDELVE_MANIFEST} @ONLY)
configure_file(${GRIMDELVE_WINDOWS_SOURCE}/grimdelve.rc.in ${GRIMDELVE_WINDOWS_BUILD}/grimdelve.rc
  @ONLY)
target_sources(grimdelve PRIVATE ${GRIMDELVE_WINDOWS_BUILD}/grimdelve.rc)
set_source_files_properties(${GRIMDELVE_WINDOWS_BUILD}/grimdelve.rc PROPERTIES
  OBJECT_DEPENDS "${GRIMDELVE_MANIFEST};${GRIMDELVE_ICON}")

# The zip: grimdelve.exe, a player's README and the LICENSE side by side.
# Notepad before Windows 10 shows a text without CR LF line ends as one
# long line, so both texts get them.
configure_file(${GRIMDELVE_WINDOWS_SOURCE}/README.txt.in ${GRIMDELVE_WINDOWS_BUILD}/README.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${GRIMDELVE_WINDOWS_BUILD}/LICENSE.txt @ONLY
  NEWLINE_STYLE CRLF)
install(TARGETS grimdelve RUNTIME DESTINATION . COMPONENT windows)
install(FILES ${GRIMDELVE_WINDOWS_BUILD}/README.txt ${GRIMDELVE_WINDOWS_BUILD}/LICENSE.txt
  DESTINATION . COMPONENT windows)
set(CPACK_GENERATOR ZIP)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};grimdelve;windows;/")
set(CPACK_POST_BUILD_SCRIPTS ${GRIMDELVE_WINDOWS_SOURCE}/checksums.cmake)
