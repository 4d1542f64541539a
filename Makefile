# The suite's commands: `make run` runs the suite, `make test` passes the tests.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
STAGE_DIR := $(BUILD_DIR)/stage
CTEST := cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

.PHONY: all deps configure build stage test sanitize sanitizer-suites run bench fuzz screenshots clean

all: build

deps:
	scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja

configure: $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

stage: build

test: deps
	$(MAKE) --no-print-directory build
	$(CTEST) -LE bench
	$(MAKE) --no-print-directory sanitizer-suites

# The cores' suites that take outside input, built with AddressSanitizer and UBSan in
# their own folder; `make test` runs them after the others.
sanitize: deps
	$(MAKE) --no-print-directory sanitizer-suites

sanitizer-suites:
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DTIDEWELL_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target sanitizer_suites
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	cd $(BUILD_DIR) && ctest -L bench --verbose

# libFuzzer targets, built with clang in their own folder and run FUZZ_SECONDS each.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DTIDEWELL_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

# Pictures of the controls for readers (docs/), drawn on a virtual display.
screenshots: build
	xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD_DIR)/tools/widget-gallery/widget-gallery docs/widgets.png
	xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD_DIR)/tools/reminder-screenshots/reminder-screenshots \
		$(STAGE_DIR) docs
	xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD_DIR)/tools/print-screenshots/print-screenshots docs
	xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD_DIR)/tools/coach-screenshots/coach-screenshots \
		$(STAGE_DIR) docs
	xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD_DIR)/tools/console-screenshots/console-screenshots \
		$(STAGE_DIR) docs
	xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD_DIR)/tools/tray-screenshot/tray-screenshot \
		$(STAGE_DIR) docs/agent-tray.png
	xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD_DIR)/tools/sysnote-screenshots/sysnote-screenshots docs

# As a desktop login would: the activity-monitor agent in the background (unless it
# runs already; it stays in the tray after the console closes), then the console.
# Without a display start-agent starts nothing and the console is not started either.
# ARGS goes to the agent, e.g. make run ARGS="--simulate 30".
ARGS ?=
run: deps
	@$(MAKE) --no-print-directory build
	@scripts/start-agent $(STAGE_DIR) $(ARGS)
	@exec $(STAGE_DIR)/Deskwise

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
