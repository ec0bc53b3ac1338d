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

.PHONY: all configure build run test bench clean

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

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD)
