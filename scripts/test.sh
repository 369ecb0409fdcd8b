#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-test/, and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
kelta_install_missing
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKELTA_SANITIZE=ON -DKELTA_TESTS=ON >/dev/null
cmake --build build-test -j "$(kelta_jobs)"
cd build-test
ctest --output-on-failure -j "$(kelta_jobs)" --timeout 300
