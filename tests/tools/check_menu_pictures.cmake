# The main menu's first frame, rasterised from scratch (the program run away from its shipped
# pictures, on an empty data folder): no picture it draws is anywhere near a whole frame, and all
# of them together hold fewer pixels than one frame. A full-screen raster behind the menu would
# cost a frame of memory on every start.
foreach(var ZUMBALO ASSETS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_menu_pictures.cmake: ${var} not given")
  endif()
endforeach()
set(width 1080)
set(height 1920)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/program)
file(COPY ${ZUMBALO} DESTINATION ${WORK}/program)
get_filename_component(program ${ZUMBALO} NAME)
file(WRITE ${WORK}/start.txt "load Main\nadvance 0.5\nexpect-active AppMainMenu/UIMenu true\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ZUMBALO_ASSETS=${ASSETS} SDL_VIDEODRIVER=dummy
    ${WORK}/program/${program} --headless --size ${width}x${height} --seed 1 --data-dir ${WORK}/data
    --script ${WORK}/start.txt
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the app stopped (${status}):\n${out}")
endif()
file(READ ${WORK}/data/zumbalo.log log)
if(NOT log MATCHES "no shipped pictures")
  message(FATAL_ERROR "the run found shipped pictures, so it rasterised nothing to look at:\n${log}")
endif()
file(GLOB rasters ${WORK}/data/cache/pictures/*.raster)
if(NOT rasters)
  message(FATAL_ERROR "the main menu rasterised no picture:\n${log}")
endif()

# A raster's width and height: little-endian 32-bit words after its 8-byte magic.
function(le32 hex var)
  set(value 0)
  foreach(i 6 4 2 0)
    string(SUBSTRING ${hex} ${i} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${var} ${value} PARENT_SCOPE)
endfunction()

math(EXPR frame "${width} * ${height}")
math(EXPR third "${frame} / 3")
set(total 0)
foreach(raster ${rasters})
  file(READ ${raster} hex OFFSET 8 LIMIT 8 HEX)
  string(SUBSTRING ${hex} 0 8 w)
  string(SUBSTRING ${hex} 8 8 h)
  le32(${w} w)
  le32(${h} h)
  math(EXPR pixels "${w} * ${h}")
  math(EXPR total "${total} + ${pixels}")
  if(pixels GREATER_EQUAL third)
    message(FATAL_ERROR "the main menu rasterised a ${w}x${h} picture, over a third of its ${width}x${height} frame")
  endif()
endforeach()
if(total GREATER_EQUAL frame)
  message(FATAL_ERROR "the main menu's pictures hold ${total} pixels, more than its frame's ${frame}")
endif()
file(REMOVE_RECURSE ${WORK})
