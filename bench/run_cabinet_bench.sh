#!/usr/bin/env bash
# The whole-program benchmark, run by hand (not by CI): writes the benchmark cabinet with
# 20,000 and with 2,000 messages, then times `dravlin convert` over it in each mode against its
# floor, a plain copy of the same files: `cat` of them into one file for -o, `cp -r` of them for
# -d, and for the Maildir export `cp -r` of the Maildir it writes. Given a second build (of an
# earlier commit), it times that build's program beside this one's too and compares their output
# byte for byte. The runs with four workers are checked against those with one: the same files,
# byte for byte, and the same status lines.
#
#   bench/run_cabinet_bench.sh [BUILD_DIR [EARLIER_BUILD_DIR]]        (default: build)
#
# The machine may be shared, so no single timing counts: each line runs the floor, this build and
# the earlier one in turn, RUNS rounds of them (A B C A B C ...), and reports the median of each
# round's ratio (this build's time over the floor's time in the same round), which a busy moment
# changes far less than the times themselves. Every run's status lines go to a file, as a user's
# log would. Needs a build (./run-tests, or cmake as in the README) and GNU time for the peak
# memory: apt-get install time
# Environment: SEED (default 1), RUNS (rounds per line; default 7), SIZES (default "20000 2000"),
# MODES (default "text max-header map database"), SETS (default "cabinet": the benchmark cabinet
# at each of SIZES; "realistic" is the realistic set, 3,000 files of 15 to 20 KB on average as a
# user's are, make_bench_cabinet --realistic; "cabinet realistic" runs every line for both), WORK
# (scratch directory; default a fresh one, removed at the end).
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/bench_common.sh
bench_prepare "${1:-build}"
earlier=
if [ -n "${2:-}" ]; then
  earlier=$2
  [[ $earlier = /* ]] || earlier=$PWD/$earlier
  earlier=$earlier/cli/dravlin
  [ -x "$earlier" ] || { echo "missing $earlier" >&2; exit 2; }
fi
seed=${SEED:-1}
runs=${RUNS:-7}
sizes=${SIZES:-20000 2000}
wanted_modes=${MODES:-text max-header map database}
sets=${SETS:-cabinet}
for set in $sets; do
  [[ $set = cabinet || $set = realistic ]] || { echo "unknown set $set (cabinet, realistic)" >&2; exit 2; }
done

# Mode name and options. Header, message and wrapping are on by default.
all_modes=(
  "text|--oem"
  "max-header|--max-header --oem"
  "map|--map --oem"
  "database|--database"
)

# Runs one command with its output at $output (removed first, and not timed), its status lines in
# $work/status-NAME.txt; sets ns, kb and status as bench_run does.
run_once() {  # name, command...
  local name=$1
  shift
  bench_run "$work/status-$name.txt" "$@"
}

# Keeps what the last run wrote (files and status lines) under the name given.
keep() {  # name, run name
  rm -rf "$work/kept-$1"
  mkdir -p "$work/kept-$1"
  mv "$output" "$work/kept-$1/output"
  mv "$work/status-$2.txt" "$work/kept-$1/status.txt"
}

# One line: RUNS rounds of the floor (a shell command in $floor), this build's run and the
# earlier build's, in turn, each round's ratios taken; prints the medians. Sets new_ns (the
# median time of this build's runs) and keeps this build's last output as "new" and the earlier
# build's as "old".
compare() {  # messages, mode, how, dravlin arguments...
  local messages=$1 mode=$2 how=$3
  shift 3
  local round floor_ns new_times=() ratios=() old_ratios=() speedups=() peak_kb=0 new_status=0
  for ((round = 0; round < runs; round++)); do
    run_once floor sh -c "$floor"
    floor_ns=$ns
    run_once new "$dravlin" "$@"
    new_status=$status
    if ((kb > peak_kb)); then peak_kb=$kb; fi
    new_times+=("$ns")
    ratios+=("$(awk -v a="$ns" -v b="$floor_ns" 'BEGIN { print a / b }')")
    if ((round == runs - 1)); then keep new new; fi
    if [ -n "$earlier" ]; then
      local new_ns_round=$ns
      run_once old "$earlier" "$@"
      old_ratios+=("$(awk -v a="$ns" -v b="$floor_ns" 'BEGIN { print a / b }')")
      speedups+=("$(awk -v a="$new_ns_round" -v b="$ns" 'BEGIN { print a / b }')")
      if ((round == runs - 1)); then keep old old; fi
    fi
  done
  new_ns=$(bench_median "${new_times[@]}")
  local old_ratio=- speedup=-
  if [ -n "$earlier" ]; then
    old_ratio=$(bench_median "${old_ratios[@]}")
    speedup=$(bench_median "${speedups[@]}")
  fi
  awk -v messages="$messages" -v mode="$mode" -v how="$how" -v bytes="$bytes" -v ns="$new_ns" \
    -v ratio="$(bench_median "${ratios[@]}")" -v old="$old_ratio" -v speedup="$speedup" -v kb="$peak_kb" \
    'BEGIN { printf "%8d  %-10s  %-26s %7.1f %8.2f %8s %8s %9.1f\n", messages, mode, how, bytes / (ns / 1e9) / 1e6,
             ratio, (old == "-" ? "-" : sprintf("%.2f", old)), (speedup == "-" ? "-" : sprintf("%.2f", speedup)),
             kb / 1024 }'
  [ "$new_status" -eq 0 ] || echo "          (exit status $new_status: some file did not convert)"
  if [ -n "$earlier" ] && ! diff -r -q "$work/kept-new/output" "$work/kept-old/output" >/dev/null; then
    echo "          DIFFERENT output from the earlier build (see $work/kept-new and $work/kept-old)"
    failed=yes
  fi
}

same_as() {  # the kept run to compare with
  if diff -r -q "$work/kept-$1" "$work/kept-$2" >/dev/null; then
    echo "          -j 4: the same files and status lines as -j 1"
  else
    echo "          DIFFERENT: -j 4 and -j 1 (see $work/kept-$1 and $work/kept-$2)"
    failed=yes
  fi
}

if [ "$sets" = cabinet ]; then
  echo "dravlin convert over the benchmark cabinet (seed $seed), medians of $runs alternating rounds"
else
  echo "dravlin convert over the sets $sets (seed $seed), medians of $runs alternating rounds"
fi
echo "MB/s is of input (10^6 bytes a second) over the median wall time; x floor is the median of each round's"
echo "time over that of the floor in the same round (cat of the same files into one file for -o, cp -r of"
echo "them for -d); earlier is the same for the earlier build; x earlier is this build's time over the"
echo "earlier build's (below 1: faster)"
printf "%8s  %-10s  %-26s %7s %8s %8s %8s %9s\n" messages mode run "MB/s" "x floor" earlier "x earlier" "peak MiB"

# Every line over one set: writes it at $root with the generator's options given, then times each
# mode and the Maildir export over it. The messages column is the set's count of messages.
measure_set() {  # name in the summary line, generator options...
  local name=$1 messages
  shift
  rm -rf "$root"
  "$generator" --seed "$seed" "$@" "$root" >"$work/generator.txt"
  messages=$(sed -n 's/^total: [0-9]* files, \([0-9]*\) messages.*/\1/p' "$work/generator.txt")
  cd "$root"
  files=()
  for folder in BASKET.IN BASKET.OUT CABINET/*/; do
    folder=${folder%/}
    while IFS= read -r -d '' file; do files+=("$file"); done < <(find "$folder" -maxdepth 1 -type f -print0 | sort -z)
  done
  printf '%s\0' "${files[@]}" >"$work/files.txt"
  bytes=$(cat "${files[@]}" | wc -c)
  # The floors: the same files copied into one file, and as a tree.
  cat_floor="xargs -0 cat <'$work/files.txt' >'$work/out.txt'"
  cp_floor="cp -r '$root' '$work/out'"

  for entry in "${all_modes[@]}"; do
    mode=${entry%%|*}
    [[ " $wanted_modes " = *" $mode "* ]] || continue
    read -r -a options <<<"${entry#*|}"
    output=$work/out.txt
    floor=$cat_floor
    compare "$messages" "$mode" "--cabinet -o FILE" convert --cabinet CABINET -o "$output" "${options[@]}"
    output=$work/out
    floor=$cp_floor
    compare "$messages" "$mode" "--cabinet -d DIR -j 1" convert --cabinet CABINET -d "$output" -j 1 "${options[@]}"
    rm -rf "$work/kept-one" && mv "$work/kept-new" "$work/kept-one"
    compare "$messages" "$mode" "--cabinet -d DIR -j 4" convert --cabinet CABINET -d "$output" -j 4 "${options[@]}"
    same_as new one
  done

  # The Maildir export against cp -r of the Maildir it writes, where the build has the export.
  if "$dravlin" export --help 2>/dev/null | grep -q -- --maildir; then
    output=$work/maildir
    run_once new "$dravlin" export --cabinet "$root" --maildir "$output" -j 1
    rm -rf "$work/maildir-copy" && mv "$output" "$work/maildir-copy"
    floor="cp -r '$work/maildir-copy' '$output'"
    for jobs in 1 4; do
      compare "$messages" maildir "export --maildir -j $jobs" export --cabinet "$root" --maildir "$output" -j "$jobs"
    done
  fi
  cd - >/dev/null
  echo "          $name: $(tail -n 1 "$work/generator.txt")"
}

failed=no
for set in $sets; do
  if [ "$set" = realistic ]; then
    root=$work/realistic
    measure_set "realistic set" --realistic
  else
    for size in $sizes; do
      root=$work/cabinet-$size
      measure_set cabinet --messages "$size"
    done
  fi
done
[ "$failed" = no ]
