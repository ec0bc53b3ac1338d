#!/usr/bin/env bash
# Inspects the generated code of every timing wrapper of a program: each
# tim_<fn>_loop and tim_<fn>_stat may call only <fn> itself (directly, by
# name), the counter read, the stop window opened before the first reading
# and closed after the last, and the bookkeeping after the last reading (the
# status check, the name text, the clock factor); sanitizer builds add
# their report hooks on cold paths.  Any indirect call or other callee
# fails.  Usage: wrapperCode.sh <program> [<function to print>]
set -euo pipefail
program=$1
show=${2:-}
objdump -d -C --no-show-raw-insn "$program" | awk -v show="$show" '
function finish() {
    if (name == "") return
    if (!cold && libcalls == 0) { printf "FAIL %s: no direct call of %s\n", name, fn; bad++ }
    checked++
    name = ""
}
/^[0-9a-f]+ <.*>:$/ {
    finish()
    if (match($0, /<tim_[A-Za-z0-9_]+_(loop|stat)\(/)) {
        name = substr($0, RSTART + 1, RLENGTH - 2)
        fn = name; sub(/^tim_/, "", fn); sub(/_(loop|stat)$/, "", fn)
        libcalls = 0
        # a cold clone holds only the unwinding path
        cold = index($0, "[clone .cold]") > 0
        printing = (show != "" && name == show && !cold)
        if (printing) print
    }
    next
}
name != "" {
    if (printing) print
    if ($0 ~ /[ \t](call|jmp)[ \t]+\*/) { printf "FAIL %s: indirect transfer: %s\n", name, $0; bad++; next }
    if ($0 !~ /[ \t]call[ \t]/) next
    if (!match($0, /<[^>]*>/)) { printf "FAIL %s: call without target: %s\n", name, $0; bad++; next }
    target = substr($0, RSTART + 1, RLENGTH - 2); sub(/@plt$/, "", target)
    # a function of the program itself shows as "(anonymous namespace)::f()"
    plain = target; sub(/^\(anonymous namespace\)::/, "", plain); sub(/\(\)$/, "", plain)
    if (plain == fn) { libcalls++; next }
    if (target ~ /^(tvk_get_cpu_counter|bqOpenStopWindow|bqCloseStopWindow|zqTest::checkStatus|bqString::bqString|bqString::~bqString|bqCpuTicker::getClockFactor)\(/) next
    if (target ~ /^__(asan|ubsan|sanitizer)_/ || target ~ /^(_Unwind_Resume|__stack_chk_fail)$/) next
    printf "FAIL %s: calls %s\n", name, target; bad++
}
END {
    finish()
    printf "%d wrappers inspected, %d faults\n", checked, bad
    if (checked == 0 || bad > 0) exit 1
}'
