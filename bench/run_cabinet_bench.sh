#!/usr/bin/env bash
# The whole-program benchmark, run by hand (not by CI): writes the benchmark cabinet with
# 20,000 and with 2,000 messages, then times `dravlin convert` over it in each mode against `cat`
# of the same source files into one file, and prints the input throughput, the ratio to cat and
# the peak memory of each run.
#
#   bench/run_cabinet_bench.sh [BUILD_DIR]        (default: build)
#
# Needs a build (./run-tests, or cmake as in the README) and GNU time for the peak memory:
#   apt-get install time
# Every run's status lines go to a file, as a user's log would; the "2>/dev/null" lines show what
# writing them costs.
# Environment: SEED (default 1), RUNS (timed runs per line, the fastest counts; default 3),
# SIZES (default "20000 2000"), WORK (scratch directory; default a fresh one, removed at the end),
# CORE (a CPU number: every timed command runs on that one core, through taskset).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
[[ $build = /* ]] || build=$PWD/$build
dravlin=$build/cli/dravlin
generator=$build/tools/make_bench_cabinet
seed=${SEED:-1}
runs=${RUNS:-3}
sizes=${SIZES:-20000 2000}
pin=()
[ -n "${CORE:-}" ] && pin=(taskset -c "$CORE")

for tool in "$dravlin" "$generator"; do
  [ -x "$tool" ] || { echo "missing $tool: build first (./run-tests)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time: apt-get install time" >&2; exit 2; }

if [ -n "${WORK:-}" ]; then
  work=$WORK
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

# What this build of the command line offers: --cabinet and -j may not exist yet.
help=$("$dravlin" convert --help 2>&1 || true)
has_cabinet=no
has_jobs=no
grep -q -- '--cabinet' <<<"$help" && has_cabinet=yes
grep -qE -- '(^|[[:space:],])-j([[:space:],]|$)' <<<"$help" && has_jobs=yes

# Mode name and options. Header, message and wrapping are on by default.
modes=(
  "text|--header --message --wrap --oem"
  "max-header|--max-header --message --wrap --oem"
  "map|--map --oem"
  "database|--database"
)

now() { date +%s%N; }

# Runs a command RUNS times in the cabinet's root; sets best_ns (the fastest wall time),
# best_cpu (the least processor time, user and system, in seconds), peak_kb (the largest peak
# resident set) and status (the last exit status). On a busy machine the processor time is the
# steadier figure: it leaves out the time spent waiting for a processor.
measure() {
  local output=$1
  shift
  best_ns=0
  best_cpu=
  peak_kb=0
  status=0
  local run start end elapsed kb cpu
  for ((run = 0; run < runs; run++)); do
    rm -rf "$output"
    start=$(now)
    set +e
    "${pin[@]}" /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/stdout.txt" 2>"${status_lines:-$work/stderr.txt}"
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
  rm -rf "$output"
}

report() {  # messages, mode, how, input bytes, cat ns
  awk -v messages="$1" -v mode="$2" -v how="$3" -v bytes="$4" -v cat_ns="$5" -v ns="$best_ns" -v kb="$peak_kb" \
    -v cpu="$best_cpu" \
    'BEGIN { printf "%8d  %-10s  %-26s %9.1f %8.2f %9s %9.1f\n", messages, mode, how, bytes / (ns / 1e9) / 1e6,
             ns / cat_ns, (cpu > 0 ? sprintf("%.1f", bytes / cpu / 1e6) : "-"), kb / 1024 }'
  [ "$status" -eq 0 ] || echo "          (exit status $status: some file did not convert; see $work/stderr.txt)"
}

echo "dravlin convert over the benchmark cabinet (seed $seed), fastest of $runs runs${CORE:+ on core $CORE};" \
  "--cabinet: $has_cabinet, -j: $has_jobs"
echo "MB/s is of input (10^6 bytes a second) over the wall time; x cat is the wall time over that of cat of the"
echo "same files into one file; cpu MB/s is over the processor time (user and system)"
printf "%8s  %-10s  %-26s %9s %8s %9s %9s\n" messages mode run "MB/s" "x cat" "cpu MB/s" "peak MiB"

for messages in $sizes; do
  root=$work/cabinet-$messages
  rm -rf "$root"
  "$generator" --seed "$seed" --messages "$messages" "$root" >"$work/generator.txt"
  cd "$root"
  folders=(BASKET.IN BASKET.OUT)
  for folder in CABINET/*/; do folders+=("${folder%/}"); done
  patterns=()
  for folder in "${folders[@]}"; do patterns+=("$folder/*.*"); done
  files=()
  for folder in "${folders[@]}"; do
    while IFS= read -r -d '' file; do files+=("$file"); done < <(find "$folder" -maxdepth 1 -type f -print0 | sort -z)
  done
  bytes=$(cat "${files[@]}" | wc -c)

  measure "$work/cat.out" sh -c 'cat "$@" >"$0"' "$work/cat.out" "${files[@]}"
  cat_ns=$best_ns
  report "$messages" cat "cat FILES > FILE" "$bytes" "$cat_ns"

  for entry in "${modes[@]}"; do
    mode=${entry%%|*}
    read -r -a options <<<"${entry#*|}"
    if [ "$has_cabinet" = yes ]; then
      jobs=()
      [ "$has_jobs" = yes ] && jobs=(-j 1)
      measure "$work/out" "$dravlin" convert --cabinet CABINET -d "$work/out" "${jobs[@]}" "${options[@]}"
      report "$messages" "$mode" "--cabinet -d ${jobs[*]}" "$bytes" "$cat_ns"
      if [ "$has_jobs" = yes ]; then
        measure "$work/out" "$dravlin" convert --cabinet CABINET -d "$work/out" -j 4 "${options[@]}"
        report "$messages" "$mode" "--cabinet -d -j 4" "$bytes" "$cat_ns"
      fi
    else
      measure "$work/out.txt" "$dravlin" convert -o "$work/out.txt" "${options[@]}" "${patterns[@]}"
      report "$messages" "$mode" "-o FILE, folder patterns" "$bytes" "$cat_ns"
      # What the status lines cost: the same run with them thrown away.
      status_lines=/dev/null measure "$work/out.txt" "$dravlin" convert -o "$work/out.txt" "${options[@]}" \
        "${patterns[@]}"
      report "$messages" "$mode" "-o FILE, 2>/dev/null" "$bytes" "$cat_ns"
      measure "$work/out" "$dravlin" convert -d "$work/out" "${options[@]}" "${patterns[@]}"
      report "$messages" "$mode" "-d DIR, folder patterns" "$bytes" "$cat_ns"
      if [ "$has_jobs" = yes ]; then
        measure "$work/out" "$dravlin" convert -d "$work/out" -j 4 "${options[@]}" "${patterns[@]}"
        report "$messages" "$mode" "-d DIR -j 4" "$bytes" "$cat_ns"
      fi
    fi
  done
  cd - >/dev/null
  echo "          cabinet: $(tail -n 1 "$work/generator.txt")"
done
