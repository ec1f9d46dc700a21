# The two commands of the README: 'make run' and 'make test'.
JOBS       ?= $(shell nproc)
RUN_BUILD  ?= build/run
TEST_BUILD ?= build/test
BENCH_BUILD ?= build/bench

.PHONY: all run test bench deps build-run build-test clean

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
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)

test: build-test
	@cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) -LE gui
	@cd $(TEST_BUILD) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -L gui --no-tests=ignore

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEST_TESTS=OFF -DKEST_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@tools/run-benchmarks $(BENCH_BUILD)

clean:
	rm -rf build
