# Without Debian's source stored on the machine, preparing the patched tree fails at once with one
# line that names scripts/setup, and fetches nothing. Run with -DSCRIPT=scripts/box2d-source
# -DSTORE=<an empty folder>.
file(REMOVE_RECURSE ${STORE})
file(MAKE_DIRECTORY ${STORE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env BRIMFUL_BOX2D_STORE=${STORE} ${SCRIPT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "box2d-source prepared a tree without the stored source (${status}): ${out}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL 1 OR NOT err MATCHES "run scripts/setup")
  message(FATAL_ERROR "expected one line naming scripts/setup, got:\n${err}")
endif()
file(GLOB left ${STORE}/*)
if(left)
  message(FATAL_ERROR "box2d-source wrote into the store: ${left}")
endif()
