# "make package": a Debian package of the installed layout. Its runtime
# libraries become dependencies through dpkg-shlibdeps; the engine is the
# package's own private library.
# The package holds no maintainer scripts and no configuration files of its
# own, so "dpkg -r" removes it whole: nothing is left in dpkg's "rc" state
# (see TROTTERS_INSTALL_LIBDIR for why CPack adds no ldconfig scripts).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trotters)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "party sports game for children with cartoon pigs")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TROTTERS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description; CPack puts the summary above it.
set(CPACK_PACKAGE_DESCRIPTION
    "Cartoon pigs compete in sprint, hurdles, long jump, javelin, hammer throw,
rope skipping and weightlifting, driven by tapping keys or gamepad buttons
in rhythm. Practice one sport, play all seven in a row, or take turns with
up to eight players; a kids mode makes the events easier.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${PROJECT_BINARY_DIR}/bin)
# The end screen opens its documents with the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
