# Runs one case of the parents' corner: a fresh data folder, the app run once or more over it on
# set dates (a family starting it again), and what each case must leave in the folder.
#   cmake -DZUMBALO=... -DCASE=<a case below> -DSCRIPTS=<this folder> -DDATA=<folder> -P run.cmake

function(run_app script date)
  execute_process(
    COMMAND ${ZUMBALO} --headless --size 540x960 --seed 1 --date ${date} --data-dir ${DATA}
            --script ${SCRIPTS}/${script}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} on ${date} failed (exit ${rc})")
  endif()
endfunction()

function(settings json)
  file(WRITE ${DATA}/settings.json "${json}")
endfunction()

file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})

if(CASE STREQUAL "gate")
  run_app(gate.txt 2024-05-01T10:00)
elseif(CASE STREQUAL "sound")
  run_app(sound.txt 2024-05-01T10:00)
elseif(CASE STREQUAL "rest")
  # A Wednesday with 890 of its 900 seconds used, and ten minutes on the Monday before.
  settings([=[{"ParentsLimitMinutes": {"type": "int", "value": 15},
 "ParentsPlayLog": {"type": "string", "value": "2024-05-01=890;2024-04-29=600"}}]=])
  run_app(rest_day1.txt 2024-05-01T10:00)
  run_app(rest_day1_again.txt 2024-05-01T19:30)
  run_app(rest_day2.txt 2024-05-02T08:00)
elseif(CASE STREQUAL "video")
  settings([=[{"ParentsLimitMinutes": {"type": "int", "value": 15},
 "ParentsPlayLog": {"type": "string", "value": "2024-05-01=895"}}]=])
  run_app(video.txt 2024-05-01T10:00)
