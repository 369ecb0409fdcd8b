#!/usr/bin/env bash
# Installs what is missing, builds the program into build/ and starts it.
# Usage: ./scripts/run.sh [model.klt]
# The model's path is taken from the folder the script was started in.
set -euo pipefail
args=()
if [ $# -ge 1 ]; then
  model=$(realpath -- "$1")
  args=("$model")
fi
cd "$(dirname "$0")/.."
source scripts/deps.sh
kelta_install_missing
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: set DISPLAY (or run under Xvfb) to start Kelta Free." >&2
  exit 1
fi
kelta_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELTA_TESTS=OFF
# Only the programs a user runs; the tests and the benchmarks are built by
# scripts/test.sh.
cmake --build build -j "$(kelta_jobs)" --target kelta_programs
exec ./build/kelta "${args[@]}"
