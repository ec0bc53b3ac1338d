#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time each, all at once,
# and prints, per target, the executions run and whether a fault was found.
#
#   fuzz/run.sh <build dir> <seconds per target> [target ...]
#
# A dictionary fuzz/<target>.dict and extra libFuzzer flags fuzz/<target>.flags
# are used when there are such files.  New inputs go to
# <build dir>/fuzz-corpus/<target> (the checked-in seeds in
# fuzz/corpus/<target> are only read); a failing input is kept as
# <build dir>/fuzz-artifacts/<target>-crash-... and the run exits non-zero.
#
# One more run, "ini-large", gives the INI reader inputs of up to a megabyte
# from the start (-len_control=0): a reader that is quadratic in the size of
# its input shows up there as a timeout.
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:?build dir}
seconds=${2:-60}
shift 2 || true
mkdir -p "$build"
# Absolute paths: a target may change its working directory.
build=$(cd "$build" && pwd)
src=$(pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
  [ -x "$build/fuzz/fuzz_ini" ] && targets+=(ini-large)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets in $build/fuzz"
  exit 1
fi

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

run_one() {
  local t=$1
  local exe=${t%-large}
  local work="$build/fuzz-corpus/$t"
  mkdir -p "$work"
  local seeds=() dict=() flags=() size=(-max_len=4096)
  [ -d "fuzz/corpus/$exe" ] && seeds+=("$src/fuzz/corpus/$exe")
  [ -f "fuzz/$exe.dict" ] && dict=(-dict="$src/fuzz/$exe.dict")
  [ -f "fuzz/$exe.flags" ] && read -r -a flags < <(grep -v '^#' "fuzz/$exe.flags" | tr '\n' ' ')
  [ "$exe" != "$t" ] && size=(-max_len=1048576 -len_control=0)
  # Leaks are faults, and so is every report of the sanitizers.
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/fuzz/fuzz_$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 "${size[@]}" \
      -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$artifacts/$t-" "${dict[@]}" "${flags[@]}" \
      "$work" "${seeds[@]}" >"$artifacts/$t.log" 2>&1
  echo $? >"$artifacts/$t.rc"
}

for t in "${targets[@]}"; do
  rm -f "$artifacts/$t.rc"
  run_one "$t" &
done
wait

failed=0
for t in "${targets[@]}"; do
  log="$artifacts/$t.log"
  rc=$(cat "$artifacts/$t.rc" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$rc" -eq 0 ]; then
    echo "fuzz_$t: ${runs:-?} executions in ${seconds} s, no fault"
  else
    failed=1
    echo "fuzz_$t: FAULT after ${runs:-?} executions (exit $rc); log $log"
    grep -E "ERROR|broken invariant|SUMMARY|Test unit written" "$log" | head -10
  fi
done
exit $failed
