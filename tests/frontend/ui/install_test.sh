#!/usr/bin/env bash
# cmake --install puts wdravlin with its manual page, desktop entry and icon into the prefix, and
# the installed program finds the installed engine library. Arguments: the build directory. CMAKE
# names the cmake.
set -euo pipefail
build_dir=$1
cmake=${CMAKE:-cmake}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "wdravlin install test failed: $*" >&2
  exit 1
}

"$cmake" --install "$build_dir" --prefix "$prefix" >/dev/null
program=$prefix/bin/wdravlin
[ -x "$program" ] || fail "no bin/wdravlin"
entry=$prefix/share/applications/wdravlin.desktop
[ -f "$entry" ] || fail "no desktop entry"
grep -qx 'Exec=wdravlin' "$entry" || fail "the desktop entry does not start wdravlin"
grep -qx 'Icon=wdravlin' "$entry" || fail "the desktop entry names no icon wdravlin"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry" || fail "invalid desktop entry"; fi
icon=$prefix/share/icons/hicolor/scalable/apps/wdravlin.svg
[ -f "$icon" ] || fail "no icon $icon"
grep -q '<svg' "$icon" || fail "the icon is no SVG picture"
page=$prefix/share/man/man1/wdravlin.1
[ -f "$page" ] || fail "no manual page $page"
grep -q '^\.TH WDRAVLIN 1 .*"wdravlin [0-9]' "$page" || fail "the manual page carries no version"
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
fi
library=$(find "$prefix" -name 'libdravlinw.so.1' | head -n 1)
[ -n "$library" ] || fail "no libdravlinw.so.1 under the prefix"
resolved=$(env -u LD_LIBRARY_PATH ldd "$program" | awk '$1 == "libdravlinw.so.1" { print $3 }')
[ "$resolved" -ef "$library" ] || fail "the installed wdravlin loads ${resolved:-no engine} instead of $library"
echo "wdravlin install test passed"
