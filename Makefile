# The two set-up commands: `make play` and `make test`. Each installs what the
# machine lacks, configures, builds (assets included), then plays or tests.
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
CMAKE_FLAGS ?=
WEB_BUILD ?= build-web
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
# Debian's emscripten finds its acorn module through NODE_PATH.
WEB_ENV = NODE_PATH=/usr/share/nodejs
# The distribution's Python, which has its brotli module for the web build.
DEBIAN_PYTHON := $(shell [ -x /usr/bin/python3 ] && echo /usr/bin/python3 || echo python3)

.PHONY: play test test-sanitize deps build build-sanitize format format-check clean fuzz build-fuzz soak fresh-machine-test
.PHONY: web web-build web-assets web-test-pages test-web web-measure web-node-modules

play: build
	./$(BUILD)/bin/brightpath

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-sanitize
	$(MAKE) test-web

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

# The browser's build: the game compiled to WebAssembly with the page and the
# assets laid out in $(WEB_BUILD)/site; `make web` also serves it
# (WEB_HOST=0.0.0.0 lets a phone or tablet on the same network play).
web: web-build
	$(DEBIAN_PYTHON) platform/web/serve.py --host $(WEB_HOST) --port $(WEB_PORT) $(WEB_BUILD)/site

web-assets: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target assets

web-build: web-assets
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/cmake -DCMAKE_BUILD_TYPE=Release \
	  -DBRIGHTPATH_DESKTOP=OFF -DBRIGHTPATH_TESTS=OFF -DBRIGHTPATH_BENCH=OFF -DBRIGHTPATH_ASSETS=OFF
	$(WEB_ENV) cmake --build $(WEB_BUILD)/cmake --target brightpath_web web_peer -j $(JOBS)
	$(DEBIAN_PYTHON) platform/web/package_assets.py $(BUILD)/assets $(WEB_BUILD)/cmake/bin \
	  platform/web/shell $(WEB_BUILD)/site

# End-to-end tests of the page in Debian's Chromium (playwright-core), and the
# core journeys in Firefox ESR too (puppeteer-core over WebDriver BiDi) and
# WebKitGTK (selenium-webdriver and WebKitWebDriver), each driven by the
# packages of tests/web's lock file; Firefox and WebKitGTK draw on an Xvfb
# display the test starts and stops.
web-node-modules:
	cd tests/web && { [ node_modules/.package-lock.json -nt package-lock.json ] || \
	  npm ci --no-audit --no-fund; }

# The browser tests' own page, beside the site and never in it: the audio
# devices' case table on the Web Audio device (tests/audio/web).
web-test-pages: web-build
	$(WEB_ENV) cmake --build $(WEB_BUILD)/cmake --target web_audio_cases -j $(JOBS)

test-web: web-test-pages web-node-modules
	cd tests/web && BRIGHTPATH_WEB_SITE=$(CURDIR)/$(WEB_BUILD)/site npm test

# First frame and bytes on a throttled link, the local first frame against
# the empty WebGL page's, bytes and time until offline.
web-measure: web-build web-node-modules
	cd tests/web && node measure.js $(CURDIR)/$(WEB_BUILD)/site --peer $(CURDIR)/$(WEB_BUILD)/cmake/peer

# Every fuzz target on its corpus for FUZZ_SECONDS each (clang's libFuzzer);
# new inputs found go to $(FUZZ_BUILD)/corpus, crashes to $(FUZZ_BUILD)/crashes.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = settings_file atlas_index particle_definition png_decode qoi_decode font script

build-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DBRIGHTPATH_FUZZ=ON -DBRIGHTPATH_TESTS=OFF \
	  -DBRIGHTPATH_BENCH=OFF -DBRIGHTPATH_DESKTOP=OFF -DBRIGHTPATH_ASSETS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS:%=%_fuzz)

fuzz: build-fuzz
	@mkdir -p $(FUZZ_BUILD)/crashes
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_BUILD)/bin/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t- $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t \
	    2> $(FUZZ_BUILD)/$$t.log || { tail -40 $(FUZZ_BUILD)/$$t.log; exit 1; }; \
	  grep -E 'stat::(number_of_executed_units|average_exec_per_sec)' $(FUZZ_BUILD)/$$t.log; \
	done

# The long runs, not part of CI: the monkey for MONKEY_EVENTS from launch
# under the sanitizers on each of MONKEY_SEEDS, SOAK_KILLS kills of a store writer, SOAK_ROUNDS round
# trips through every screen.
MONKEY_EVENTS ?= 100000
MONKEY_SEEDS ?= 1 2 3 4 5
SOAK_KILLS ?= 10000
SOAK_ROUNDS ?= 500

soak: build-sanitize
	@for seed in $(MONKEY_SEEDS); do \
	  rm -f $(SANITIZE_BUILD)/monkey-settings; \
	  ./$(SANITIZE_BUILD)/bin/brightpath --headless --monkey $(MONKEY_EVENTS) --seed $$seed \
	    --store $(SANITIZE_BUILD)/monkey-settings --assets $(CURDIR)/$(BUILD)/assets \
	    > $(SANITIZE_BUILD)/monkey-$$seed.log 2>&1 || { tail -60 $(SANITIZE_BUILD)/monkey-$$seed.log; exit 1; }; \
	  grep '^monkey:' $(SANITIZE_BUILD)/monkey-$$seed.log; \
	done
	BRIGHTPATH_STORE_KILLS=$(SOAK_KILLS) ./$(BUILD)/bin/store_crash_test
	BRIGHTPATH_ROUND_TRIPS=$(SOAK_ROUNDS) ./$(BUILD)/bin/round_trip_test

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails, naming each file and line, when a committed file is not formatted.
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
	@echo "format-check: every C++ file is formatted"

# The README's set-up on an empty Debian 12 made in a folder with debootstrap,
# as root without a display (needs root; took 15 minutes with JOBS=5; not part
# of CI). FRESH_ARGS: the script's options, e.g. --keep or --dir DIR.
fresh-machine-test:
	JOBS=$(JOBS) bash tools/fresh-machine-test.sh $(FRESH_ARGS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)

# Installing: `make install PREFIX=DIR` (also DESTDIR=ROOT for a staging
# root); `make deb` builds the Debian package into $(BUILD);
# `make test-package` unpacks it into a temporary root and plays from there.
PREFIX ?= /usr/local
.PHONY: install deb test-package screenshots

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

deb: build
	cd $(BUILD) && cpack -G DEB

test-package: deb
	bash tools/test-package.sh $(BUILD)

# The pictures the AppStream metadata names, for publishing at
# BRIGHTPATH_SCREENSHOT_URL.
screenshots: build
	bash packaging/screenshots.sh $(BUILD)/bin/brightpath $(BUILD)/screenshots
