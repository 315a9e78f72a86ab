# Fails when an #include points up the layers: the engine never includes the app, the services,
# a game or the host; no game includes another game; the engine's own layers include only
# downwards. Every target may include any folder, so this is what keeps the layers apart.
#
#   cmake [-DROOT=DIR] -P tools/check_layers.cmake
#
# ROOT defaults to the checkout this script lives in.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# The layers, lowest first. A folder may include its own module and any lower layer, never a
# module of its own layer or a higher one. Folders joined by + are one module: the engine's core
# objects own routines and reflect themselves through the registry, so those three folders
# include each other. games/shared holds the mechanics several games are built from: it lies
# below every game and includes none. games/* stands for every other folder under games/, each
# a module of its own.
set(layers
  "engine/core+engine/routine+engine/meta"
  "engine/serial engine/tween engine/di engine/scene engine/platform engine/audio engine/physics"
  "engine/ui engine/sdk"
  "engine/fx engine/video"
  "services"
  "app"
  "games/shared"
  "games/*"
  "host"
  "tools"
  "tests bench fuzz")
# The folders whose files are checked; tests, benchmarks and fuzz harnesses may include anything.
set(checked_tops engine services app games host tools)
set(tops ${checked_tops} tests bench fuzz)

# The module and layer of a path relative to ROOT; module is empty when the path lies outside
# the layers (a system or third-party header), and "unknown" for an engine folder missing from
# the table.
function(module_of path out_module out_layer)
  string(REPLACE "/" ";" parts "${path}")
  list(LENGTH parts count)
  list(GET parts 0 top)
  if(NOT top IN_LIST tops OR count LESS 2)
    set(${out_module} "" PARENT_SCOPE)
    return()
  endif()
  if(top STREQUAL "engine" OR top STREQUAL "games")
    if(count LESS 3)
      set(folder "${top}")
    else()
      list(GET parts 1 second)
      set(folder "${top}/${second}")
    endif()
  else()
    set(folder "${top}")
  endif()
  set(index 0)
  foreach(layer IN LISTS layers)
    string(REPLACE " " ";" modules "${layer}")
    foreach(module IN LISTS modules)
      string(REPLACE "+" ";" folders "${module}")
      if(folder IN_LIST folders)
        set(${out_module} "${module}" PARENT_SCOPE)
        set(${out_layer} ${index} PARENT_SCOPE)
        return()
      endif()
      if(module STREQUAL "games/*" AND top STREQUAL "games")
        set(${out_module} "${folder}" PARENT_SCOPE)
        set(${out_layer} ${index} PARENT_SCOPE)
        return()
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out_module} "unknown" PARENT_SCOPE)
  set(${out_layer} "${folder}" PARENT_SCOPE)
endfunction()

# Where an include lands, relative to ROOT, read as the compiler reads it: a quoted include is
# looked for beside the including file first, then from ROOT (the one include folder), and ".."
# is resolved either way, so "../../games/x.hpp" cannot slip past as a path of no folder. When
# neither file exists (the check's own trees leave most headers out), the reading that lands in
# a folder of the layers is taken, from ROOT first.
function(resolve_include source target quoted out)
  get_filename_component(folder "${source}" DIRECTORY)
  set(beside "${folder}/${target}")
  cmake_path(NORMAL_PATH beside)
  set(rooted "${target}")
  cmake_path(NORMAL_PATH rooted)
  set(readings "${rooted}")
  if(quoted)
    set(readings "${beside};${rooted}")
  endif()
  foreach(reading IN LISTS readings)
    if(NOT reading MATCHES "^\\.\\.(/|$)" AND EXISTS "${ROOT}/${reading}")
      set(${out} "${reading}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  foreach(reading IN ITEMS "${rooted}" "${beside}")
    string(REGEX REPLACE "/.*$" "" first "${reading}")
    if(first IN_LIST tops AND (quoted OR reading STREQUAL rooted))
      set(${out} "${reading}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "${rooted}" PARENT_SCOPE)
endfunction()

set(globs)
foreach(top IN LISTS checked_tops)
  foreach(ext hpp cpp h)
    list(APPEND globs "${ROOT}/${top}/*.${ext}")
  endforeach()
endforeach()
file(GLOB_RECURSE sources RELATIVE "${ROOT}" ${globs})
list(SORT sources)

set(faults)
set(unplaced)
foreach(source IN LISTS sources)
  module_of("${source}" from from_layer)
  if(from STREQUAL "unknown")
    if(NOT from_layer IN_LIST unplaced)
      list(APPEND unplaced "${from_layer}")
      list(APPEND faults "${from_layer} has no place in the layers of tools/check_layers.cmake")
    endif()
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" written "${line}")
    set(quoted OFF)
    if(line MATCHES "include[ \t]*\"")
      set(quoted ON)
    endif()
    resolve_include("${source}" "${written}" ${quoted} resolved)
    # Named as written, with where it lands when that reads otherwise.
    set(target "${written}")
    if(NOT resolved STREQUAL written)
      set(target "${written} (${resolved})")
    endif()
    module_of("${resolved}" to to_layer)
    if(to STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    set(from_to "${from};${to}")
    if(to STREQUAL "unknown")
      list(APPEND faults "${source} includes ${target}, in a folder the layers do not name")
    elseif(from MATCHES "^engine/" AND NOT to MATCHES "^engine/")
      list(APPEND faults "${source} includes ${target}: the engine never includes ${to}")
    elseif(from MATCHES "^games/" AND to MATCHES "^games/" AND NOT "games/shared" IN_LIST from_to)
      list(APPEND faults "${source} includes ${target}: no game includes another game")
    elseif(to_layer EQUAL from_layer)
      list(APPEND faults "${source} includes ${target}: ${from} and ${to} are one layer, independent")
    elseif(to_layer GREATER from_layer)
      list(APPEND faults "${source} includes ${target}: ${to} lies above ${from}")
    endif()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "layers: includes that break the layers:\n  ${text}")
endif()
message(STATUS "layers: ${checked} files include only downwards")
