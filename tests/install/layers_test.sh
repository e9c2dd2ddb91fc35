#!/usr/bin/env bash
# The layers of the tree: the host layer knows nothing of the engine, and nothing else asks the
# host's file system; the desktop program's dialogs know a window system only through frontend/ui,
# and the tools and the benchmarks build on the fixture writers of tools/, never on the tests' own support, so that a configuration
# without the tests still builds both and leaves tests/support out.
# Usage: layers_test.sh SOURCE_DIR (CMAKE in the environment: the cmake to configure with)
set -euo pipefail
source_dir=$1
status=0

# Quoted includes of the given folders that name one of the patterns.
includes_of() {
  local pattern=$1
  shift
  (cd "$source_dir" && grep -rnE "^#include \"($pattern)" "$@" --include='*.cpp' --include='*.h' || true)
}
found=$(includes_of 'engine/|dravlinw\.h' platform)
if [ -n "$found" ]; then
  echo "the host layer includes the engine:"; echo "$found"; status=1
fi
# The desktop program's dialogs and their logic know one window system only through the seam of
# frontend/ui: no Qt header and no Qt type outside frontend/ui/qt, so that a second backend
# builds them unchanged. Their folders depend one way: the shell on none of the others, the
# viewer on the shell, the selectors on both.
dialogs=(frontend/shell frontend/selectors frontend/viewer frontend/ui/*.h frontend/ui/*.cpp frontend/main.cpp)
found=$(cd "$source_dir" && grep -nE '#include <Q|\bQ[A-Z][A-Za-z]+\b|\bQt::|\bqt[A-Z][a-z]+\(|\bq(Fatal|App|Debug|Warning)\b' -r \
  "${dialogs[@]}" --include='*.cpp' --include='*.h' || true)
if [ -n "$found" ]; then
  echo "the dialogs name Qt outside the window system's backend:"; echo "$found"; status=1
fi
# Nor the Win32 window system outside frontend/ui/win32, its backend on Windows.
found=$(cd "$source_dir" && grep -nE '#include <(windows|commctrl|winuser)\.h>' -r "${dialogs[@]}" --include='*.cpp' --include='*.h' || true)
if [ -n "$found" ]; then
  echo "the dialogs name Win32 outside the window system's backend:"; echo "$found"; status=1
fi
found=$(includes_of 'frontend/(selectors|viewer)/' frontend/shell; includes_of 'frontend/selectors/' frontend/viewer;
  includes_of 'frontend/ui/(qt|win32)/' frontend/shell frontend/selectors frontend/viewer)
if [ -n "$found" ]; then
  echo "a dialog folder includes one above it, or the window system's backend:"; echo "$found"; status=1
fi
# The file system is asked through the host layer alone: no module above it opens, renames,
# links, removes, lists or asks the host what a path names (the window system's backends
# excepted), so each question has one answer on each host.
host_calls='(^|[^.>A-Za-z0-9_])(::)?(stat|lstat|fstat|fstatat|isatty|_isatty|opendir|fdopendir|readdir|open|_open|_wopen|openat|rename|renameat|unlinkat|unlink|_unlink|rmdir|access|_waccess|_wstat|_wunlink|_wrename)\(|::link\(|\blinkat\(|std::remove\([^,()]*\)'
host_calls+='|std::filesystem::(remove|remove_all|rename|exists|is_directory|is_regular_file|status|symlink_status|directory_iterator|recursive_directory_iterator)\b|\.is_directory\('
host_calls+='|\b(CreateFileW|DeleteFileW|MoveFileExW|MoveFileW|RemoveDirectoryW|FindFirstFileW|FindFirstFileExW|GetFileAttributesW|GetFileAttributesExW)\b'
found=$(cd "$source_dir" && grep -rnE "$host_calls" engine cli mail web listing frontend \
  --include='*.cpp' --include='*.h' --include='*.c' | grep -vE '^frontend/ui/(qt|win32)/' || true)
if [ -n "$found" ]; then
  echo "a host call of the file system outside the host layer:"; echo "$found"; status=1
fi
found=$(includes_of 'tests/' tools bench)
if [ -n "$found" ]; then
  echo "the tools or the benchmarks include the tests' support:"; echo "$found"; status=1
fi

# A configuration with the tests off: the tools and the benchmarks are there, and nothing
# builds or links the tests' support.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! "${CMAKE:-cmake}" -S "$source_dir" -B "$scratch" -G Ninja -DDRAVLIN_BUILD_TESTS=OFF -DDRAVLIN_BUILD_BENCH=ON -DDRAVLIN_REQUIRE_ALL=ON \
    -DDRAVLIN_BUILD_FRONTEND=OFF >"$scratch/configure.log" 2>&1; then
  cat "$scratch/configure.log"; exit 1
fi
for target in make_samples make_bench_cabinet dravlin_bench_converters dravlin_bench_cabinet_lists; do
  if ! grep -q "^build [^:]*\b$target\(\.exe\)\?:" "$scratch/build.ninja"; then
    echo "without the tests, $target is not built"; status=1
  fi
done
if grep -q "dravlin_test_support\|tests/support" "$scratch/build.ninja"; then
  echo "without the tests, the tests' support is still built or linked:"
  grep -o "[^ ]*\(dravlin_test_support\|tests/support\)[^ ]*" "$scratch/build.ninja" | sort -u | head; status=1
fi
exit $status
