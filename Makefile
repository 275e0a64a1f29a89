# The two commands of the README. Everything else is CMake.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run fuzz clean format

all: build

deps:
	@scripts/setup-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	@echo "Trotters is not playable yet: the engine foundation is in place, the game program comes with a later release."

# Fuzz targets in their own tree, built with clang and the sanitizers.
fuzz:
	@scripts/setup-deps --fuzz
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROTTERS_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

format:
	@find engine game tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) build-fuzz
