#!/usr/bin/env bash
# Configures (once) and builds the whole tree into build/ with Ninja and ccache; DV_UNITY_BUILD=OFF at the
# first configure compiles every file on its own instead of in unity batches; DV_CMAKE_ARGS adds cache
# settings at the first configure (-DDV_SANITIZE=address,undefined).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${DV_BUILD_DIR:-build}"
# Paths relative to the work tree, and the build folder left out of the hash, so that clones and
# work trees in other folders share one cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR=1
if [ ! -f "$build_dir/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${DV_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" \
    -DDV_UNITY_BUILD="${DV_UNITY_BUILD:-ON}" ${DV_CMAKE_ARGS:-}
fi
cmake --build "$build_dir" "$@"
