# What the whole-program benchmark scripts share; sourced by them after `cd` to the tree's root.
#
# bench_prepare BUILD_DIR: sets $dravlin and $generator (the program and the benchmark cabinet's
# generator of that build, which must exist), and $work, the scratch directory: $WORK when it is
# set, else a fresh one removed at the end. Needs GNU time for the peak memory.
#
# bench_run STATUS_FILE COMMAND...: runs COMMAND once, with $output removed (and the disk synced)
# before the clock starts, its standard output discarded and its status lines in STATUS_FILE;
# sets ns (the wall time in nanoseconds), kb (the peak resident set in KiB) and status (the
# exit status).
#
# bench_median NUMBER...: prints their median.
bench_prepare() {
  local build=${1:-build}
  [[ $build = /* ]] || build=$PWD/$build
  dravlin=$build/cli/dravlin
  generator=$build/tools/make_bench_cabinet
  local tool
  for tool in "$dravlin" "$generator"; do
    [ -x "$tool" ] || { echo "missing $tool: build first (./run-tests)" >&2; exit 2; }
  done
  [ -x /usr/bin/time ] || { echo "missing /usr/bin/time: apt-get install time" >&2; exit 2; }
  if [ -n "${WORK:-}" ]; then
    mkdir -p "$WORK"
    work=$(cd "$WORK" && pwd)
  else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
  fi
}

bench_run() {
  local status_file=$1
  shift
  rm -rf "$output"
  sync
  local start end
  start=$(date +%s%N)
  set +e
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>"$status_file"
  status=$?
  set -e
  end=$(date +%s%N)
  ns=$((end - start))
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/time.txt")
}

bench_median() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
