# What the whole-program benchmark scripts share; sourced by them after `cd` to the tree's root.
#
# bench_prepare BUILD_DIR: sets $dravlin and $generator (the program and the benchmark cabinet's
# generator of that build, which must exist), and $work, the scratch directory: $WORK when it is
# set, else a fresh one removed at the end. Needs GNU time for the peak memory.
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
