# The release this tree is. The version is project()'s; the date is the one
# that CHANGELOG.md gives that version's section ("## [1.1.0] - 2027-01-04"),
# so the build never reads the clock (two builds of one tree are the same)
# and a version without its changelog entry does not configure.
# Sets POWERMOD_RELEASE_DATE.
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_heading
  REGEX "^## \\[${version_pattern}\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
if(NOT release_heading)
  message(FATAL_ERROR "CHANGELOG.md has no section '## [${PROJECT_VERSION}] - YYYY-MM-DD' for the version "
                      "of project(); see doc/releasing.md")
endif()
string(REGEX REPLACE ".* - " "" POWERMOD_RELEASE_DATE "${release_heading}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
