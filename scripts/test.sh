#!/usr/bin/env bash
# Installs what is missing, builds everything (the program, its helper
# programs, the tests and the benchmarks) with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-test/ (the computation module once
# more without them, for its heaviest tests: tools/modul264/CMakeLists.txt),
# and runs every test with CTest.
# The benchmarks are compiled so that a change that breaks one fails here;
# they are not run.
# Most tests draw on Qt's offscreen screen; the real-screen group
# (tests/realscreen) runs on X servers of its own, started here: Xvfb with
# a screen of 1280 × 800 and one with a screen of 1600 × 1000, each with the
# openbox window manager, on free displays that are taken down on exit.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
kelta_no_arguments "$0" "$@"
kelta_install_missing
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
kelta_configure build-test -DCMAKE_BUILD_TYPE=Debug -DKELTA_SANITIZE=ON -DKELTA_TESTS=ON
cmake --build build-test -j "$(kelta_jobs)" --target all benchmarks

x_pids=()
x_dir=$(mktemp -d)
stop_x() {
  for p in "${x_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${x_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$x_dir"
}
trap stop_x EXIT
# One X server a screen, so that the two screens' tests run side by side
# without sharing a pointer or a keyboard focus. Xvfb picks a free display
# number itself and writes it to the file.
x_displays=()
for size in 1280x800 1600x1000; do
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${size}x24" \
    3>"$x_dir/display$size" >"$x_dir/xvfb$size.log" 2>&1 &
  x_pids+=($!)
  for _ in $(seq 100); do [ -s "$x_dir/display$size" ] && break; sleep 0.1; done
  if [ ! -s "$x_dir/display$size" ]; then
    echo "Xvfb did not start:" >&2
    cat "$x_dir/xvfb$size.log" >&2
    exit 1
  fi
  x_display=":$(tr -d '[:space:]' <"$x_dir/display$size")"
  DISPLAY="$x_display" openbox --sm-disable >"$x_dir/openbox$size.log" 2>&1 &
  x_pids+=($!)
  x_displays+=("$x_display")
done
# The real-screen tests read the displays from here, the 1280 × 800 one
# first (and skip without them).
export KELTA_REAL_DISPLAY="${x_displays[0]},${x_displays[1]}"
sleep 1

cd build-test
# The real-screen tests run beside the offscreen ones, in a CTest run of
# their own: a screen's tests run one at a time (they share its server's
# pointer and focus) and spend most of their time waiting for the window
# manager, so they would hold two of the offscreen run's slots for minutes.
# Their programs and X servers still take processor time: on a machine the
# offscreen tests fill, this comes to about the time of one run after the
# other (docs/building.md). They wait for the window manager's
# framing, placing, maximizing and activation themselves, so a test runs
# once: a failure is a fault, not a slow machine.
# Listing the tests first has each test program list its tests (GoogleTest's
# discovery, which writes a file a program) once, before the two runs start
# side by side and would both write those files.
ctest -N >/dev/null
ctest --output-on-failure -j 2 --timeout 600 -R '^RealScreen' >"$x_dir/realscreen.log" 2>&1 &
real_screen=$!
# The slowest tests take up to about 60 s on an idle machine and under
# 200 s, a third of the limit, at a load of three times the cores
# (docs/building.md gives them with the load they were measured at).
offscreen_status=0
ctest --output-on-failure -j "$(kelta_jobs)" --timeout 600 -E '^RealScreen' || offscreen_status=$?
real_screen_status=0
wait "$real_screen" || real_screen_status=$?
echo "Real-screen tests:"
cat "$x_dir/realscreen.log"
[ "$offscreen_status" -eq 0 ] && [ "$real_screen_status" -eq 0 ]
