# SPDX-License-Identifier: GPL-3.0-or-later
# What the package says about itself, for cmake/install.cmake, packaging/ and docs/man.
set(EDUMAC8_PACKAGING ${CMAKE_CURRENT_LIST_DIR})

# Where the project lives on the web: the package's homepage and copyright source, and the
# AppStream metadata's homepage, screenshots and identifier.
set(EDUMAC8_HOMEPAGE https://edumac8.example)
set(EDUMAC8_APPSTREAM_ID example.edumac8.workbench)
set(CPACK_PACKAGE_CONTACT "Open Teaching Lab <lab@edumac8.example>")

# The package's version and date are those of the newest entry of packaging/changelog.Debian;
# its upstream part, and the newest entry of the project's changelog, must be this version.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
function(edumac8_changelog_field file field out)
  execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${EDUMAC8_PACKAGING}/${file} -S ${field}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} ${value} PARENT_SCOPE)
endfunction()
edumac8_changelog_field(changelog.Debian Version debianVersion)
edumac8_changelog_field(changelog.Debian Timestamp EDUMAC8_RELEASE_EPOCH)
edumac8_changelog_field(changelog Version upstreamVersion)
if(NOT debianVersion MATCHES "^${PROJECT_VERSION}-([0-9]+)$" OR
   NOT upstreamVersion STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog (${upstreamVersion}) and changelog.Debian "
                      "(${debianVersion}) must start with version ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_1})
execute_process(COMMAND date -u -d @${EDUMAC8_RELEASE_EPOCH} +%F
                OUTPUT_VARIABLE EDUMAC8_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)

# The synopsis and description: packaging/description without its comment lines.
file(READ ${EDUMAC8_PACKAGING}/description description)
string(REGEX REPLACE "\n#[^\n]*" "" description "\n${description}")
string(REGEX REPLACE "^\n+|\n+$" "" description "${description}")
string(FIND "${description}" "\n" end)
string(SUBSTRING "${description}" 0 ${end} EDUMAC8_SYNOPSIS)
math(EXPR end "${end} + 1")
string(SUBSTRING "${description}" ${end} -1 EDUMAC8_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${EDUMAC8_PACKAGING}/changelog ${EDUMAC8_PACKAGING}/changelog.Debian
  ${EDUMAC8_PACKAGING}/description)
