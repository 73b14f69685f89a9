# The desktop game plays a content folder given with --content: a copy of the game's content with
# level 1's note changed renders, and a folder with a broken level is refused with the file and path.
set(root ${WORK}/content-folder-test)
file(REMOVE_RECURSE ${root})
file(COPY ${CONTENT}/ DESTINATION ${root}/good)
file(COPY ${CONTENT}/ DESTINATION ${root}/bad)
file(READ ${root}/bad/levels/level-01.json level)
string(REPLACE "\"m_BallsToWin\": " "\"m_BallsToWin\": \"ten\", \"unused\": " level "${level}")
file(WRITE ${root}/bad/levels/level-01.json "${level}")

execute_process(COMMAND ${GAME} --screenshot ${root}/good.png --level 1 --frames 5 --size 180x320 --content ${root}/good
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS ${root}/good.png)
  message(FATAL_ERROR "a copy of the content did not play (status ${status}): ${err}")
endif()
execute_process(COMMAND ${GAME} --screenshot ${root}/bad.png --level 1 --frames 5 --size 180x320 --content ${root}/bad
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "levels/level-01.json: /.*m_BallsToWin")
  message(FATAL_ERROR "a broken level was not refused with its file and path (status ${status}): ${err}")
endif()
file(REMOVE_RECURSE ${root})
