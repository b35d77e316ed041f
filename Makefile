# Thin wrapper around CMake and CTest.
BUILD   ?= build
SANITIZE_BUILD ?= build-sanitize
EDITION ?= en
JOBS    ?= $(shell nproc)
# Further CMake settings for the configuration, and further environment
# variables for the tests.
CMAKE_ARGS ?=
TEST_ENV   ?=
# ON turns compiler warnings into errors (CI does); set at every configure,
# so that a build folder does not keep it from an earlier run.
WERROR     ?= OFF

.PHONY: bootstrap configure build run test bench sanitize clean

bootstrap:
	@bash scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOCABULARISTA_WERROR=$(WERROR) \
		$(CMAKE_ARGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/vocabularista-$(EDITION)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks edition_data
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# The tests built with AddressSanitizer and UndefinedBehaviorSanitizer, in a
# folder of their own; the first report fails the test that made it.
SANITIZE_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$(CURDIR)/tests/ubsan-suppressions.txt
sanitize:
	@$(MAKE) --no-print-directory test BUILD=$(SANITIZE_BUILD) \
		CMAKE_ARGS="$(CMAKE_ARGS) -DVOCABULARISTA_SANITIZE=ON" TEST_ENV="$(SANITIZE_ENV)"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
