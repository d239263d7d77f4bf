# Runs GAME with FLAGS (a list; with EMPTY_LAST an empty argument follows them); fails unless it
# exits with CODE and its output matches EXPECT.
if(EMPTY_LAST)
  execute_process(COMMAND ${GAME} ${FLAGS} "" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${GAME} ${FLAGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT code STREQUAL "${CODE}")
  message(FATAL_ERROR "the game exited with ${code}, not ${CODE}:\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "no line matching \"${EXPECT}\" in the game's output:\n${out}${err}")
endif()
