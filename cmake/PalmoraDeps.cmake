# Every dependency comes from Debian's packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(pugixml REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo)

# RapidJSON is header-only; Debian's package ships a config that sets include dirs only.
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(RapidJSON INTERFACE)
target_include_directories(RapidJSON INTERFACE ${RAPIDJSON_INCLUDE_DIR})

# The audio list reader (clean under ASan and UBSan).
find_package(nlohmann_json 3.10 REQUIRED)

if(PALMORA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(PALMORA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
