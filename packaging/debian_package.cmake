# The Debian package: one package, `meltro`, built by `cpack -G DEB` from a
# Release build - the library with its soname and its header, the tool, the
# desktop programs, the bundled grid with its licence and the machine-wide
# settings key.
#
# The settings key.  `cmake --install` creates it by running
# brelka-install-settings (the component "settings_key"); the package runs
# the same program from its postinst instead and leaves that component out.
# The key cannot be a conffile: dpkg reads a line of the conffiles list as
# flags and a path separated by blanks, and the key's path has a blank in
# "Brelka 2.0".  Made by the postinst, the key also gains on an upgrade the
# values a new version adds without losing the administrator's; the postrm
# removes it on purge, as dpkg would a conffile's.

set(MELTRO_DEBIAN_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/meltro")

# The libraries' cache is rebuilt through the ldconfig trigger rather than by
# the maintainer scripts.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst"
    "${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm"
    "${CMAKE_CURRENT_SOURCE_DIR}/debian/triggers")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian's record of the package: its licences and its history.
set(changelog "${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz")
add_custom_command(
  OUTPUT "${changelog}"
  COMMAND gzip -9 -n -c "${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog" > "${changelog}"
  DEPENDS debian/changelog)
add_custom_target(meltro_debian_changelog ALL DEPENDS "${changelog}")
install(FILES debian/copyright "${changelog}" DESTINATION "${MELTRO_DEBIAN_DOC_DIR}"
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME meltro)
set(CPACK_PACKAGE_VENDOR "Corvell")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Meltro maintainers <meltro@corvell.com.au>")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "datum transformation between AGD66/AGD84, GDA94 and GDA2020")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Moves survey coordinates between the Australian Geodetic Datums AGD66 and
AGD84 and GDA94, in either direction, through NTv2 distortion grids, with a
7-parameter transformation where a point lies outside the grid, and on to
GDA2020 by the published GDA94 to GDA2020 similarity. Points are
geographic or AMG/MGA map-grid coordinates; whole files of formatted text,
CSV, KIF, man and RES points are transformed in one run.
.
The package holds the library libmeltro with its C header, the command-line
tool meltro, the desktop program Brelka, the grid extractor pruvan and the
national AGD66 to GDA94 grid of ICSM.")

# /usr, and the key below /etc through DESTDIR rather than below the prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Everything a plain installation gets, except the settings key, which the
# postinst makes, and with Debian's copyright and changelog.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")

# Depends from the libraries the programs link (dpkg-shlibdeps), and a shlibs
# file so that other packages built against libmeltro depend on this one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

include(CPack)
