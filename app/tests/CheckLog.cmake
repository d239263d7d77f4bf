# Runs GAME with FLAGS (a list); fails unless it exits 0 and its log matches EXPECT.
execute_process(COMMAND ${GAME} ${FLAGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the game exited with ${code}:\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "no line matching \"${EXPECT}\" in the game's log:\n${out}${err}")
endif()
