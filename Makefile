# Tarvik: set-up, build, test, run and benchmark. See README.md.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
CMAKE_FLAGS ?=

.PHONY: all deps build build-asan test run bench fuzz fuzz-short clean

all: build

deps:
	bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON -DTARVIK_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)

test: build build-asan
	bash scripts/run-tests $(BUILD_DIR) $(ASAN_DIR)

run: build
	bash scripts/run-program $(BUILD_DIR)

bench: build
	bash scripts/run-bench $(BUILD_DIR)

fuzz: deps
	bash scripts/run-fuzz $(FUZZ_DIR) 60

fuzz-short: deps
	bash scripts/run-fuzz $(FUZZ_DIR) 20

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
