#!/usr/bin/env bash
# scripts/run.sh started from a folder other than the repository hands the
# program the model of that folder; "--help" gives its usage, and an unknown
# option or a second model is refused, named, before anything is installed,
# built or started. The script runs as it is, in a copy of the repository's
# layout whose installer, cmake and program only record what they receive:
# the program writes the arguments it was given, the installer and cmake
# that they were called.
# Usage: run_model_path_test.sh <the repository's folder>
set -euo pipefail
script=$(realpath -- "$1/scripts/run.sh")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/repo/scripts" "$work/repo/build" "$work/bin" "$work/models/sub dir"
cp "$script" "$work/repo/scripts/run.sh"
cat >"$work/repo/scripts/deps.sh" <<'DEPS'
kelta_install_missing() { echo install >>"$KELTA_TEST_CALLS"; }
kelta_jobs() { echo 1; }
kelta_configure() { :; }
DEPS
printf '#!/bin/sh\necho cmake "$@" >>"$KELTA_TEST_CALLS"\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\nprintf "%%s\\n" "$#" "$@" >"%s/handed"\n' "$work" >"$work/repo/build/kelta"
chmod +x "$work/bin/cmake" "$work/repo/build/kelta"
touch "$work/models/frame.klt" "$work/models/sub dir/plate one.klt" "$work/models/-dash.klt"
export KELTA_TEST_CALLS="$work/calls"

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
expect "$work/models" "$(printf '1\n%s' "$work/models/-dash.klt")" -- -dash.klt

# refused <expected exit code> <text the output must hold> <arguments...>:
# nothing installed, built or started.
refused() {
  local code=$1 text=$2 got=0
  shift 2
  rm -f "$work/handed" "$work/calls"
  local output
  output=$(cd "$work/models" && PATH="$work/bin:$PATH" DISPLAY=:0 "$work/repo/scripts/run.sh" "$@" 2>&1) || got=$?
  if [ "$got" -ne "$code" ] || [[ "$output" != *"$text"* ]] || [ -e "$work/handed" ] || [ -e "$work/calls" ]; then
    echo "run.sh $*: exit $got (expected $code), output:"
    echo "$output"
    [ -e "$work/handed" ] && echo "and the program was started"
    [ -e "$work/calls" ] && echo "and it called: $(cat "$work/calls")"
    echo "expected the output to hold: $text"
    failed=1
  fi
}

refused 0 "Usage: ./scripts/run.sh" --help
refused 0 "Usage: ./scripts/run.sh" -h
refused 0 "Usage: ./scripts/run.sh" frame.klt --help
refused 2 "unknown option '--bogus'" --bogus frame.klt
refused 2 "unknown option '-x'" frame.klt -x
refused 2 "unknown option '--model=frame.klt'" --model=frame.klt
refused 2 "'sub dir/plate one.klt' is one too many" frame.klt "sub dir/plate one.klt"
exit $failed
