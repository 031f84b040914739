#!/usr/bin/env bash
# Writes tools/dvtool/check-hot-functions.txt: the functions of the check program (build/bin/dvtool) that
# the checks of a small generated medium run, as valgrind's callgrind sees them, which the program's link
# lays together. Run it on a build of the tree after a change that moves much of the check's code (a
# stale list costs memory, never a wrong result): bash scripts/check-hot-functions.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
command -v valgrind >/dev/null || { echo "needs valgrind" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build_dir/bin/check_bench" --medium 1000 "$work/medium"
"$build_dir/bin/check_bench" --medium 1 "$work/one"
export DV_SETTINGS_DIR="$work/settings"
run=0
for args in "$work/medium --wizard --photo" "$work/medium --wizard" "$work/medium --photo" "$work/medium" \
  "$work/one --wizard --photo" "$work/missing"; do
  run=$((run + 1))
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --demangle=no --compress-strings=no --compress-pos=no \
    --callgrind-out-file="$work/run$run.out" "$build_dir/bin/dvtool" check $args >/dev/null 2>&1 || true
done
{
  echo "# The functions a check of a small medium runs (scripts/check-hot-functions.sh)."
  # A function's entries follow the ob= line of the file it comes from; a recursive call is named with a
  # suffix ('2), and code without a symbol by its address.
  awk -v quote="'" '/^ob=/ { mine = ($0 ~ /\/dvtool$/) }
    /^fn=/ && mine { name = substr($0, 4); sub(quote "[0-9]+$", "", name); if (name !~ /^(0x|\()/) print name }' \
    "$work"/run*.out | LC_ALL=C sort -u
} >tools/dvtool/check-hot-functions.txt
echo "$(($(wc -l <tools/dvtool/check-hot-functions.txt) - 1)) functions in tools/dvtool/check-hot-functions.txt"
