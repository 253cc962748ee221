# Everything starts here: `make play` and `make test` install what is missing first.
.PHONY: deps configure build test play sim test-asan contact-sheet clean web web-serve test-web fuzz

PRESET ?= default
BUILD_DIR := build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

test: build
	@ctest --preset $(PRESET)
	@$(MAKE) --no-print-directory test-web

play: build
	@./$(BUILD_DIR)/palmora $(ARGS)

sim: build
	@./$(BUILD_DIR)/palmora-sim $(ARGS)

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --preset asan

contact-sheet: build
	@./$(BUILD_DIR)/palmora-assetgen --out $(BUILD_DIR)/resources --assets assets --contact-sheet $(BUILD_DIR)/contact-sheets
	@echo "contact sheets in $(BUILD_DIR)/contact-sheets"

# Desktop install: `make install PREFIX=/usr DESTDIR=/tmp/stage` for packagers.
.PHONY: install
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# Every preset's build folder (read from CMakePresets.json, so a new preset is cleaned too).
BUILD_DIRS := $(sort $(BUILD_DIR) $(shell sed -n 's|.*"binaryDir": *"$${sourceDir}/\(build[-A-Za-z0-9_]*\)".*|\1|p' CMakePresets.json))
clean:
	@rm -rf $(BUILD_DIRS)

# --- the browser build: build-web/site ---------------------------------------------------
# Its resources come from the native asset generator, built first.
PORT ?= 8045
web: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default --target resources
	@cmake --preset web >/dev/null
	@cmake --build --preset web

web-serve: web
	@echo "PALMORA on http://127.0.0.1:$(PORT)/ (Ctrl-C stops)"
	@cd build-web/site && python3 -m http.server $(PORT) --bind 127.0.0.1

test-web: web
	@ctest --preset web
	@if [ -f tests/web/run.mjs ]; then node tests/web/run.mjs build-web/site; fi
	@node tests/web/phone.mjs build-web/site
	@node tests/web/script.mjs build-web/site tools/screens/screens.script --data tools/screens/data --seed 3 --out build-web/script-shots

# --- fuzzing: every libFuzzer target for FUZZ_SECONDS each (clang, ASan + UBSan) ---
FUZZ_SECONDS ?= 180
fuzz: build
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@bash tools/fuzz/fuzz.sh build-fuzz $(BUILD_DIR) $(FUZZ_SECONDS)

# --- screens: a picture of every screen in a known state (tools/screens) ---
.PHONY: screens
screens: build
	@tools/screens/screens.sh $(BUILD_DIR) $(BUILD_DIR)/screens
