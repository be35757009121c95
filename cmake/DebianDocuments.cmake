# Run by CPack between the install into its staging directory and the
# making of the package (CPACK_PRE_BUILD_SCRIPTS of cmake/Package.cmake):
# the program stripped as dh_strip strips it, and the documents as Debian's
# policy has them in a package. The licence goes into the machine-readable
# copyright file; CHANGELOG.md is the upstream changelog, changelog.gz; the
# package's own changelog.Debian.gz says which release it packages (with a
# lintian override for its having no bug to close); the README, the
# changelogs and the manual page are compressed with gzip -9n (no name or
# time inside), as the policy wants of documents above 4 kB.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(stage ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(docs ${stage}/${CPACK_POWERMOD_DOCDIR})

execute_process(COMMAND ${CPACK_POWERMOD_STRIP} --remove-section=.comment --remove-section=.note
                        ${stage}/${CPACK_POWERMOD_BINDIR}/powermod COMMAND_ERROR_IS_FATAL ANY)

# The licence: its copyright line, and its text from "Permission" on, each
# line indented by one blank and an empty line written " .", as the format
# wants. Debian's name for this MIT licence is Expat.
file(READ ${docs}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${licence}")
set(holders "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission" permission)
string(SUBSTRING "${licence}" ${permission} -1 licence_text)
string(STRIP "${licence_text}" licence_text)
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text "${licence_text}")
file(WRITE ${docs}/copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: powermod

Files: *
Copyright: ${holders}
License: Expat
 ${licence_text}
")
file(REMOVE ${docs}/LICENSE)
file(RENAME ${docs}/CHANGELOG.md ${docs}/changelog)

execute_process(COMMAND date -u -R -d "${CPACK_POWERMOD_RELEASE_DATE} 12:00" OUTPUT_VARIABLE release_time
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${docs}/changelog.Debian "\
${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium

  * The package of release ${CPACK_PACKAGE_VERSION}, made with CPack; the
    release's changes are in changelog.gz.

 -- ${CPACK_PACKAGE_CONTACT}  ${release_time}
")

# The package is made by the program's own build, not uploaded to Debian:
# there is no bug asking for it for its first entry to close.
file(WRITE ${stage}/share/lintian/overrides/${CPACK_PACKAGE_NAME} "\
# Built with CPack by the program's own build, not uploaded to Debian: no bug asks for it.
${CPACK_PACKAGE_NAME}: initial-upload-closes-no-bugs
")

foreach(file ${docs}/README.md ${docs}/changelog ${docs}/changelog.Debian ${stage}/${CPACK_POWERMOD_MANDIR}/man1/powermod.1)
  execute_process(COMMAND gzip -9n ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
