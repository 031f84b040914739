#!/usr/bin/env bash
# Installs what is missing, checks the layers of the tree, builds everything, checks its link lines and
# runs every test, then builds the fuzz targets with the sanitizers and runs each for a short budget over
# its corpus (DV_FUZZ_SECONDS, default 10 seconds a target).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-layers.sh
bash scripts/check-format.sh
bash scripts/build.sh
bash scripts/check-links.sh "${DV_BUILD_DIR:-build}"
(cd "${DV_BUILD_DIR:-build}" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")
bash scripts/fuzz.sh
