# Runs the app headless over SCRIPT from an empty data folder in WORK, then packs the pictures its
# cache holds into PACK. The old pack goes first: the app would read its pictures from it instead
# of rasterising them. The app's log is shown only when something fails.
foreach(var ZUMBALO PACKER SCRIPT ASSETS WORK PACK SIZE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_pack.cmake: ${var} not given")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(REMOVE ${PACK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CACHE_HOME --unset=XDG_DATA_HOME --unset=XDG_STATE_HOME
    --unset=DISPLAY --unset=WAYLAND_DISPLAY ZUMBALO_ASSETS=${ASSETS} SDL_VIDEODRIVER=dummy
    ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
    ${ZUMBALO} --headless --size ${SIZE} --seed 1 --data-dir ${WORK}/data --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the app stopped (${status}) rasterising the pictures to ship:\n${out}")
endif()
execute_process(COMMAND ${PACKER} ${PACK} ${WORK}/data/cache/pictures RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the pictures to ship could not be packed")
endif()
file(REMOVE_RECURSE ${WORK})
