# The Debian package: one package, `meltro`, built by `cpack -G DEB` from a
# Release build - the library with its soname and its header, the tool, the
# desktop programs, the bundled grid with its licence and the machine-wide
# settings key.
#
# The settings key.  `cmake --install` creates it by running
# brelka-install-settings (the component "settings_key"), which adds what is
# missing to a key that may already be there.  A package instead ships the key
# as a conffile: every file below /etc that a package owns must be one, so
# that dpkg keeps a key the administrator has edited, asks before replacing
# it, and removes it on purge - none of which a key made by a maintainer
# script would get.  The package therefore leaves "settings_key" out and ships
# the key made here at build time.  Its output and log paths are root's
# (HOME=/root): only an account that may write the machine-wide key opens it
# for its settings; every other user reads from it only the 7-parameter sets
# and keeps their own settings in Preferences.dat.

set(MELTRO_DEBIAN_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/meltro")

if(TARGET brelka_install_settings)
  set(key_root "${CMAKE_CURRENT_BINARY_DIR}/debian-xdg")
  set(key_file "${key_root}/Corvell/Brelka 2.0/2.1.ini")
  add_custom_command(
    OUTPUT "${key_file}"
    # The installer keeps values that exist; the key is made afresh.
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${key_root}"
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME HOME=/root
            $<TARGET_FILE:brelka_install_settings> --config-dir "${key_root}"
    DEPENDS brelka_install_settings
    COMMENT "Making the machine-wide settings key for the Debian package")
  add_custom_target(meltro_debian_settings_key ALL DEPENDS "${key_file}")
  install(FILES "${key_file}" DESTINATION "/etc/xdg/Corvell/Brelka 2.0"
          COMPONENT debian EXCLUDE_FROM_ALL)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/conffiles" "/etc/xdg/Corvell/Brelka 2.0/2.1.ini\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_CURRENT_BINARY_DIR}/conffiles")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "datum transformation between AGD66/AGD84 and GDA94")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"datum transformation between AGD66/AGD84 and GDA94
Moves survey coordinates between the Australian Geodetic Datums AGD66 and
AGD84 and GDA94, in either direction, through NTv2 distortion grids, with a
7-parameter transformation where a point lies outside the grid. Points are
geographic or AMG/MGA map-grid coordinates; whole files of formatted text,
CSV, KIF, man and RES points are transformed in one run.
.
The package holds the library libmeltro with its C header, the command-line
tool meltro, the desktop program Brelka, the grid extractor pruvan and the
national AGD66 to GDA94 grid of ICSM.")

# /usr, and the key below /etc through DESTDIR rather than below the prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Everything a plain installation gets, except that the settings key is the
# conffile above rather than one made by brelka-install-settings.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")

# Depends from the libraries the programs link (dpkg-shlibdeps), and a shlibs
# file so that other packages built against libmeltro depend on this one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

include(CPack)
