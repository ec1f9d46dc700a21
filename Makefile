# The two commands of the README: 'make run' and 'make test'.
JOBS       ?= $(shell nproc)
RUN_BUILD  ?= build/run
TEST_BUILD ?= build/test
BENCH_BUILD ?= build/bench
GCC_BUILD  ?= build/gcc

.PHONY: all run test bench deps build-run build-test build-gcc clean

all: build-run

deps:
	@tools/install-deps

build-run: deps
	@cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEST_TESTS=OFF >/dev/null
	@cmake --build $(RUN_BUILD) -j $(JOBS)

run: build-run
	@tools/run-main $(RUN_BUILD)

# Tests build with clang so that the fuzz targets (libFuzzer) share the sanitizer build.
build-test: deps
	@cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKEST_SANITIZE=ON \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)

# The product as users and packagers build it: g++, optimised, for the unit and cli tests that
# 'make test' runs in it, so it builds only those programs and what they need ('make run'
# builds the whole product with g++). Optimisation brings out undefined behaviour and
# unspecified order that the Debug build hides; -O2, as distributions build, compiles faster
# than -O3.
build-gcc: deps
	@cmake -S . -B $(GCC_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DKEST_TEST_LABELS="unit;cli" \
	  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
	@cmake --build $(GCC_BUILD) -j $(JOBS) --target kest_labelled_tests

# Each gui test starts a display of its own (tools/own-display), so every label of the clang
# tree runs in one pass, the long gui and fuzz runs first and the short tests between them.
test: build-test build-gcc
	@cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(GCC_BUILD) && ctest --output-on-failure -j $(JOBS) -L "unit|cli"

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEST_TESTS=OFF -DKEST_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@tools/run-benchmarks $(BENCH_BUILD)

clean:
	rm -rf build
