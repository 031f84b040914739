#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan (the folder the sanitized test suite uses too), then runs
# each over its seed corpus for DV_FUZZ_SECONDS seconds (default 10; DV_FUZZ_SECONDS=600 for a long
# run). An input that takes longer than DV_FUZZ_INPUT_TIMEOUT seconds (default 20) is a hang, one that
# asks for more than 2 GB a finding. DV_FUZZ_TARGETS="xml jet" runs only those. What a run adds to a
# corpus stays in build-asan/fuzz/corpus/<target>; a crash, leak or hang leaves its input in
# build-asan/fuzz/findings and fails the script after every target has run.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${DV_ASAN_BUILD_DIR:-build-asan}"
seconds="${DV_FUZZ_SECONDS:-10}"
input_timeout="${DV_FUZZ_INPUT_TIMEOUT:-20}"
# The build runs programs of the tree (the label seed maker); their leaks at exit fail no build.
ASAN_OPTIONS=detect_leaks=0 CC="${DV_CLANG:-clang}" CXX="${DV_CLANGXX:-clang++}" DV_BUILD_DIR="$build_dir" \
  DV_CMAKE_ARGS="-DDV_SANITIZE=address,undefined -DDV_FUZZ=ON" bash scripts/build.sh --target fuzz_targets "$@"

source tests/sanitizers/environment.sh
# Absolute paths: a target works in scratch folders of its own.
out="$(cd "$build_dir" && pwd)/fuzz"
seeds="$PWD/tests/fuzz"
mkdir -p "$out/findings" "$out/logs"
targets="${DV_FUZZ_TARGETS:-$(cd tests/fuzz && for d in */; do [ -x "$out/fuzz_${d%/}" ] && echo "${d%/}"; done)}"
# Disk syncs made no-ops, as in the tests: the import targets write a task for every input. The
# sanitizer's runtime then does not come first in the process, which does it no harm here.
preload=()
eatmydata=$(ls /usr/lib/*/libeatmydata.so 2>/dev/null | head -1 || true)
if [ -n "$eatmydata" ]; then
  preload=(env LD_PRELOAD="$eatmydata" ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0")
fi
failed=()
printf '%-16s %10s %8s  %s\n' target executions seconds result
for target in $targets; do
  program="$out/fuzz_$target"
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  dict=()
  [ -f "$seeds/$target.dict" ] && dict=(-dict="$seeds/$target.dict")
  case "$target" in
    xml | checkmedium | importdelivery | importboring | photoxml | datasheet) dict=(-dict="$seeds/delivery.dict") ;;
  esac
  log="$out/logs/$target.log"
  start=$(date +%s)
  status=0
  "${preload[@]}" "$program" -max_total_time="$seconds" -timeout="$input_timeout" -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$target-" "${dict[@]}" "$corpus" "$seeds/$target" \
    >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  result=ok
  if [ "$status" -ne 0 ]; then
    result="FAILED (exit $status, see $log)"
    failed+=("$target")
  fi
  printf '%-16s %10s %8s  %s\n' "$target" "${runs:-?}" "$(($(date +%s) - start))" "$result"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz findings in: ${failed[*]} (inputs in $out/findings)" >&2
  exit 1
fi
