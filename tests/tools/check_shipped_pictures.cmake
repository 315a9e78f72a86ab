# A first start with an empty data folder, the assets reached through another path than the one
# the pack was made from: every picture of SCRIPT comes from the shipped pack, none is rasterised
# (nothing lands in the picture cache) and none of its entries is refused.
foreach(var ZUMBALO SCRIPT ASSETS WORK SIZE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_shipped_pictures.cmake: ${var} not given")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(CREATE_LINK ${ASSETS} ${WORK}/elsewhere SYMBOLIC)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ZUMBALO_ASSETS=${WORK}/elsewhere SDL_VIDEODRIVER=dummy
    ${ZUMBALO} --headless --size ${SIZE} --seed 1 --data-dir ${WORK}/data --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the app stopped (${status}):\n${out}")
endif()
file(READ ${WORK}/data/zumbalo.log log)
if(NOT log MATCHES "shipped pictures: [^\n]*pictures.pack")
  message(FATAL_ERROR "the shipped pictures were not found:\n${log}")
endif()
if(log MATCHES "shipped picture[^\n]* is ")
  message(FATAL_ERROR "a shipped picture was refused:\n${log}")
endif()
file(GLOB rasterised ${WORK}/data/cache/pictures/*.raster)
list(LENGTH rasterised count)
if(count GREATER 0)
  message(FATAL_ERROR "${count} pictures of the shipped screens were rasterised instead of read from the pack")
endif()
file(REMOVE_RECURSE ${WORK})
