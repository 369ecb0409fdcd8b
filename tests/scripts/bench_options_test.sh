#!/usr/bin/env bash
# Every benchmark program answers "--help" with its usage and refuses an
# option it does not know, naming it, before it measures anything; the
# solver benchmark refuses a case --only does not know and an option
# without its value. The programs are those of bench/ (a file or a folder
# each), as the build folder's target "benchmarks" makes them.
# Usage: bench_options_test.sh <the repository's folder> <the build folder>
set -euo pipefail
source_dir=$1
bench_dir=$2/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check <program> <expected exit code> <text stdout or stderr must hold> <arguments...>
# A refusal prints nothing on standard output: nothing was measured. A
# failure is told on standard output.
check() {
  local program=$1 code=$2 text=$3 got=0 out
  shift 3
  out=$(mktemp -p "$work")
  "$bench_dir/$program" "$@" >"$out.out" 2>"$out.err" || got=$?
  local output
  output=$(cat "$out.out" "$out.err")
  if [ "$got" -ne "$code" ] || [[ "$output" != *"$text"* ]] || { [ "$code" -ne 0 ] && [ -s "$out.out" ]; }; then
    echo "$program $*: exit $got (expected $code), expected the output to hold: $text"
    echo "standard output:"
    head -20 "$out.out"
    echo "standard error:"
    head -20 "$out.err"
  fi
}

# Each program's checks, four programs at a time: a sanitized program takes
# about a second to start on a busy machine.
checks() {
  local name=$1
  case "$name" in
    solver)
      check solver 2 "unknown option '--smal'" --smal
      check solver 2 "the case 'no_such_case' is none of" --only no_such_case
      check solver 2 "option '--only' needs its value NAME" --small --only
      check solver 2 "option '--small' takes no value" --small=1
      check solver 2 "--memory-mb must be a number, not '8GB'" --memory-mb 8GB
      check solver 2 "--processes takes counts of at least 1, not '0'" --processes 1,0
      check solver 2 "an argument too many: 'pushover'" pushover
      check solver 0 "--only NAME" --small --help
      ;;
    mesh_lines) check mesh_lines 2 "MODELS 'lattise' is none of tenth, lattice, grid" lattise ;;
    copy_delete) check copy_delete 2 "STOREYS must be a whole number, not '4O'" 4O ;;
    results_import) check results_import 2 "an argument too many: 'more'" 10 - 3 more ;;
  esac
  check "$name" 0 "Usage: $name" --help
  check "$name" 2 "unknown option '--no-such-option'" --no-such-option
}

failed=0
programs=0
for source in "$source_dir"/bench/*.cpp "$source_dir"/bench/*/; do
  name=$(basename "$source" .cpp)
  if [ ! -x "$bench_dir/$name" ]; then
    echo "$bench_dir/$name is not built (cmake --build <folder> --target benchmarks)"
    failed=1
    continue
  fi
  programs=$((programs + 1))
  [ "$(jobs -rp | wc -l)" -lt 4 ] || wait -n
  checks "$name" >"$work/$name.failures" &
done
wait
[ "$programs" -gt 0 ] || { echo "no benchmark programs in $bench_dir"; exit 1; }
for f in "$work"/*.failures; do
  [ -s "$f" ] && { cat "$f"; failed=1; }
done
exit $failed
