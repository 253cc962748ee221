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
# The game reads its resources below /res.
execute_process(
  COMMAND python3 "${PACKAGER}" "${tmp}/palmora.data" --preload "${OUT}@/res" "--js-output=${tmp}/palmora-data.js"
  WORKING_DIRECTORY "${tmp}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the file packager failed (${rc})")
endif()
file(COPY_FILE "${tmp}/palmora.data" "${SITE}/palmora.data" ONLY_IF_DIFFERENT)
file(COPY_FILE "${tmp}/palmora-data.js" "${DATA_JS}" ONLY_IF_DIFFERENT)
