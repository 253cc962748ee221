# cmake -P: the browser's resource tree and its data package (see PalmoraWeb.cmake).
# The tree is rebuilt only when the native resources changed; the package and its loader
# are replaced only when they differ, so an unchanged build relinks nothing.
if(NOT IS_DIRECTORY "${NATIVE}" OR NOT EXISTS "${NATIVE}/audio.json")
  message(FATAL_ERROR "No native resources at ${NATIVE}: build them first (`make web` does, "
                      "or `cmake --build --preset default --target resources`).")
endif()

# What the native tree is now: every file's name, size and time.
file(GLOB_RECURSE files RELATIVE "${NATIVE}" "${NATIVE}/*")
list(SORT files)
set(listing "")
foreach(f ${files})
  file(SIZE "${NATIVE}/${f}" size)
  file(TIMESTAMP "${NATIVE}/${f}" time "%s")
  string(APPEND listing "${f} ${size} ${time}\n")
endforeach()
set(converter "${SOURCE}/tools/web/prepare-resources")
if(EXISTS "${converter}")
  file(SHA256 "${converter}" tool)
  string(APPEND listing "converter ${tool}\n")
endif()
string(SHA256 state "${listing}")

set(stamp "${OUT}.stamp")
set(old "")
if(EXISTS "${stamp}")
  file(READ "${stamp}" old)
endif()
if(NOT old STREQUAL state OR NOT IS_DIRECTORY "${OUT}")
  file(REMOVE_RECURSE "${OUT}")
  if(EXISTS "${converter}")
    message(STATUS "Converting the resources for the browser")
    execute_process(COMMAND "${converter}" "${NATIVE}" "${OUT}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      file(REMOVE_RECURSE "${OUT}")
      message(FATAL_ERROR "tools/web/prepare-resources failed (${rc})")
    endif()
  else()
    file(COPY "${NATIVE}/" DESTINATION "${OUT}")
  endif()
  file(WRITE "${stamp}" "${state}")
endif()

file(MAKE_DIRECTORY "${SITE}")
set(tmp "${OUT}.pack")
file(MAKE_DIRECTORY "${tmp}")
# Two packages: what the splash and the title need, preloaded before the program starts,
# and the rest, which the page fetches while they run (src/app/web/more.js).
set(preload "")
if(EXISTS "${converter}")
  execute_process(COMMAND "${converter}" --split "${OUT}" "${tmp}/first.txt" "${tmp}/palmora-more.data"
                          "${tmp}/palmora-more.json" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tools/web/prepare-resources --split failed (${rc})")
  endif()
  file(STRINGS "${tmp}/first.txt" first)
  foreach(f ${first})
    list(APPEND preload "${OUT}/${f}@/res/${f}")
  endforeach()
else()
  # The native tree as it is: one package, and an empty second one.
  list(APPEND preload "${OUT}@/res")
  file(WRITE "${tmp}/palmora-more.data" "")
  file(WRITE "${tmp}/palmora-more.json" "{\"size\":0,\"files\":[]}\n")
endif()
# The game reads its resources below /res.
execute_process(
  COMMAND python3 "${PACKAGER}" "${tmp}/palmora.data" --preload ${preload} "--js-output=${tmp}/palmora-data.js"
  WORKING_DIRECTORY "${tmp}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the file packager failed (${rc})")
endif()
file(COPY_FILE "${tmp}/palmora.data" "${SITE}/palmora.data" ONLY_IF_DIFFERENT)
file(COPY_FILE "${tmp}/palmora-more.data" "${SITE}/palmora-more.data" ONLY_IF_DIFFERENT)
file(COPY_FILE "${tmp}/palmora-more.json" "${SITE}/palmora-more.json" ONLY_IF_DIFFERENT)
file(COPY_FILE "${tmp}/palmora-data.js" "${DATA_JS}" ONLY_IF_DIFFERENT)
