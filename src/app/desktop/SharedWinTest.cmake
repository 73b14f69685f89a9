# brimful --code: a damaged code is refused with why (exit status 2) before any window opens; under a
# virtual display, a shared win plays back to its win, whose own share code is the code it was
# opened with (the play was the same). The second part is skipped where xvfb-run is missing.
execute_process(COMMAND ${GAME} --code bf-AAAAAAAA RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT status EQUAL 2 OR NOT err MATCHES "--code: this share code cannot be played: ")
  message(FATAL_ERROR "a damaged code was not refused (status ${status}): ${err}")
endif()

execute_process(COMMAND ${SIM} share --level 2 --script ${CONTENT}/solutions/level-02.json
                RESULT_VARIABLE status OUTPUT_VARIABLE code OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "brimful-sim share made no code (status ${status})")
endif()
find_program(XVFB_RUN xvfb-run)
find_program(TIMEOUT timeout)
if(NOT XVFB_RUN OR NOT TIMEOUT)
  message("xvfb-run or timeout missing: the playback is not tried")
  return()
endif()
# The game runs until it is closed: the timeout closes it once the win has long been played.
execute_process(COMMAND ${TIMEOUT} 30 ${XVFB_RUN} -a ${GAME} --code "https://example.org/index.html#code=${code}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT out MATCHES "playing the shared win of level 2")
  message(FATAL_ERROR "the shared win did not start: ${out}${err}")
endif()
string(FIND "${out}" "this win's share code: ${code}" at)
if(at LESS 0)
  message(FATAL_ERROR "the played-back win's share code is not the code it was opened with (${code}): ${out}${err}")
endif()
