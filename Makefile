# The two set-up commands: `make play` and `make test`. Each installs what the
# machine lacks, configures, builds (assets included), then plays or tests.
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
CMAKE_FLAGS ?=

.PHONY: play test test-sanitize deps build build-sanitize format clean

play: build
	./$(BUILD)/bin/brightpath

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-sanitize

test-sanitize: build-sanitize
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) -LE "slow|assets"

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The sanitizer build shares the assets of the main build.
build-sanitize: build
	cmake -S . -B $(SANITIZE_BUILD) -DBRIGHTPATH_SANITIZE=ON -DBRIGHTPATH_ASSETS=OFF \
	  -DBRIGHTPATH_BENCH=OFF -DBRIGHTPATH_ASSET_DIR=$(CURDIR)/$(BUILD)/assets $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