elseif(CASE STREQUAL "erase")
  foreach(f Cards/progress.bin Match3/progress.bin RainingEggs/Highscore.sav Bird/Highscore.sav
            Elevator/DataGame.xml Elevator/DataGame.xml.unreadable Runner/DataGame.xml Runner/skins/a.bin
            Highscore.sav DataGame.xml notes.txt)
    file(WRITE ${DATA}/${f} "saved")
  endforeach()
  settings([=[{"TopScore": {"type": "int", "value": 4200}, "SomethingElse": {"type": "string", "value": "kept"}}]=])
  run_app(erase.txt 2024-05-01T10:00)
  foreach(game Cards Match3 RainingEggs Bird Elevator Runner)
    if(NOT IS_DIRECTORY ${DATA}/${game})
      message(FATAL_ERROR "the data folder of ${game} went too")
    endif()
    file(GLOB_RECURSE left ${DATA}/${game}/*)
    if(left)
      message(FATAL_ERROR "left in ${game}: ${left}")
    endif()
  endforeach()
  foreach(gone Highscore.sav DataGame.xml)
    if(EXISTS ${DATA}/${gone})
      message(FATAL_ERROR "${gone} is still in the data folder")
    endif()
  endforeach()
  if(NOT EXISTS ${DATA}/notes.txt)
    message(FATAL_ERROR "a file that is not the games' went too")
  endif()
  file(READ ${DATA}/settings.json stored)
  foreach(kept "\"ParentsLimitMinutes\"" "\"ParentsMusic\"" "\"SomethingElse\"")
    string(FIND "${stored}" "${kept}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the setting ${kept} went with the progress: ${stored}")
    endif()
  endforeach()
  string(FIND "${stored}" "\"TopScore\"" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the match-3 best score is still stored: ${stored}")
  endif()
elseif(CASE STREQUAL "round")
  # A round that ends after the day's time has run out: the next one is not let start.
  settings([=[{"ParentsLimitMinutes": {"type": "int", "value": 15},
 "ParentsPlayLog": {"type": "string", "value": "2024-05-01=890"}}]=])
  run_app(round_bird.txt 2024-05-01T10:00)
  settings([=[{"ParentsLimitMinutes": {"type": "int", "value": 15},
 "ParentsPlayLog": {"type": "string", "value": "2024-05-01=898"}}]=])
  run_app(round_cards.txt 2024-05-01T10:00)
elseif(CASE STREQUAL "gate_restart")
  # The gate's lock outlives the app.
  run_app(gate_locked.txt 2024-05-01T10:00)
  run_app(gate_locked_again.txt 2024-05-01T10:00)
elseif(CASE STREQUAL "clock_back")
  # The 2nd's time is used up; the clock is then set back a day.
  settings([=[{"ParentsLimitMinutes": {"type": "int", "value": 15},
 "ParentsPlayLog": {"type": "string", "value": "2024-05-02=900"}}]=])
  run_app(clock_back.txt 2024-05-01T10:00)
elseif(CASE STREQUAL "erase_link")
  # The memory game's folder and an old top-level save are links to a folder outside.
  set(outside ${DATA}_outside)
  file(REMOVE_RECURSE ${outside})
  file(WRITE ${outside}/progress.bin "not the app's")
  file(WRITE ${outside}/Highscore.sav "not the app's")
  file(CREATE_LINK ${outside} ${DATA}/Cards SYMBOLIC)
  file(CREATE_LINK ${outside}/Highscore.sav ${DATA}/Highscore.sav SYMBOLIC)
  file(WRITE ${DATA}/Bird/Highscore.sav "saved")
  run_app(erase_link.txt 2024-05-01T10:00)
  foreach(f progress.bin Highscore.sav)
    if(NOT EXISTS ${outside}/${f})
      message(FATAL_ERROR "${outside}/${f}, outside the data folder, was deleted through a link")
    endif()
  endforeach()
  if(IS_SYMLINK ${DATA}/Cards OR NOT IS_DIRECTORY ${DATA}/Cards)
    message(FATAL_ERROR "the link in place of the memory game's folder is still there, or no folder is")
  endif()
  if(IS_SYMLINK ${DATA}/Highscore.sav OR EXISTS ${DATA}/Highscore.sav OR EXISTS ${DATA}/Bird/Highscore.sav)
    message(FATAL_ERROR "a save was left")
  endif()
  file(REMOVE_RECURSE ${outside})
elseif(CASE STREQUAL "switches")
  # The crash-report and statistics switches, offline, across a restart.
  run_app(switches_offline.txt 2024-05-01T10:00)
  file(READ ${DATA}/crashes/collection.json kept)
  string(FIND "${kept}" "false" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the crash reporter does not keep the switch off: ${kept}")
  endif()
  run_app(switches_restart.txt 2024-05-01T10:05)
  file(STRINGS ${DATA}/analytics/events.jsonl events)
  list(LENGTH events count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "one event is written, the one after statistics came back on; found: ${events}")
  endif()
elseif(CASE STREQUAL "ledger")
  # Two launches on one data folder at the same time: one owns the folder and plays its five
  # minutes, the other is turned away; the five minutes are kept whole. (Two copies that did run
  # side by side add their time together: the ledger's unit test shows it in one process.)
  execute_process(
    COMMAND ${ZUMBALO} --headless --size 108x192 --seed 1 --date 2024-05-01T10:00 --data-dir ${DATA}
            --script ${SCRIPTS}/ledger.txt
    COMMAND ${ZUMBALO} --headless --size 108x192 --seed 2 --date 2024-05-01T10:00 --data-dir ${DATA}
            --script ${SCRIPTS}/ledger.txt
    RESULTS_VARIABLE rcs)
  if(NOT rcs STREQUAL "0;3" AND NOT rcs STREQUAL "3;0")
    message(FATAL_ERROR "one copy runs and the other is turned away (exits ${rcs})")
  endif()
  file(READ ${DATA}/settings.json stored)
  string(REGEX MATCH "2024-05-01=([0-9]+)" day "${stored}")
  if(NOT day OR CMAKE_MATCH_1 LESS 295)
    message(FATAL_ERROR "five minutes of use were kept as ${CMAKE_MATCH_1} s: ${stored}")
  endif()
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
