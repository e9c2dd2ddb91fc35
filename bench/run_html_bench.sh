#!/usr/bin/env bash
# The HTML archive's whole-program benchmark, run by hand (not by CI): writes the benchmark
# cabinet with each of SIZES messages and times `dravlin export --cabinet --html DIR` against
# `cp -r` of the archive that it wrote (its floor: as many files and bytes), in alternating runs
# (export, copy, export, copy, ...), so that a busy moment of the shared machine weighs on both;
# prints the medians, the median of the pairs' ratios and the export's peak memory; checks that
# a second export and one with a single worker give the same bytes; gives the archive's and the
# search index's sizes; and times the search page in headless Chromium over the largest
# archive. Ends with status 1 when the export takes more than twice the time of cp -r, the
# archives differ, the index is more than a quarter of the archive, or a search answers in
# 200 ms or more.
#
#   bench/run_html_bench.sh [BUILD_DIR]        (default: build)
#
# Needs a build, GNU time (apt-get install time), chromium and Debian's python3.
# Environment: SEED (default 1), RUNS (pairs of runs; default 7), SIZES (default "2000 20000
# 40000"), JOBS (-j of the export; default one per core), WORK (scratch directory; default a
# fresh one, removed at the end).
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/bench_common.sh
bench_prepare "${1:-build}"
seed=${SEED:-1}
runs=${RUNS:-7}
sizes=${SIZES:-2000 20000 40000}
jobs_option=()
[ -n "${JOBS:-}" ] && jobs_option=(-j "$JOBS")

# Runs the command once with $output removed before; sets ns and kb as bench_run does, and stops
# the benchmark when the command fails.
timed() {
  bench_run "$work/status.txt" "$@"
  if [ "$status" -ne 0 ]; then
    echo "failed: $*" >&2
    cat "$work/status.txt" >&2
    exit 2
  fi
}

failed=no
echo "dravlin export --html over the benchmark cabinet (seed $seed), $runs alternating pairs of runs"
printf "%8s %10s %10s %8s %9s %10s %10s\n" messages "export s" "cp -r s" ratio "peak MiB" "archive MB" "index MB"
for messages in $sizes; do
  root=$work/cabinet-$messages
  rm -rf "$root"
  "$generator" --seed "$seed" --messages "$messages" "$root" >/dev/null
  archive=$work/archive-$messages
  : >"$work/export.txt"
  : >"$work/copy.txt"
  : >"$work/ratio.txt"
  peak=0
  for ((run = 0; run < runs; run++)); do
    output=$archive
    timed "$dravlin" export --cabinet "$root" --html "$archive" --timezone UTC "${jobs_option[@]}"
    export_ns=$ns
    if ((kb > peak)); then peak=$kb; fi
    output=$work/copy
    timed cp -r "$archive" "$work/copy"
    echo "$export_ns" >>"$work/export.txt"
    echo "$ns" >>"$work/copy.txt"
    awk -v a="$export_ns" -v b="$ns" 'BEGIN { print a / b }' >>"$work/ratio.txt"
  done
  rm -rf "$work/copy"
  total=$(du -sb "$archive" | cut -f1)
  index=$(stat -c %s "$archive/search-index.js")
  ratio=$(bench_median $(<"$work/ratio.txt"))
  awk -v m="$messages" -v e="$(bench_median $(<"$work/export.txt"))" -v c="$(bench_median $(<"$work/copy.txt"))" -v r="$ratio" \
    -v kb="$peak" -v t="$total" -v i="$index" \
    'BEGIN { printf "%8d %10.2f %10.2f %8.2f %9.1f %10.1f %10.2f\n", m, e / 1e9, c / 1e9, r, kb / 1024, t / 1e6, i / 1e6 }'
  if awk -v r="$ratio" 'BEGIN { exit !(r > 2) }'; then
    echo "         MORE than twice the time of cp -r"
    failed=yes
  fi
  if ((index * 4 > total)); then
    echo "         the index is MORE than a quarter of the archive"
    failed=yes
  fi
  # The same input, the same bytes: a run as the timed ones again, and one with a single worker.
  for workers in as-timed 1; do
    options=("${jobs_option[@]}")
    [ "$workers" = 1 ] && options=(-j 1)
    rm -rf "$work/again"
    "$dravlin" export --cabinet "$root" --html "$work/again" --timezone UTC "${options[@]}" >/dev/null 2>&1
    if ! diff -r -q "$archive" "$work/again" >/dev/null; then
      echo "         the archive DIFFERS from run to run (workers: $workers)"
      failed=yes
    fi
  done
  rm -rf "$work/again" "$root"
  largest=$archive
done

echo "the search page over the archive of the last size, in headless Chromium:"
/usr/bin/python3 bench/html_search_bench.py "$largest" 200 || failed=yes
[ "$failed" = no ]
