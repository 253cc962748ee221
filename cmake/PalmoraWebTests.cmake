# The engine-core, machine and data tests under em++, run by node: the shared code must not
# work only natively. GoogleTest is built from Debian's source, without threads.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

foreach(dir engine machine data)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  # Kills child processes mid-save: a browser has no processes to kill.
  list(FILTER srcs EXCLUDE REGEX "/SaveCrashTest\\.cpp$")
  # The desktop backend's tests run the desktop program.
  list(FILTER srcs EXCLUDE REGEX "/tests/engine/sdl/")
  set(t palmora_tests_${dir})
  add_executable(${t} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/TestEnv.cpp)
  target_compile_definitions(${t} PRIVATE
    PALMORA_TEST_RESOURCES="${PALMORA_NATIVE_RESOURCES}"
    PALMORA_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PALMORA_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${t} PRIVATE palmora_data_testing palmora_game gtest gtest_main gmock)
  if(dir STREQUAL "engine")
    # The backend's own logic; tests/engine/web plays the browser's side.
    target_link_libraries(${t} PRIVATE palmora_engine_web)
  endif()
  # The tests read and write the real file system, as natively.
  target_link_options(${t} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node)
  gtest_discover_tests(${t} TEST_PREFIX "web.${dir}." DISCOVERY_TIMEOUT 120)
endforeach()
