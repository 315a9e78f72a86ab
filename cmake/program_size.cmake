# What keeps the shipped program small at the same -O2 speed.
#  - Every function and datum has a section of its own, so the linker drops what nothing uses.
#  - Relative relocations are packed (DT_RELR): a position-independent program's plain table of
#    them is near a tenth of its size.
#  - Optimised GCC builds optimise the program across all its libraries at link time (ZB_LTO):
#    inlining and folding between modules, and code no caller keeps dropped. The libraries carry
#    both forms of their code, so tests, tools and benchmarks link the plain form as quickly as
#    ever and only the program itself pays for the link-time pass.
include(CheckLinkerFlag)

add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(LINKER:--gc-sections)
check_linker_flag(CXX LINKER:-z,pack-relative-relocs ZB_LINKER_PACKS_RELOCATIONS)
if(ZB_LINKER_PACKS_RELOCATIONS)
  add_link_options(LINKER:-z,pack-relative-relocs)
endif()

set(zb_lto_default OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT ZB_SANITIZE AND NOT ZB_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(zb_lto_default ON)
endif()
option(ZB_LTO "Optimise the program across its libraries at link time (GCC, optimised builds)" ${zb_lto_default})
# The link-time pass runs in parallel on its own; it keeps to the build's job limit when one is set.
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL} AND "$ENV{CMAKE_BUILD_PARALLEL_LEVEL}" MATCHES "^[1-9][0-9]*$")
  set(zb_lto_jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
  set(zb_lto_jobs auto)
endif()
set(ZB_LTO_JOBS ${zb_lto_jobs} CACHE STRING "Parallel jobs of the program's link-time optimisation (a number or auto)")
if(ZB_LTO)
  # GCC runs the link-time pass for any link that meets such objects; everything but the program
  # links their plain code.
  add_link_options(-fno-lto)
  # The archives' symbol index lists the plain code's symbols only. Indexed through the LTO plugin
  # it would also list inline functions the plain code has none of, and a plain link that scans
  # an archive twice would take such a member in twice ("multiple definition").
  execute_process(COMMAND ${CMAKE_LINKER} --print-output-format OUTPUT_VARIABLE zb_object_format
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE zb_format_status)
  if(NOT zb_format_status EQUAL 0 OR zb_object_format STREQUAL "")
    message(FATAL_ERROR "ZB_LTO: ${CMAKE_LINKER} does not tell its object format; configure with -DZB_LTO=OFF")
  endif()
  set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> --target=${zb_object_format} qc <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> --target=${zb_object_format} q <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_CXX_ARCHIVE_FINISH "<CMAKE_AR> --target=${zb_object_format} s <TARGET>")
endif()

# Called by zb_target_defaults for every target of ours.
function(zb_size_defaults target)
  get_target_property(type ${target} TYPE)
  if(ZB_LTO AND type STREQUAL "STATIC_LIBRARY")
    target_compile_options(${target} PRIVATE -flto -ffat-lto-objects)
  endif()
endfunction()

# The program that ships is linked with the link-time pass (a -fno-lto anywhere on its link line
# would turn it off).
function(zb_optimise_at_link_time target)
  if(ZB_LTO)
    get_target_property(options ${target} LINK_OPTIONS)
    list(REMOVE_ITEM options -fno-lto)
    list(APPEND options -flto=${ZB_LTO_JOBS})
    set_target_properties(${target} PROPERTIES LINK_OPTIONS "${options}")
  endif()
endfunction()
