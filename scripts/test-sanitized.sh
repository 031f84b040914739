#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer (clang, into build-asan,
# the folder the fuzz targets use too) and runs every test there; a sanitizer's finding fails its
# test with the report. Arguments go to ctest (-R PATTERN).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${DV_ASAN_BUILD_DIR:-build-asan}"
# The build runs programs of the tree (the label seed maker); their leaks at exit fail no build.
ASAN_OPTIONS=detect_leaks=0 CC="${DV_CLANG:-clang}" CXX="${DV_CLANGXX:-clang++}" DV_BUILD_DIR="$build_dir" \
  DV_CMAKE_ARGS="-DDV_SANITIZE=address,undefined -DDV_FUZZ=ON" bash scripts/build.sh
cd "$build_dir"
ctest --output-on-failure -j "$(nproc)" "$@"
