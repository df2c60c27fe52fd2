# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and checks it as Debian would: lintian without an error or a
# warning, the desktop entries, the AppStream metadata and the MIME types valid. Then installs
# it with dpkg into an empty root (no root rights needed), uses the installed tree, purges the
# package and expects nothing left behind.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DSOURCE_DIR=... -P debian_package.cmake
# run(command...) fails on a non-zero exit; check(command...) also on any output.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(output "${out}${err}")
  # lintian's remark about being run as root is no finding.
  string(REPLACE "running with root privileges is not recommended!\n" "" output "${output}")
  string(STRIP "${output}" output)
  if(rc OR (quiet AND output))
    message(FATAL_ERROR "${ARGV0}: exit ${rc}\n${output}")
  endif()
endfunction()
function(check)
  set(quiet ON)
  run(${ARGN})
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run(cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR})
file(GLOB deb ${WORK_DIR}/*.deb)
list(LENGTH deb count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages: ${deb}")
endif()

# lintian as Debian 12 ships it; overrides, each with its reason, are in the package.
check(lintian --fail-on error,warning ${deb})

# Install into an empty root as the user running the test. Maintainer scripts run outside the
# root with DPKG_ROOT set (the postinst leaves the running system's udev alone then); the
# package's dependencies are the build machine's, not the empty root's.
set(root ${WORK_DIR}/root)
set(admin ${root}/var/lib/dpkg)
file(MAKE_DIRECTORY ${admin}/info ${admin}/updates ${admin}/triggers)
file(TOUCH ${admin}/status)
set(ENV{PATH} "$ENV{PATH}:/usr/sbin:/sbin")
set(dpkg dpkg --force-not-root --force-script-chrootless --force-depends --log=/dev/null
         --instdir=${root} --admindir=${admin})
run(${dpkg} --install ${deb})

file(GLOB desktop ${root}/usr/share/applications/*.desktop)
check(desktop-file-validate ${desktop})
# The component id's top-level domain is the reserved placeholder ".example" until the project
# has a domain of its own, which the validator reports as possibly not reverse-DNS. The
# screenshots' and homepage's addresses are not fetched (--no-net): the host does not exist yet.
file(GLOB metainfo ${root}/usr/share/metainfo/*.xml)
run(appstreamcli validate --strict --no-net --override=cid-maybe-not-rdns=pedantic
    ${metainfo})
# The MIME database built from the package's file alone knows the workbench's types.
file(COPY ${root}/usr/share/mime/packages DESTINATION ${WORK_DIR}/mime)
check(${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${WORK_DIR} update-mime-database ${WORK_DIR}/mime)
file(READ ${WORK_DIR}/mime/globs2 globs)
foreach(glob "text/x-asm:\\*\\.asm" "application/x-edumac8-ins:\\*\\.ins"
             "text/x-edumac8-ums:\\*\\.ums" "text/x-edumac8-md8:\\*\\.md8")
  if(NOT globs MATCHES "${glob}\n")
    message(FATAL_ERROR "the MIME database lacks ${glob}:\n${globs}")
  endif()
endforeach()

run(${CMAKE_COMMAND} -DBUILD_DIR=${BUILD_DIR} -DPREFIX=${root}/usr -DINSTALLED=ON
    -P ${SOURCE_DIR}/tests/install/installed_tree.cmake)

run(${dpkg} --purge edumac8)
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
list(FILTER left EXCLUDE REGEX "^var(/lib(/dpkg(/.*)?)?)?$")
if(left)
  list(JOIN left "\n" left)
  message(FATAL_ERROR "left behind after the purge:\n${left}")
endif()
message(STATUS "${deb}: lintian, desktop entries, AppStream, MIME, install and purge passed")
