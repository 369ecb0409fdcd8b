#!/usr/bin/env bash
# scripts/run.sh started from a folder other than the repository hands the
# program the model of that folder. The script runs as it is, in a copy of
# the repository's layout whose installer, cmake and program only record
# what they receive: the program writes the arguments it was given.
# Usage: run_model_path_test.sh <the repository's folder>
set -euo pipefail
script=$(realpath -- "$1/scripts/run.sh")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/repo/scripts" "$work/repo/build" "$work/bin" "$work/models/sub dir"
cp "$script" "$work/repo/scripts/run.sh"
cat >"$work/repo/scripts/deps.sh" <<'DEPS'
kelta_install_missing() { :; }
kelta_jobs() { echo 1; }
kelta_configure() { :; }
DEPS
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\nprintf "%%s\\n" "$#" "$@" >"%s/handed"\n' "$work" >"$work/repo/build/kelta"
chmod +x "$work/bin/cmake" "$work/repo/build/kelta"
touch "$work/models/frame.klt" "$work/models/sub dir/plate one.klt"

failed=0
# expect <folder to start in> <expected lines> <arguments...>
expect() {
  local folder=$1 want=$2
  shift 2
  rm -f "$work/handed"
  (cd "$folder" && PATH="$work/bin:$PATH" DISPLAY=:0 "$work/repo/scripts/run.sh" "$@") >/dev/null || true
  local got="(the program was not started)"
  [ -f "$work/handed" ] && got=$(cat "$work/handed")
  if [ "$got" != "$want" ]; then
    echo "started in $folder with '$*': the program was given"
    echo "$got"
    echo "instead of"
    echo "$want"
    failed=1
  fi
}

expect "$work/models" "$(printf '1\n%s' "$work/models/frame.klt")" frame.klt
expect "$work/models/sub dir" "$(printf '1\n%s' "$work/models/frame.klt")" ../frame.klt
expect "$work/models" "$(printf '1\n%s' "$work/models/sub dir/plate one.klt")" "sub dir/plate one.klt"
expect "$work/models" "$(printf '1\n%s' "$work/models/frame.klt")" "$work/models/frame.klt"
expect "$work/models" "0"
exit $failed
