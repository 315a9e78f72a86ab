# Runs one case of the parents' corner: a fresh data folder, the app run once or more over it on
# set dates (a family starting it again), and what each case must leave in the folder.
#   cmake -DZUMBALO=... -DCASE=gate|sound|rest|video|erase -DSCRIPTS=<this folder> -DDATA=<folder> -P run.cmake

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
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
