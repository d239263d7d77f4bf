# Runs the game's autoplay on a fresh data folder DATA: GAME with FLAGS; fails unless it exits 0
# with the summary of LEVELS levels. The per-level lines stay in the test's output.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${GAME} ${FLAGS} --data-dir ${DATA} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "the autoplay exited with ${code}:\n${err}")
endif()
if(NOT out MATCHES "autoplay: ${LEVELS} levels")
  message(FATAL_ERROR "no summary of ${LEVELS} levels:\n${out}${err}")
endif()
