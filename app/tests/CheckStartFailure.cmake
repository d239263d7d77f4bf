# Runs the game from a copy of its build tree (the program linked in, the package and the table
# files copied) in which BREAK (a path below the copy) is damaged, or deleted when DELETE is set,
# and expects exit code 1 with EXPECT on stderr. FLAGS is the game's command line.
set(tree ${WORK}/tree)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${tree}/bin ${tree}/packages)
file(CREATE_LINK ${GAME} ${tree}/bin/lamplight COPY_ON_ERROR)
file(COPY ${BUILD}/packages/DefaultPackage DESTINATION ${tree}/packages)
file(COPY ${BUILD}/tables DESTINATION ${tree})
if(DELETE)
  file(REMOVE ${tree}/${BREAK})
else()
  file(WRITE ${tree}/${BREAK} "damaged on the way: not what the game wrote here")
endif()
execute_process(COMMAND ${tree}/bin/lamplight ${FLAGS} --data-dir ${WORK}/data
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${WORK})
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, 1 expected:\n${out}${err}")
endif()
if(NOT "${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "no \"${EXPECT}\" on stderr:\n${err}")
endif()
