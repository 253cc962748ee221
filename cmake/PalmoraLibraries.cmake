# The libraries, written once for the desktop and the browser build; each adds its own
# backend (src/engine/sdl, src/engine/web) and programs.
# Engine core, with the host the runners share: plain C++, no platform.
palmora_add_library(palmora_engine DIRS src/engine EXCLUDE "/src/engine/(sdl|web)/" LIBS pugixml::pugixml)
# Machine logic, data stores, platform bits: headless, no engine drawing.
palmora_add_library(palmora_core DIRS src/machine src/data src/platform EXCLUDE "/src/data/testing/"
  LIBS palmora_engine)
target_compile_definitions(palmora_core PUBLIC PALMORA_VERSION="${PROJECT_VERSION}")
# Screens, views, UI kit and audio manager. The UI kit's showcase is the demonstration's.
palmora_add_library(palmora_game DIRS src/audio src/ui src/views src/scenes EXCLUDE "/src/ui/UiKitDemo\\.cpp$"
  LIBS palmora_core palmora_engine RapidJSON nlohmann_json::nlohmann_json)
# What tests, benchmarks and fuzzers set the stores up with; nothing that ships links it.
palmora_add_library(palmora_data_testing DIRS src/data/testing LIBS palmora_core)
