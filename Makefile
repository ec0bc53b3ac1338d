# Two commands: `make run` builds and runs the benchmark, `make test` builds
# and runs every test.
BUILD    ?= build
JOBS     ?= $(shell nproc)
CMAKE_ARGS ?=
RUN_DIR  ?= results
# Batch mode (nothing is asked at the console); the text log (-o), the
# performance table (-r) and the summary table (-u) go to RUN_DIR.  The output
# directory must be absolute: a relative one would hang off the program's
# directory, not off RUN_DIR.
RUN_ARGS ?= -B -o -r -u '-l$(abspath $(RUN_DIR))'

.PHONY: all configure build run test bench clean fuzz

all: build

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/lumetra ]; then \
	  mkdir -p $(RUN_DIR) && cd $(RUN_DIR) && $(abspath $(BUILD))/lumetra $(RUN_ARGS) </dev/null; \
	else \
	  echo "lumetra: the program is not built yet"; exit 1; \
	fi

test: build
	@ctest --test-dir $(BUILD) --output-on-failure --timeout 300 -j $(JOBS)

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
fuzz:
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DLUMETRA_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) --target lumetra_fuzzers -j $(JOBS)
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
