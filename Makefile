# The two commands of the README. Everything else is CMake.
BUILD ?= build
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: all deps configure build test run install package fuzz clean format balance longrun

all: build

deps:
	@scripts/setup-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The game plays the build tree's data (build/game) and keeps the player's
# files where an installed copy keeps them, in ~/.local/share/trotters.
run: build
	@if [ ! -f $(BUILD)/game/data.arc ]; then \
		echo "The game's data is not built yet ($(BUILD)/game/data.arc is missing)."; exit 1; fi
	@$(BUILD)/bin/Trotters $(ARGS)

# DESTDIR is honoured as well, for staged installs.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in build/, trotters_<version>_<arch>.deb.
package: build
	@cd $(BUILD) && cpack -G DEB

# The bot plays every sport at every tap rate on the built game, on all
# cores, and writes the balance table and chart into docs/.
balance: build
	@$(BUILD)/bin/botplay balance --build $(BUILD) --markdown docs/balance.md \
		--chart docs/balance.png --csv $(BUILD)/balance.csv

# Two hours of bot play through every mode, with memory and object counts.
longrun: build
	@$(BUILD)/bin/botplay longrun --build $(BUILD) --report $(BUILD)/longrun.csv

# Fuzz targets in their own tree, built with clang and the sanitizers.
fuzz:
	@scripts/setup-deps --fuzz
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROTTERS_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

# The whole suite under the address and undefined-behaviour sanitizers with
# leak detection, in its own tree (the data step's tools run sanitized too).
# tests/lsan.supp holds the leaks inside system libraries (X11, D-Bus).
# SANITIZE_EXCLUDE is a ctest pattern of tests to leave out (CI uses it).
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sanitize: deps
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROTTERS_SANITIZE=ON >/dev/null
	@$(SANITIZE_ENV) cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) \
		$(if $(SANITIZE_EXCLUDE),-E '$(SANITIZE_EXCLUDE)')

format:
	@find engine game tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# The player's files live in the player's own folder. Old ones that a game of
# an earlier build left in build/game, not yet moved by a first start, are
# kept in place: a clean build must not cost the player those.
OLD_PLAYER_FILES = Trotters.cfg Trotters.hsc Trotters-K.hsc

clean:
	@keep=$$(mktemp -d) && \
	for f in $(OLD_PLAYER_FILES); do \
		if [ -f $(BUILD)/game/$$f ]; then cp -p $(BUILD)/game/$$f $$keep/ || exit 1; fi; done && \
	rm -rf $(BUILD) build-fuzz build-sanitize && \
	if [ -n "$$(ls -A $$keep)" ]; then \
		mkdir -p $(BUILD)/game && cp -p $$keep/* $(BUILD)/game/ && \
		echo "Kept old player's files in $(BUILD)/game; the next start moves them to the player's folder."; fi; \
	rm -rf $$keep
