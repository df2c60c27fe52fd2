# SPDX-License-Identifier: GPL-3.0-or-later
# Renders one manual page from its scdoc source to roff, and a copy gzipped as Debian ships it.
#   cmake -DSOURCE=x.1.scd -DOUTPUT=x.1 -DSCDOC=scdoc [-DPROGRAM=prog] -DDATE_EPOCH=N -P render.cmake
# With PROGRAM, the line "@USAGE@" of the source becomes the text of `PROGRAM --help` without
# its first line, as a literal block: the page shows the usage the program itself prints.
file(READ ${SOURCE} page)
if(PROGRAM)
  execute_process(COMMAND ${PROGRAM} --help RESULT_VARIABLE rc OUTPUT_VARIABLE usage
                  ERROR_VARIABLE err)
  if(rc)
    message(FATAL_ERROR "${PROGRAM} --help: exit ${rc}: ${err}")
  endif()
  string(FIND "${usage}" "\n" end)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${usage}" ${end} -1 usage)
  string(REGEX REPLACE "^\n+|\n+$" "" usage "${usage}")
  string(REPLACE "\\" "\\\\" usage "${usage}")
  string(REPLACE "\n@USAGE@\n" "\n```\n${usage}\n```\n" page "${page}")
endif()
if(page MATCHES "\n@USAGE@\n")
  message(FATAL_ERROR "${SOURCE} takes the usage text of its program: give PROGRAM")
endif()

set(expanded ${OUTPUT}.scd)
file(WRITE ${expanded} "${page}")
# scdoc dates the page by SOURCE_DATE_EPOCH, so the same sources give the same page.
set(ENV{SOURCE_DATE_EPOCH} ${DATE_EPOCH})
execute_process(COMMAND ${SCDOC} INPUT_FILE ${expanded} OUTPUT_FILE ${OUTPUT}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "scdoc ${SOURCE}: ${err}")
endif()
execute_process(COMMAND gzip -9nc ${OUTPUT} OUTPUT_FILE ${OUTPUT}.gz RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "gzip ${OUTPUT} failed")
endif()
