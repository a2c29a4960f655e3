# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run sanitize fuzz clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Tests that listen to the real audio device or drive a real X server keep
# their timing only on a machine that is not busy, so they run after the
# rest, one at a time.
REALTIME_TESTS := ^(PlaybackTest|SoundsHeard|SdlWindowTest|ProgramTest)\.

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -E '$(REALTIME_TESTS)'
	@cd $(BUILD) && ctest --output-on-failure --timeout 600 -R '$(REALTIME_TESTS)'
	@bash scripts/fuzz --smoke

run: build
	@if [ -x $(BUILD)/kirinuma ]; then \
	  cd $(BUILD)/game && exec ../kirinuma; \
	else \
	  echo "make run: built everything; the game program itself does not exist yet"; \
	fi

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
