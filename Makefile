# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build game test run bless sanitize fuzz clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Everything: the game, its files, the tools, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# What the game needs, and nothing else: the program and its files.
game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target kirinuma game_assets

# Tests that listen to the real audio device or drive a real X server keep
# their timing only on a machine that is not busy, so they run after the
# rest, one at a time.
REALTIME_TESTS := ^(PlaybackTest|SoundsHeard|SdlWindowTest|ProgramTest)\.

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -E '$(REALTIME_TESTS)'
	@cd $(BUILD) && ctest --output-on-failure --timeout 600 -R '$(REALTIME_TESTS)'
	@bash scripts/fuzz --smoke

# In the foreground, in the game folder: the game reads its files by paths
# relative to the working directory.
run: game
	@cd $(BUILD)/game && exec ../kirinuma

# The golden frames (tests/goldens/) stored anew from the frames the game
# draws now, for a change of the picture that is intended: look at every
# NAME.new.png that the failing test wrote (or at the blessed PNGs) first.
bless: build
	@cd $(BUILD) && KIRINUMA_BLESS=1 ctest --output-on-failure -j $(JOBS) -R '^Scenes/GoldenFrame\.'
	@echo "make bless: tests/goldens/ holds the frames drawn now; git diff --stat tests/goldens"

# Tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B $(BUILD)-asan -DKIRINUMA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(BUILD)-asan -j $(JOBS)
	@cd $(BUILD)-asan && ctest --output-on-failure -j $(JOBS) --timeout 900 -E '$(REALTIME_TESTS)'
	@cd $(BUILD)-asan && ctest --output-on-failure --timeout 900 -R '$(REALTIME_TESTS)'

# Every loader fuzzer for FUZZ_SECONDS each, in build-fuzz/ with clang.
FUZZ_SECONDS ?= 60
fuzz: deps
	@bash scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(BUILD)-asan build-fuzz
