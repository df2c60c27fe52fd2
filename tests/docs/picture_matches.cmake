# The committed picture is what dot makes of its source: -DDOT, -DSOURCE, -DPICTURE, -DOUT.
execute_process(COMMAND ${DOT} -Tsvg ${SOURCE} -o ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dot could not render ${SOURCE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${PICTURE} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${PICTURE} is out of date: dot -Tsvg ${SOURCE} -o ${PICTURE}")
endif()
