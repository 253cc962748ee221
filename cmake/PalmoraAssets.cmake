# The asset generator draws every image, sheet and sound into build/resources.
# It reruns only when its own sources or the asset sources change.
file(GLOB_RECURSE PALMORA_ASSETGEN_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetgen/*.cpp)
file(GLOB_RECURSE PALMORA_ASSET_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
if(PALMORA_ASSETGEN_SRC)
  add_executable(palmora-assetgen ${PALMORA_ASSETGEN_SRC})
  target_include_directories(palmora-assetgen PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(palmora-assetgen PRIVATE PkgConfig::CAIRO palmora_engine Threads::Threads)
  set(stamp ${CMAKE_BINARY_DIR}/resources.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND palmora-assetgen --out ${PALMORA_RESOURCE_DIR} --assets ${CMAKE_SOURCE_DIR}/assets
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS palmora-assetgen ${PALMORA_ASSET_INPUTS}
    COMMENT "Generating game resources"
    VERBATIM)
  add_custom_target(resources ALL DEPENDS ${stamp})
else()
  # Until the generator exists, the static assets are copied as they are.
  add_custom_target(resources ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${PALMORA_RESOURCE_DIR})
endif()
