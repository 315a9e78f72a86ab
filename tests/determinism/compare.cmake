# Compares the hashes of the runs of one game (see run.cmake).
#   cmake -DWORK=<folder> -P compare.cmake
foreach(run first second other)
  if(NOT EXISTS ${WORK}/${run}.hash)
    message(FATAL_ERROR "the ${run} run left no hash in ${WORK}")
  endif()
  file(READ ${WORK}/${run}.hash ${run})
endforeach()
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two runs with one seed ended in different states (${first}, ${second}): "
                      "compare ${WORK}/first.state with ${WORK}/second.state")
endif()
if(first STREQUAL other)
  message(FATAL_ERROR "another seed ended in the same hash ${first}: the hash misses what the seed changes")
endif()
message(STATUS "same seed: ${first}; other seed: ${other}")
