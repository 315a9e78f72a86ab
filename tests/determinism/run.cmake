# One run of a game's script from an empty data folder, ending with the state hash, which is
# kept in WORK/RUN.hash (the state it covers in WORK/RUN.state, for comparing two runs).
#   cmake -DZUMBALO=... -DSCRIPT=... -DWORK=<folder> -DRUN=<name> -DSEED=N -DCHECKS=ON|OFF
#         [-DDATA=<data folder>] [-DFROM=<working folder>] -P run.cmake
# With CHECKS off, a failed line of the script does not fail the run. The data folder defaults
# to WORK/data_RUN and the working folder (where screenshots land) to WORK.
set(data ${WORK}/data_${RUN})
if(DATA)
  set(data ${DATA})
endif()
set(from ${WORK})
if(FROM)
  set(from ${FROM})
endif()
file(REMOVE_RECURSE ${data})
file(REMOVE ${WORK}/${RUN}.hash ${WORK}/${RUN}.state)
file(MAKE_DIRECTORY ${WORK})
file(READ ${SCRIPT} text)
file(WRITE ${WORK}/${RUN}.txt "${text}\nhash ${WORK}/${RUN}.state\n")
# A set date, so the wall clock's day is the same for every run. The screenshots of a run other
# than the scene test's land in WORK, not beside the scene tests' own.
execute_process(
  COMMAND ${ZUMBALO} --headless --size 540x960 --seed ${SEED} --date 2024-05-01T10:00 --data-dir ${data}
          --script ${WORK}/${RUN}.txt
  WORKING_DIRECTORY ${from}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
string(REGEX MATCH "hash = ([0-9a-f]+)" found "${out}")
if(NOT found)
  message(FATAL_ERROR "no hash from ${SCRIPT} (exit ${rc}):\n${out}\n${err}")
endif()
if(CHECKS AND NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (exit ${rc}):\n${err}")
endif()
file(WRITE ${WORK}/${RUN}.hash "${CMAKE_MATCH_1}")
message(STATUS "${RUN} (seed ${SEED}): ${CMAKE_MATCH_1}")
