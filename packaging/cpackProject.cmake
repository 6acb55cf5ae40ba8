# Read by cpack for each generator it runs.

# A package of section games is held to keep its program in /usr/games, and
# only a build configured for it installs there.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_GRIMDELVE_BINDIR STREQUAL "games")
  message(FATAL_ERROR
    "A Debian package keeps the game in /usr/games, and this build installs it in "
    "${CPACK_GRIMDELVE_BINDIR}/. Make the package with: cmake --workflow --preset deb")
endif()
