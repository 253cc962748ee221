# The browser build: the same engine core and game on the web backend (src/engine/web),
# compiled by Debian's emscripten into build-web/site. Resources come from the native
# asset generator (`make web` builds them first).
include(PalmoraTargets)

set(PALMORA_NATIVE_RESOURCES "${CMAKE_SOURCE_DIR}/build/resources" CACHE PATH
    "The native build's generated resources, packaged for the browser")
if(DEFINED ENV{PALMORA_CACHE})
  set(cache "$ENV{PALMORA_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(cache "$ENV{XDG_CACHE_HOME}/palmora")
else()
  set(cache "$ENV{HOME}/.cache/palmora")
endif()
set(PALMORA_PUGIXML_SOURCE "${cache}/pugixml/current" CACHE PATH
    "Debian's pugixml source (scripts/install-deps.sh fetches it)")
set(PALMORA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(PALMORA_RESOURCE_DIR ${CMAKE_BINARY_DIR}/web-resources)

# The linker runs emscripten's JavaScript tools on node, which finds Debian's acorn here.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# clang 14 warns of RapidJSON's iterator comparisons under C++20; they are right as written.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-ambiguous-reversed-operator)
if(PALMORA_WERROR)
  add_compile_options(-Werror)
endif()

# --- third-party code -----------------------------------------------------------------
# One XML reader for both builds: the very pugixml the desktop links, from Debian's source.
if(NOT EXISTS ${PALMORA_PUGIXML_SOURCE}/src/pugixml.cpp)
  message(FATAL_ERROR "pugixml's source is not at ${PALMORA_PUGIXML_SOURCE}: run scripts/install-deps.sh")
endif()
add_library(pugixml STATIC ${PALMORA_PUGIXML_SOURCE}/src/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${PALMORA_PUGIXML_SOURCE}/src)
add_library(pugixml::pugixml ALIAS pugixml)

# Header-only libraries from Debian, each through a directory of its own: the system's
# /usr/include would shadow emscripten's C library.
set(PALMORA_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${PALMORA_WEB_INCLUDE})
foreach(header rapidjson nlohmann stb/stb_image.h stb/stb_image_write.h)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: run scripts/install-deps.sh")
  endif()
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK /usr/include/${header} ${PALMORA_WEB_INCLUDE}/${name} SYMBOLIC)
endforeach()
add_library(RapidJSON INTERFACE)
target_include_directories(RapidJSON SYSTEM INTERFACE ${PALMORA_WEB_INCLUDE})
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${PALMORA_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${PALMORA_WEB_INCLUDE})

# --- libraries, as on the desktop ------------------------------------------------------
include(PalmoraLibraries)
# The only code that touches the browser.
palmora_add_library(palmora_engine_web DIRS src/engine/web LIBS palmora_engine stb)
file(GLOB PALMORA_WEB_JS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/web/*.js)

# --- the data package -------------------------------------------------------------------
# The resource tree for the browser (compressed sounds, loop points) when the converter is
# there, else the native tree as it is; then emscripten's file packager.
set(PALMORA_DATA_JS ${CMAKE_BINARY_DIR}/palmora-data.js)
add_custom_target(palmora_data ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DNATIVE=${PALMORA_NATIVE_RESOURCES}
          -DOUT=${PALMORA_RESOURCE_DIR} -DSITE=${PALMORA_SITE_DIR} -DDATA_JS=${PALMORA_DATA_JS}
          -DPACKAGER=${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py
          -P ${CMAKE_SOURCE_DIR}/cmake/PalmoraWebData.cmake
  BYPRODUCTS ${PALMORA_DATA_JS} ${PALMORA_SITE_DIR}/palmora.data
  COMMENT "Packaging the web resources"
  VERBATIM)

# --- the program ------------------------------------------------------------------------
file(GLOB PALMORA_WEB_APP_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp)
add_executable(palmora ${PALMORA_WEB_APP_SRC})
target_link_libraries(palmora PRIVATE palmora_game palmora_engine_web)
add_dependencies(palmora palmora_data)
set_target_properties(palmora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PALMORA_SITE_DIR}
  LINK_DEPENDS "${PALMORA_DATA_JS};${PALMORA_WEB_JS}")
set(PALMORA_WEB_LINK
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_palmora_state,_palmora_scene,_palmora_set_saves_owned,_palmora_export_saves,_palmora_import_saves
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString,lengthBytesUTF8,stringToUTF8,addRunDependency,removeRunDependency
  --pre-js ${PALMORA_DATA_JS})
foreach(js ${PALMORA_WEB_JS})
  list(APPEND PALMORA_WEB_LINK --js-library ${js})
endforeach()
target_link_options(palmora PRIVATE ${PALMORA_WEB_LINK})

# The page, the fonts, the icons and the offline cache around the program.
add_custom_target(palmora_site ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DNATIVE=${PALMORA_NATIVE_RESOURCES}
          -DSITE=${PALMORA_SITE_DIR} -DVERSION=${PROJECT_VERSION}
          -P ${CMAKE_SOURCE_DIR}/cmake/PalmoraWebSite.cmake
  DEPENDS palmora
  COMMENT "Assembling the site"
  VERBATIM)

if(PALMORA_BUILD_TESTS)
  enable_testing()
  include(PalmoraWebTests)
endif()
