#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need; only what is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config clang-format mold lld valgrind
  qt6-base-dev libgl-dev libsqlite3-dev libxml2-dev liblzma-dev libxml2-utils xsltproc libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk qt6-translations-l10n poppler-utils catdoc antiword sqlite3 unzip
  mdbtools-dev mdbtools libeatmydata1
  xvfb openbox x11-utils
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
