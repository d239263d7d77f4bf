# Runs GAME with FLAGS (a list) under the dynamic loader's file trace; fails unless it exits 0
# and never loaded the library LIBRARY (a start that needs none must not pay for its loading).
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${GAME} ${FLAGS}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the game exited with ${code}:\n${out}${err}")
endif()
if(NOT "${err}" MATCHES "file=")
  message(FATAL_ERROR "no loader trace: LD_DEBUG=files printed nothing")
endif()
if("${err}" MATCHES "file=${LIBRARY}")
  string(REGEX MATCH "[^\n]*file=${LIBRARY}[^\n]*" line "${err}")
  message(FATAL_ERROR "${LIBRARY} was loaded: ${line}")
endif()
