# Tarvik: set-up, build, test, run and benchmark. See README.md.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
BENCH_DIR ?= build-bench
CMAKE_FLAGS ?=

PREFIX ?= /usr/local

.PHONY: all deps build build-asan test check-format run install pot screenshots bench fuzz fuzz-short clean

all: build

deps:
	bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON -DTARVIK_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)

# Both builds and their tests, the sanitizer build beside the normal tests; the summary line
# over both stays the last one.
test: deps
	@CMAKE_FLAGS="$(CMAKE_FLAGS)" MAKE="$(MAKE)" bash scripts/test-builds $(BUILD_DIR) $(ASAN_DIR)

check-format: deps
	bash scripts/check-format

run: build
	bash scripts/run-program $(BUILD_DIR)

# bin/tarvik, bin/tarvik-cli, catalogues, pixmaps and the desktop entry under PREFIX.
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The catalogue template from the _() marks of the sources; translations merge from it.
pot:
	bash scripts/update-pot

# The pictures of docs/screenshots/, taken by the lab session through the program's windows.
screenshots: build
	bash scripts/update-screenshots $(BUILD_DIR)

# Benchmarks live in their own optimised build, so the test build does not compile them.
bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bash scripts/run-bench $(BENCH_DIR)

fuzz: deps
	bash scripts/run-fuzz $(FUZZ_DIR) 60 $(CMAKE_FLAGS)

fuzz-short: deps
	bash scripts/run-fuzz $(FUZZ_DIR) 20 $(CMAKE_FLAGS)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(BENCH_DIR)
