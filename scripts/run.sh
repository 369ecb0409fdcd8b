#!/usr/bin/env bash
# Installs what is missing, builds the program into build/ and starts it.
# Usage: ./scripts/run.sh [model.klt]   (--help for the usage)
# The model's path is taken from the folder the script was started in.
set -euo pipefail
usage() {
  cat <<'USAGE'
Usage: ./scripts/run.sh [--] [model.klt]
Installs the missing Debian packages (as root; otherwise names them), builds
the programs a user runs into build/ and starts Kelta Free, opening the model
when one is given. A model's path is taken from the folder the script is
started in. It needs a display (DISPLAY or WAYLAND_DISPLAY).
  --help  this text
  --      ends the options (a model whose name starts with "-" follows it)
USAGE
}
refuse() {
  echo "run.sh: $1 (./scripts/run.sh --help gives the usage)" >&2
  exit 2
}
# Options are read before anything is installed or built.
args=()
options=1
for arg in "$@"; do
  if [ "$options" -eq 1 ]; then
    case "$arg" in
      --help | -h) usage; exit 0 ;;
      --) options=0; continue ;;
      -?*) refuse "unknown option '$arg'" ;;
    esac
  fi
  [ ${#args[@]} -eq 0 ] || refuse "one model at a time: '$arg' is one too many"
  args=("$(realpath -- "$arg")")
done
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
