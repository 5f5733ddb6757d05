#!/usr/bin/env bash
# make fuzz: runs every fuzz target for a bounded time and fails on any crash,
# leak, sanitizer report or hang.
#
# Native targets (fuzz/native, clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) are built in $build/fuzz-native; the Wine target
# kelfuzz.exe (fuzz/wine, an in-process mutation loop) in the module's build
# tree. Seeds come from fuzz/corpus/TARGET (checked in); what the runs add
# stays in $build/fuzz/TARGET, and every finding is copied there as
# finding-TARGET-*: check it into fuzz/corpus/TARGET once the fault is mended.
#
#   FUZZ_SECONDS (default 60) per target; FUZZ_TARGETS to run only some.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
deps=${KEL_DEPS_DIR:-$build/deps}
seconds=${FUZZ_SECONDS:-60}
native=$build/fuzz-native
work=$build/fuzz
jobs=${JOBS:-$(nproc)}

native_targets=(ogg_open http_head http_url riff_chunks gif_frames)
wine_targets=(wav ogg psn script)
wanted() { [ -z "${FUZZ_TARGETS:-}" ] || [[ " $FUZZ_TARGETS " == *" $1 "* ]]; }

cmake -S "$root/fuzz" -B "$native" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DKEL_DEPS_SRC="$deps/src" >/dev/null
cmake --build "$native" -j"$jobs" >/dev/null
cmake --build "$build" --target kelfuzz -j"$jobs" >/dev/null

mkdir -p "$work"
failed=()
summary=()

run_native() {
    local t=$1 log=$work/$t.log
    mkdir -p "$work/$t"
    # Allocations past 512 MB are findings too: the module is a 32-bit process.
    if LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp \
       "$native/fuzz_$t" -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=512 -rss_limit_mb=2048 \
           -print_final_stats=1 -artifact_prefix="$work/finding-$t-" "$work/$t" "$root/fuzz/corpus/$t" \
           >"$log" 2>&1; then
        summary+=("$t: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") executions (native)")
    else
        summary+=("$t: FAILED, see $log")
        failed+=("$t")
    fi
}

run_wine() {
    local t=$1 log=$work/wine-$t.log rc=0
    mkdir -p "$work/wine-$t"
    "$root/scripts/wine-env.sh" run "$build/fuzz/wine/kelfuzz.exe" "$t" "$root/fuzz/corpus/$t" \
        "$work/wine-$t" "$seconds" >"$log" 2>&1 || rc=$?
    if [ "$rc" = 0 ]; then
        summary+=("$t: $(sed -n 's/^kelfuzz [a-z]*: \([0-9]*\) executions.*/\1/p' "$log") executions (Wine)")
    else
        # The input the process was running when it died is still in place.
        local input
        input=$(find "$work/wine-$t" -maxdepth 1 -name 'input.*' | head -n1)
        [ -n "$input" ] && cp "$input" "$work/finding-$t-$(date +%s)-$(basename "$input")"
        summary+=("$t: FAILED (exit $rc), see $log")
        failed+=("$t")
    fi
}

for t in "${native_targets[@]}"; do wanted "$t" && run_native "$t"; done
for t in "${wine_targets[@]}"; do wanted "$t" && run_wine "$t"; done

printf 'fuzz: %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    printf 'fuzz: findings in %s (%s)\n' "$work" "${failed[*]}" >&2
    exit 1
fi
