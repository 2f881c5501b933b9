# Thin wrapper over CMake + Ninja. `make test` and `make demo` install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test demo bench sanitize release-check clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	@tools/run-demo.sh $(BUILD)

# Builds and runs every benchmark (BENCH=name runs only the programs whose name holds it).
bench: build
	@cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@tools/run-bench.sh $(BUILD) $(BENCH)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer (undefined behaviour
# stops the test that meets it), in its own build folder.
sanitize: deps
	@cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRN_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The release configuration (ZRN_PLUGIN_PUBKEY set) configured and built in build-release/.
release-check: build
	@tools/release-build-check.sh $(JOBS)

clean:
	@rm -rf $(BUILD)
