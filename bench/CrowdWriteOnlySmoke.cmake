# Runs the crowd benchmark with --write-only and checks that it only writes the worlds: one line per
# count, `crowd balls=N frame_us=X digest=D world=FILE`, naming the very world a full run hands to the Debian
# step (the two files are the same), which the reference program loads and steps. A folder of content
# that does not exist is refused rather than ignored.
set(dir ${WORK}/crowd-write-only)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir}/only ${dir}/full)

execute_process(COMMAND ${BENCH} --balls 60,90 --frames 5 --warmup 10 --write-only --keep ${dir}/only
                OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the crowd benchmark failed with --write-only (${status}):\n${out}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected two lines, got ${count}:\n${out}")
endif()
foreach(balls 60 90)
  list(POP_FRONT lines line)
  set(world ${dir}/only/crowd-${balls}.world)
  if(NOT line MATCHES "^crowd balls=${balls} frame_us=([0-9]+\\.[0-9]) digest=[0-9a-f]+ world=(.+)$")
    message(FATAL_ERROR "not a write-only crowd line for ${balls} balls: '${line}'")
  endif()
  if(NOT CMAKE_MATCH_1 GREATER 0 OR NOT CMAKE_MATCH_2 STREQUAL world)
    message(FATAL_ERROR "a non-positive frame time or another file than ${world}: '${line}'")
  endif()
  if(NOT EXISTS ${world})
    message(FATAL_ERROR "the line names ${world}, which was not written")
  endif()
  execute_process(COMMAND ${REFERENCE} --load ${world} --frames 3 OUTPUT_VARIABLE stepped RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT stepped MATCHES "^step_us=[0-9]+\\.[0-9]")
    message(FATAL_ERROR "the reference program cannot step ${world} (${status}): ${stepped}")
  endif()
endforeach()

execute_process(COMMAND ${BENCH} --balls 60 --frames 5 --warmup 10 --keep ${dir}/full OUTPUT_VARIABLE out
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "debian_us=")
  message(FATAL_ERROR "the crowd benchmark failed (${status}):\n${out}")
endif()
file(SHA256 ${dir}/only/crowd-60.world written)
file(SHA256 ${dir}/full/crowd-60.world stepped)
if(NOT written STREQUAL stepped)
  message(FATAL_ERROR "--write-only wrote another world than the one the Debian step is timed on")
endif()

execute_process(COMMAND ${BENCH} --balls 60 --frames 5 --warmup 10 --write-only --keep ${dir}/only
                        --content ${dir}/no-such-content
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "a missing content folder was not refused (${status}):\n${out}${err}")
endif()
file(REMOVE_RECURSE ${dir})
