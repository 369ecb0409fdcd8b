#!/usr/bin/env bash
# Renders the golden pictures of the model drawing and result picture tests
# anew into tests/view/golden/, tests/results/golden/ and tests/solidview/golden/. Look at the changed
# pictures before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
kelta_no_arguments "$0" "$@"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
kelta_configure build-test -DCMAKE_BUILD_TYPE=Debug -DKELTA_SANITIZE=ON -DKELTA_TESTS=ON
cmake --build build-test -j4 --target test_view test_results test_solidview
KELTA_UPDATE_GOLDEN=1 build-test/test_view --gtest_filter='DrawingFixture.Golden*:ScenePictures.Golden*:RasterFixture.ColourMapFaces*'
mkdir -p tests/results/golden
KELTA_UPDATE_GOLDEN=1 build-test/test_results --gtest_filter='ResultPictures.Golden*'
mkdir -p tests/solidview/golden
KELTA_UPDATE_GOLDEN=1 build-test/test_solidview --gtest_filter='SolidGolden.*'
git status --short tests/view/golden tests/results/golden tests/solidview/golden
