#!/usr/bin/env bash
# Configures (once) and builds the whole tree into build/ with Ninja and ccache.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${DV_BUILD_DIR:-build}"
if [ ! -f "$build_dir/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${DV_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}"
fi
cmake --build "$build_dir" "$@"
