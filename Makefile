# Everything starts here: `make play` and `make test` install what is missing first.
.PHONY: deps configure build test play sim test-asan contact-sheet clean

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

clean:
	@rm -rf build build-asan build-dev

# --- screens: a picture of every screen in a known state (tools/screens) ---
.PHONY: screens
screens: build
	@tools/screens/screens.sh $(BUILD_DIR) $(BUILD_DIR)/screens
