#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs one of them for the given number of seconds.
#
# Usage: fuzz/run.sh TARGET SECONDS [LIBFUZZER OPTIONS...]
#   TARGET: driver, cabinet, body_filter or settings.
# The corpus grows in fuzz/corpus/TARGET (seeded afresh from the samples and fixtures on every
# run); inputs that fail are kept in fuzz/artifacts/TARGET/. Several runs may start at once:
# they build one after the other.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh driver|cabinet|body_filter|settings SECONDS [LIBFUZZER OPTIONS...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
case "$target" in
  driver|cabinet) max_len=16384 ;;
  body_filter|settings) max_len=4096 ;;
  *) echo "fuzz/run.sh: unknown target $target" >&2; exit 2 ;;
esac

build=build-fuzz
mkdir -p "$build"
(
  flock 9
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDRAVLIN_FUZZ=ON -DDRAVLIN_BUILD_TESTS=OFF -DDRAVLIN_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$build" --target "fuzz_$target" make_fuzz_corpus
) 9>"$build/.lock"

corpus=fuzz/corpus/$target
artifacts=fuzz/artifacts/$target
mkdir -p "$corpus" "$artifacts"
"$build/fuzz/make_fuzz_corpus" "$target" "$corpus"

# The targets write their files anew for every input: in memory, where the host has room for it.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=$max_len -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$corpus"
