# The bird's best score from the time both games kept "/Highscore.sav" in the data folder itself:
# a play saves its record, the record is moved to that place and the game's own file removed, as
# an older install leaves them; the next visit must still show that best score.
#   cmake -DZUMBALO=... -DSCRIPTS=<this folder> -DPLAY=<bird_play.txt> -DDATA=<folder> -P run.cmake
function(run_app script)
  execute_process(
    COMMAND ${ZUMBALO} --headless --size 540x960 --seed 1 --data-dir ${DATA} --script ${script}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (exit ${rc})")
  endif()
endfunction()

file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
run_app(${PLAY})
if(NOT EXISTS ${DATA}/Bird/Highscore.sav)
  message(FATAL_ERROR "the play saved no best score")
endif()
file(RENAME ${DATA}/Bird/Highscore.sav ${DATA}/Highscore.sav)
run_app(${SCRIPTS}/visit.txt)
if(NOT EXISTS ${DATA}/Highscore.sav)
  message(FATAL_ERROR "the record at the old place was moved or removed")
endif()
