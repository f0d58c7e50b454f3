# Two commands do all the set-up on a fresh Debian machine:
#   make run    installs what the build lacks, builds, starts kyvadlo here
#   make test   the same set-up, then builds and runs every test
BUILD ?= build
CMAKE_FLAGS ?=
CTEST_FLAGS ?=
JOBS ?= $(shell nproc)

# In CI a missing optional test dependency stops the configure step.
ifeq ($(CI),true)
CMAKE_FLAGS += -DKYVADLO_WERROR=ON -DKYVADLO_REQUIRE_ALL_TESTS=ON
endif

.PHONY: all deps deps-test configure build run test test-asan fuzz bench format check-format tidy clean web

all: build

deps:
	@tools/install-deps build

deps-test:
	@tools/install-deps test

configure:
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the program and what it loads: the tests wait for make test.
run: deps configure
	@cmake --build $(BUILD) -j $(JOBS) --target program
	@./$(BUILD)/kyvadlo

# The page's tests in the browser (tests/web) take the page that make web
# builds; without emscripten they say that they are skipped, and why.
WEB ?= yes
test: deps deps-test configure
	@cmake --build $(BUILD) -j $(JOBS)
	@if [ "$(WEB)" = yes ] && command -v emcc >/dev/null 2>&1; then \
	    $(MAKE) --no-print-directory web; fi
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(CTEST_FLAGS)

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
# fontconfig's lifelong caches are no leak of ours (tests/lsan.supp).
test-asan: export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
test-asan:
	@$(MAKE) --no-print-directory test BUILD=build-asan WEB=no \
	    CMAKE_FLAGS="$(CMAKE_FLAGS) -DKYVADLO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# Every fuzz target for FUZZ_SECONDS each, all at once, in a clang build of
# its own (build-fuzz); fails on any finding.
FUZZ_SECONDS ?= 60
fuzz: deps deps-test
	@fuzz/run $(FUZZ_SECONDS) build-fuzz

format:
	@git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i

# Fails on any file that make format would change, and changes none.
check-format:
	@tools/check-format

# The program's libraries built with clang-tidy beside the compiler
# (.clang-tidy), in build-tidy/; what it finds is printed as warnings.
tidy: deps
	@tools/install-deps tidy
	@cmake -S . -B build-tidy -G Ninja -DKYVADLO_CLANG_TIDY=ON -DKYVADLO_TESTS=OFF $(CMAKE_FLAGS)
	@cmake --build build-tidy -j $(JOBS)

clean:
	rm -rf build build-asan build-bench build-fuzz build-tidy build-wasm build-web

# Release build of the program and the benchmarks, then one table of figures.
bench: deps
	@tools/install-deps bench
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKYVADLO_BENCH=ON -DKYVADLO_TESTS=OFF $(CMAKE_FLAGS)
	@cmake --build build-bench -j $(JOBS)
	@bench/run build-bench

# The page for the browser: the same sources built with Emscripten in
# build-wasm/, the static site put together in build-web/. Emscripten's
# tools find Debian's JavaScript packages (acorn) through NODE_PATH.
web: web/node_modules/.package-lock.json
	@emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DKYVADLO_TESTS=OFF $(CMAKE_FLAGS) \
	    -DKYVADLO_WEB_SITE=$(CURDIR)/build-web
	@NODE_PATH=/usr/share/nodejs cmake --build build-wasm -j $(JOBS)

# xterm.js for the page and playwright-core for its tests, exactly as the
# lock file has them.
web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	@tools/install-deps web
	@cd web && npm ci --no-audit --no-fund --loglevel=error
	@touch $@
