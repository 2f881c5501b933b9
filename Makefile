# Thin wrapper over CMake + Ninja. `make test` and `make demo` install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test demo bench clean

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

clean:
	@rm -rf $(BUILD)
