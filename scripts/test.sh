#!/usr/bin/env bash
# Installs what is missing, builds everything (the program, its helper
# programs, the tests and the benchmarks) with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-test/, and runs every test with CTest.
# The benchmarks are compiled so that a change that breaks one fails here;
# they are not run.
# Most tests draw on Qt's offscreen screen; the real-screen group
# (tests/realscreen) runs on an X server of its own, started here: Xvfb with
# a screen of 1280 × 800 and one of 1600 × 1000, each with the openbox
# window manager, on a free display that is taken down on exit.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
kelta_install_missing
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKELTA_SANITIZE=ON -DKELTA_TESTS=ON >/dev/null
cmake --build build-test -j "$(kelta_jobs)" --target all benchmarks

x_pids=()
x_dir=$(mktemp -d)
stop_x() {
  for p in "${x_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${x_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$x_dir"
}
trap stop_x EXIT
# Xvfb picks a free display number itself and writes it to the file.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 -screen 1 1600x1000x24 \
  3>"$x_dir/display" >"$x_dir/xvfb.log" 2>&1 &
x_pids+=($!)
for _ in $(seq 100); do [ -s "$x_dir/display" ] && break; sleep 0.1; done
if [ ! -s "$x_dir/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$x_dir/xvfb.log" >&2
  exit 1
fi
x_display=":$(tr -d '[:space:]' <"$x_dir/display")"
for screen in 0 1; do
  DISPLAY="$x_display.$screen" openbox --sm-disable >"$x_dir/openbox$screen.log" 2>&1 &
  x_pids+=($!)
done
# The real-screen tests read the display from here (and skip without it).
export KELTA_REAL_DISPLAY="$x_display"
sleep 1

cd build-test
# The module's heaviest runs (plastic solids against CalculiX, the stopped
# plastic cylinder) take up to about 200 s at a load of eight under the
# sanitizers: the limit leaves them room on a busier machine. It is not yet
# a margin: the solid cantilever took 753 s at a load of 30
# (docs/building.md gives its profile).
ctest --output-on-failure -j "$(kelta_jobs)" --timeout 600 -E '^RealScreen'
# The real-screen group: its tests wait for the window manager's framing,
# placing, maximizing and activation themselves, so a test runs once: a
# failure is a fault, not a slow machine.
ctest --output-on-failure -j "$(kelta_jobs)" --timeout 300 -R '^RealScreen'
