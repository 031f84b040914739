#!/usr/bin/env bash
# Holds the one style of the tree: every C++ file of ours as .clang-format lays it out. Prints the
# places that differ and fails when there is one (clang-format -i FILE mends a file).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.h' '*.cpp' | xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run -Werror
