#!/usr/bin/env bash
# The mail export's whole-program benchmark, run by hand (not by CI): writes the benchmark
# cabinet with 20,000 and with 2,000 messages, times `dravlin export --cabinet` into a Maildir,
# an mbox directory and .eml files against `dravlin convert --cabinet -d` of the same files with
# the same number of workers, and prints the input throughput, the speed of each export as a
# share of that of convert -d, and the peak memory of each run; then `cp -r` of the Maildir the
# export wrote, the export's floor (it must write as many files), and the export's time as a
# multiple of it; last an e-mail that sent a file of ATTACHMENT_MB megabytes exported into each
# kind of mailbox, with its peak memory. Ends with status 1 when the Maildir export runs at less
# than half the speed of convert -d, takes more than twice the time of cp -r, or the large
# attachment takes 150 MiB of memory or more.
#
#   bench/run_mail_bench.sh [BUILD_DIR]        (default: build)
#
# Needs a build (./run-tests, or cmake as in the README) and GNU time for the peak memory:
#   apt-get install time
# Environment: SEED (default 1), RUNS (timed runs per line, the fastest counts; default 5),
# SIZES (default "20000 2000"), JOBS (worker counts; default "1 4 default", where default is
# one per core), ATTACHMENT_MB (default 300), WORK (scratch directory; default a fresh one, removed
# at the end).
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/bench_common.sh
bench_prepare "${1:-build}"
seed=${SEED:-1}
runs=${RUNS:-5}
sizes=${SIZES:-20000 2000}
jobs_list=${JOBS:-1 4 default}
attachment_mb=${ATTACHMENT_MB:-300}

# Runs a command RUNS times, its output at $output (removed before each run); sets best_ns (the
# fastest wall time), peak_kb (the largest peak resident set) and status (the last exit status).
measure() {
  best_ns=0
  peak_kb=0
  local run
  for ((run = 0; run < runs; run++)); do
    bench_run "$work/status.txt" "$@"
    if ((best_ns == 0 || ns < best_ns)); then best_ns=$ns; fi
    if ((kb > peak_kb)); then peak_kb=$kb; fi
  done
}

report() {  # messages, jobs, run
  awk -v messages="$1" -v jobs="$2" -v how="$3" -v bytes="$bytes" -v base="$convert_ns" -v ns="$best_ns" \
    -v kb="$peak_kb" \
    'BEGIN { printf "%8d  %-7s  %-32s %8.1f %8.2f %9.1f\n", messages, jobs, how, bytes / (ns / 1e9) / 1e6,
             base / ns, kb / 1024 }'
  [ "$status" -eq 0 ] || echo "          (exit status $status: some file did not export)"
}

echo "dravlin export over the benchmark cabinet (seed $seed), fastest of $runs runs"
echo "MB/s is of input (10^6 bytes a second) over the wall time; speed is that of convert -d with"
echo "the same workers over the same files taken as 1"
printf "%8s  %-7s  %-32s %8s %8s %9s\n" messages jobs run "MB/s" speed "peak MiB"

failed=no
for messages in $sizes; do
  root=$work/cabinet-$messages
  rm -rf "$root"
  "$generator" --seed "$seed" --messages "$messages" "$root" >"$work/generator.txt"
  bytes=$(find "$root" -type f ! -name CABINET.DAT -print0 | du -cb --files0-from=- | tail -n 1 | cut -f1)
  for jobs in $jobs_list; do
    jobs_option=()
    [ "$jobs" = default ] || jobs_option=(-j "$jobs")
    output=$work/out
    convert_ns=1
    measure "$dravlin" convert --cabinet "$root" -d "$output" "${jobs_option[@]}"
    convert_ns=$best_ns
    report "$messages" "$jobs" "convert --cabinet -d DIR"
    measure "$dravlin" export --cabinet "$root" --maildir "$output" "${jobs_option[@]}"
    report "$messages" "$jobs" "export --cabinet --maildir DIR"
    if awk -v base="$convert_ns" -v ns="$best_ns" 'BEGIN { exit !(base / ns < 0.5) }'; then
      echo "          SLOWER than half the speed of convert -d"
      failed=yes
    fi
    maildir_files=$(find "$output" -path '*/cur/*' -type f | wc -l)
    if [ "$jobs" = default ]; then
      # The floor: copying the Maildir that the export wrote, as many files and bytes.
      export_ns=$best_ns
      rm -rf "$work/maildir"
      mv "$output" "$work/maildir"
      output=$work/copy
      measure cp -r "$work/maildir" "$output"
      awk -v ns="$best_ns" -v export_ns="$export_ns" -v messages="$messages" \
        'BEGIN { printf "%8d  %-7s  %-32s %8.2f s, the export %.2f times as long\n", messages, "", "cp -r of the Maildir",
                 ns / 1e9, export_ns / ns }'
      if awk -v ns="$best_ns" -v export_ns="$export_ns" 'BEGIN { exit !(export_ns > 2 * ns) }'; then
        echo "          MORE than twice the time of cp -r"
        failed=yes
      fi
      output=$work/out
    fi
    measure "$dravlin" export --cabinet "$root" --mbox "$output" "${jobs_option[@]}"
    report "$messages" "$jobs" "export --cabinet --mbox DIR"
    measure "$dravlin" export --cabinet "$root" --eml "$output" "${jobs_option[@]}"
    report "$messages" "$jobs" "export --cabinet --eml DIR"
  done
  echo "          cabinet: $(tail -n 1 "$work/generator.txt"); $maildir_files mail messages"
done

# One e-mail that sent a large file: memory stays flat whatever the file's size.
root=$work/attachment
rm -rf "$root"
"$generator" --attachment "$attachment_mb" "$root"
bytes=$(stat -c %s "$root/files/BIG.BIN")
convert_ns=1
echo "an e-mail that sent a file of $attachment_mb MB (speed: MB/s of the file)"
for format in maildir mbox eml; do
  output=$work/out
  measure "$dravlin" export --attachments "$root/files" "--$format" "$output" "$root/BIG.PLX"
  awk -v how="export --$format, $attachment_mb MB attachment" -v bytes="$bytes" -v ns="$best_ns" -v kb="$peak_kb" \
    'BEGIN { printf "%8d  %-7s  %-32s %8.1f %8s %9.1f\n", 1, "", how, bytes / (ns / 1e9) / 1e6, "", kb / 1024 }'
  [ "$status" -eq 0 ] || { echo "          (exit status $status)"; failed=yes; }
  if ((peak_kb >= 150 * 1024)); then
    echo "          150 MiB OF MEMORY OR MORE"
    failed=yes
  fi
done
rm -rf "$output" "$root"
[ "$failed" = no ]
