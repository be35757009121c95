# The Debian package, made by CPack's Debian generator from the install
# rules (tools/test-package does it):
#   cpack -G DEB --config BUILD/CPackConfig.cmake
# Configure the build as a distribution does (tools/test-distribution):
# CMAKE_INSTALL_PREFIX=/usr, POWERMOD_STATIC_PIE=OFF, so that
# dpkg-shlibdeps finds the libraries the program needs and writes them as
# its dependencies. cmake/DebianDocuments.cmake strips the program and lays
# the documents out as Debian expects them before the package is made.
set(POWERMOD_PACKAGE_CONTACT "the powermod authors <powermod@example.org>"
    CACHE STRING "The Maintainer of the Debian package: whoever builds it for distribution")
set(CPACK_PACKAGE_NAME powermod)
set(CPACK_PACKAGE_VENDOR "the powermod authors")
set(CPACK_PACKAGE_CONTACT "${POWERMOD_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact powers of whole numbers, every digit shown")
set(CPACK_PACKAGE_DESCRIPTION "powermod computes x^q exactly for a whole number x and a whole-number
exponent q and shows every decimal digit of the result, up to 14000 of
them, on a PC-style text screen of 25 rows by 80 coloured columns drawn in
the terminal. Its dialogue is in Italian.

Under scripts it reads its answers from redirected input and writes a
plain transcript, and its one-line form, powermod X Q, writes only the
digits of x^q.")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A package of the program's own release: 1.1.0-1.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianDocuments.cmake)
# What the pre-build script needs: where the program, the documents and
# the manual page are, the strip of this toolchain, the release's date.
set(CPACK_POWERMOD_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_POWERMOD_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_POWERMOD_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_POWERMOD_STRIP ${CMAKE_STRIP})
set(CPACK_POWERMOD_RELEASE_DATE ${POWERMOD_RELEASE_DATE})
include(CPack)
