# Two commands: `make run` builds the program and runs the benchmark,
# `make test` builds and runs every test.  Both first install what a Debian
# machine lacks (as root) or name the apt-get line that would.
BUILD      ?= build
JOBS       ?= $(shell nproc)
# Tests run side by side beyond the core count: most of a program run is
# its clock-frequency estimate, which waits for the wall clock's second to
# turn whatever the load.  Eight a core, at most 32.
TEST_JOBS  ?= $(shell n=$$(( $(JOBS) * 8 )); echo $$(( n < 32 ? n : 32 )))
# A test still running after this many seconds is taken for hung; side by
# side, a test of whole suites under the sanitizers takes minutes.
TEST_TIMEOUT ?= 1200
# Ninja where it is installed: it compiles a program's files while the
# libraries it links are still being built.  A build directory keeps the
# generator it was made with.
GENERATOR  ?= $(if $(shell command -v ninja),Ninja,Unix Makefiles)
CMAKE_ARGS ?=
# The output directory of `make run`; any name, blanks included.
RUN_DIR    ?= results
# Options added to the fixed ones of `make run`.
RUN_ARGS   ?=

# Progress, warnings and errors only.
MAKEFLAGS += --no-print-directory

# The text in single quotes for the shell.
quote = '$(subst ','\'',$(1))'
# The generator option for a build directory that is not configured yet.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,-G $(call quote,$(GENERATOR)))

# The steps depend on each other in order (prerequisites before configure,
# configure before build); `make -j` must not start them side by side.  The
# builds themselves run JOBS jobs.
.NOTPARALLEL:

.PHONY: all configure build run test bench clean fuzz fuzz-build prerequisites-run prerequisites-test

all: build

prerequisites-run:
	@.ci/prerequisites run

prerequisites-test:
	@.ci/prerequisites test

configure:
	@cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null

build: prerequisites-test configure
	@cmake --build $(BUILD) -j $(JOBS)

# Batch mode (nothing is asked at the console); the text log (-o), the
# performance table (-r) and the summary table (-u) go to RUN_DIR.  The
# output directory is passed absolute: a relative one would hang off the
# program's directory.
run: prerequisites-run configure
	@cmake --build $(BUILD) --target lumetra -j $(JOBS)
	@dir=$(call quote,$(RUN_DIR)); mkdir -p -- "$$dir" && dir=$$(cd -- "$$dir" && pwd) && \
	  cd -- "$$dir" && $(call quote,$(abspath $(BUILD))/lumetra) -B -o -r -u "-l$$dir" $(RUN_ARGS) </dev/null

test: build
	@ctest --test-dir $(BUILD) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(TEST_JOBS)

# Runs every benchmark program; fails when one of them fails (or none is
# built).  Whether the timing targets are met is printed, not judged here:
# timings depend on the machine.
bench: build
	@ran=0; failed=0; \
	for b in $(BUILD)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  ran=1; \
	  "$$b" || { echo "bench: $$b failed with exit status $$?"; failed=1; }; \
	done; \
	if [ $$ran = 0 ]; then echo "bench: no benchmark program in $(BUILD)/bench"; exit 1; fi; \
	exit $$failed

clean:
	rm -rf $(BUILD)

# libFuzzer targets (clang) in their own build directory, each run for
# FUZZ_SECONDS.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: fuzz-build
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-build:
	@cmake -S . -B $(FUZZ_BUILD) $(call generator,$(FUZZ_BUILD)) -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DLUMETRA_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) --target lumetra_fuzzers -j $(JOBS)
