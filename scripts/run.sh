#!/usr/bin/env bash
# Installs what is missing, builds the tree and starts the main program from the build tree's
# program folder. Arguments are passed on to the build (for instance -j 4).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh "$@"
build_dir="${DV_BUILD_DIR:-build}"
exec "$build_dir/bin/DvD20"
