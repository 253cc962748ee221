# The Linux desktop around the program: quiet sound probing, and `make install`
# (program, resources, menu entry, hicolor icons, AppStream metainfo).
include(GNUInstallDirs)

# ALSA's own error printer is replaced while SDL probes for a sound device.
pkg_check_modules(ALSA IMPORTED_TARGET alsa)
if(ALSA_FOUND)
  target_link_libraries(palmora_engine_sdl PRIVATE PkgConfig::ALSA)
  target_compile_definitions(palmora_engine_sdl PRIVATE PALMORA_HAVE_ALSA)
endif()

set(PALMORA_APP_ID "example.palmora.Palmora" CACHE STRING "Desktop and AppStream id")
set(PALMORA_SITE_URL "https://palmora.example/" CACHE STRING
  "Home page; the metainfo's screenshots are under screenshots/ there (make palmora-screenshots)")
set(PALMORA_ICON_SIZES 16 24 32 48 64 128 256)

set(pkg ${CMAKE_SOURCE_DIR}/packaging/linux)
set(out ${CMAKE_BINARY_DIR}/packaging)

configure_file(${pkg}/palmora.metainfo.xml.in ${out}/${PALMORA_APP_ID}.metainfo.xml @ONLY)

# Icons from the generated app icon art.
add_executable(palmora-render-icon ${pkg}/render-icon.c)
target_link_libraries(palmora-render-icon PRIVATE PkgConfig::CAIRO)
set(icon_art ${PALMORA_RESOURCE_DIR}/img/Icon/Icon_PALMORA.png)
set(icon_deps palmora-render-icon resources)
if(PALMORA_BUILD_ASSETS)
  list(APPEND icon_deps ${CMAKE_BINARY_DIR}/resources.stamp)
endif()
set(icon_files)
foreach(size ${PALMORA_ICON_SIZES})
  set(icon ${out}/icons/${size}x${size}/${PALMORA_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/icons/${size}x${size}
    COMMAND palmora-render-icon ${icon_art} ${size} ${icon}
    DEPENDS ${icon_deps}
    COMMENT "Icon ${size}x${size}" VERBATIM)
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(palmora-icons ALL DEPENDS ${icon_files})

# The software centre's pictures, drawn by the game itself, for the home page.
add_custom_target(palmora-screenshots
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${out}/screenshots
  COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/screenshots
  COMMAND ${CMAKE_COMMAND} -E chdir ${out}/screenshots $<TARGET_FILE:palmora> --headless --seed 1
          --data-dir ${out}/screenshots/data --script ${pkg}/screenshots.script
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${out}/screenshots/data
  DEPENDS palmora resources
  COMMENT "Screenshots for the metainfo in ${out}/screenshots" VERBATIM)

install(TARGETS palmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PALMORA_RESOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/palmora/resources)
# The menu entry starts the installed program by its full path, so it works for any
# prefix, also one given only to `cmake --install --prefix`.
install(CODE "
  set(PALMORA_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/palmora\")
  set(PALMORA_APP_ID \"${PALMORA_APP_ID}\")
  configure_file(\"${pkg}/palmora.desktop.in\" \"${out}/install/${PALMORA_APP_ID}.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
       TYPE FILE FILES \"${out}/install/${PALMORA_APP_ID}.desktop\")
")
install(FILES ${out}/${PALMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
