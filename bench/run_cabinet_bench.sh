#!/usr/bin/env bash
# The whole-program benchmark, run by hand (not by CI): writes the benchmark cabinet with
# 20,000 and with 2,000 messages, then times `dravlin convert` over it in each mode against `cat`
# of the same source files into one file, and prints the input throughput, the ratio to cat and
# the peak memory of each run. The runs with four workers are checked against those with one:
# the same files, byte for byte, and the same status lines.
#
#   bench/run_cabinet_bench.sh [BUILD_DIR]        (default: build)
#
# Needs a build (./run-tests, or cmake as in the README) and GNU time for the peak memory:
#   apt-get install time
# Every run's status lines go to a file, as a user's log would.
# Environment: SEED (default 1), RUNS (timed runs per line, the fastest counts; default 5),
# SIZES (default "20000 2000"), WORK (scratch directory; default a fresh one, removed at the end).
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/bench_common.sh
bench_prepare "${1:-build}"
seed=${SEED:-1}
runs=${RUNS:-5}
sizes=${SIZES:-20000 2000}

# Mode name and options. Header, message and wrapping are on by default.
modes=(
  "text|--oem"
  "max-header|--max-header --oem"
  "map|--map --oem"
  "database|--database"
)

now() { date +%s%N; }

# Runs a command RUNS times in the cabinet's root, its output at $output (removed before each
# run); sets best_ns (the fastest wall time), best_cpu (the least processor time, user and
# system, in seconds), peak_kb (the largest peak resident set) and status (the last exit
# status). The processor time is the figure for one core: it leaves out waiting for the disk
# and, with several workers, adds up what they all did.
measure() {
  best_ns=0
  best_cpu=
  peak_kb=0
  status=0
  local run start end elapsed kb cpu
  for ((run = 0; run < runs; run++)); do
    rm -rf "$output"
    sync
    start=$(now)
    set +e
    /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/stdout.txt" 2>"$work/status.txt"
    status=$?
    set -e
    end=$(now)
    elapsed=$((end - start))
    ((best_ns == 0 || elapsed < best_ns)) && best_ns=$elapsed
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/time.txt")
    ((kb > peak_kb)) && peak_kb=$kb
    cpu=$(awk -F': *' '/User time \(seconds\)|System time \(seconds\)/ { sum += $2 } END { print sum }' \
      "$work/time.txt")
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then best_cpu=$cpu; fi
  done
}

report() {  # messages, mode, how
  awk -v messages="$1" -v mode="$2" -v how="$3" -v bytes="$bytes" -v cat_ns="$cat_ns" -v ns="$best_ns" \
    -v kb="$peak_kb" -v cpu="$best_cpu" \
    'BEGIN { printf "%8d  %-10s  %-24s %8.1f %7.2f %9s %9.1f\n", messages, mode, how, bytes / (ns / 1e9) / 1e6,
             ns / cat_ns, (cpu > 0 ? sprintf("%.1f", bytes / cpu / 1e6) : "-"), kb / 1024 }'
  [ "$status" -eq 0 ] || echo "          (exit status $status: some file did not convert)"
}

# Keeps what the last run wrote (files and status lines) under the name given.
keep() {
  rm -rf "$work/kept-$1"
  mkdir -p "$work/kept-$1"
  mv "$output" "$work/kept-$1/output"
  mv "$work/status.txt" "$work/kept-$1/status.txt"
}

same_as() {  # the kept run to compare with
  if diff -r -q "$work/kept-$1" "$work/kept-$2" >/dev/null; then
    awk -v one="$one_ns" -v four="$best_ns" \
      'BEGIN { printf "          -j 4: %.2f times as fast as -j 1, the same files and status lines\n", one / four }'
  else
    echo "          DIFFERENT: -j 4 and -j 1 (see $work/kept-$1 and $work/kept-$2)"
    failed=yes
  fi
}

echo "dravlin convert over the benchmark cabinet (seed $seed), fastest of $runs runs"
echo "MB/s is of input (10^6 bytes a second) over the wall time; x cat is the wall time over that of cat of the"
echo "same files into one file; cpu MB/s is over the processor time (user and system)"
printf "%8s  %-10s  %-24s %8s %7s %9s %9s\n" messages mode run "MB/s" "x cat" "cpu MB/s" "peak MiB"

failed=no
for messages in $sizes; do
  root=$work/cabinet-$messages
  rm -rf "$root"
  "$generator" --seed "$seed" --messages "$messages" "$root" >"$work/generator.txt"
  cd "$root"
  patterns=()
  files=()
  for folder in BASKET.IN BASKET.OUT CABINET/*/; do
    folder=${folder%/}
    patterns+=("$folder/*.*")
    while IFS= read -r -d '' file; do files+=("$file"); done < <(find "$folder" -maxdepth 1 -type f -print0 | sort -z)
  done
  bytes=$(cat "${files[@]}" | wc -c)

  output=$work/cat.out
  cat_ns=1
  measure sh -c 'cat "$@" >"$0"' "$output" "${files[@]}"
  cat_ns=$best_ns
  report "$messages" cat "cat FILES > FILE"

  for entry in "${modes[@]}"; do
    mode=${entry%%|*}
    read -r -a options <<<"${entry#*|}"
    output=$work/out.txt
    measure "$dravlin" convert -o "$output" "${options[@]}" "${patterns[@]}"
    report "$messages" "$mode" "-o FILE FOLDER/*.*"
    measure "$dravlin" convert --cabinet CABINET -o "$output" -j 1 "${options[@]}"
    report "$messages" "$mode" "--cabinet -o FILE -j 1"
    output=$work/out
    measure "$dravlin" convert --cabinet CABINET -d "$output" -j 1 "${options[@]}"
    report "$messages" "$mode" "--cabinet -d DIR -j 1"
    one_ns=$best_ns
    keep one
    measure "$dravlin" convert --cabinet CABINET -d "$output" -j 4 "${options[@]}"
    report "$messages" "$mode" "--cabinet -d DIR -j 4"
    keep four
    same_as four one
  done
  cd - >/dev/null
  echo "          cabinet: $(tail -n 1 "$work/generator.txt")"
done
[ "$failed" = no ]
