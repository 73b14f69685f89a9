# Runs the crowd benchmark at two small counts and checks its lines: one per count, in order, each
# `crowd balls=N frame_us=X debian_us=Y speedup=Z step_us=X debian_step_us=Y step_speedup=Z` with
# positive numbers and the ratios to two decimals. The benchmark itself fails when the crowd on
# Debian's Box2D is not the game's bit for bit.
execute_process(COMMAND ${BENCH} --balls 60,150 --frames 5 --warmup 10 OUTPUT_VARIABLE out
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the crowd benchmark failed (${status}):\n${out}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected two lines, got ${count}:\n${out}")
endif()
set(number "([0-9]+(\\.[0-9])?)")
foreach(balls 60 150)
  list(POP_FRONT lines line)
  # In two halves: CMake's expressions hold at most nine groups.
  set(ratio "([0-9]+\\.[0-9][0-9])")
  if(NOT line MATCHES "^crowd balls=${balls} frame_us=${number} debian_us=${number} speedup=${ratio} ")
    message(FATAL_ERROR "not a crowd line for ${balls} balls: '${line}'")
  endif()
  if(NOT CMAKE_MATCH_1 GREATER 0 OR NOT CMAKE_MATCH_3 GREATER 0 OR NOT CMAKE_MATCH_5 GREATER 0)
    message(FATAL_ERROR "a figure is not positive: '${line}'")
  endif()
  if(NOT line MATCHES " step_us=${number} debian_step_us=${number} step_speedup=${ratio}$")
    message(FATAL_ERROR "no bare steps in the crowd line for ${balls} balls: '${line}'")
  endif()
  if(NOT CMAKE_MATCH_1 GREATER 0 OR NOT CMAKE_MATCH_3 GREATER 0 OR NOT CMAKE_MATCH_5 GREATER 0)
    message(FATAL_ERROR "a figure is not positive: '${line}'")
  endif()
endforeach()
