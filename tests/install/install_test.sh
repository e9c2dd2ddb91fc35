#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds a C program against the installed header
# and library through pkg-config, and converts a sample file with it and with the installed
# dravlin. Arguments: the build directory and the source directory. CMAKE and CC name the
# cmake and the C compiler of the build (default: the ones on the PATH).
set -euo pipefail
build_dir=$1
source_dir=$2
cmake=${CMAKE:-cmake}
cc=${CC:-cc}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "install test failed: $*" >&2
  exit 1
}

"$cmake" --install "$build_dir" --prefix "$prefix" >/dev/null
library=$(find "$prefix" -name 'libdravlinw.so' | head -n 1)
[ -n "$library" ] || fail "no libdravlinw.so under the prefix"
libdir=$(dirname "$library")
[ -f "$prefix/include/dravlinw.h" ] || fail "no dravlinw.h in $prefix/include"
[ -f "$libdir/pkgconfig/dravlinw.pc" ] || fail "no dravlinw.pc in $libdir/pkgconfig"

# The library carries its soname, and only the engine's functions are exported.
objdump -p "$library" | grep -q 'SONAME *libdravlinw\.so\.1$' || fail "libdravlinw.so has no soname libdravlinw.so.1"
exported=$(nm -D --defined-only "$library" | awk '$2 == "T" { sub(/@.*/, "", $3); print $3 }' | sort | tr '\n' ' ')
expected="DLL_GETFOLDERLIST DLL_GETFOLDERLISTEX DLL_GETMESSAGELIST DLL_GETMESSAGELISTEX DRAVLINEXIT DRAVLININIT DRAVLINMAIN DRAVLINVER "
[ "$exported" = "$expected" ] || fail "exported: $exported"

# The pkg-config file finds the prefix from its own place, wherever the tree was installed.
export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --variable=includedir dravlinw)" -ef "$prefix/include" ] || fail "pkg-config's includedir is not $prefix/include"
# shellcheck disable=SC2046 # the flags are words of their own
"$cc" -std=c99 -Wall -Wextra -Werror -o "$prefix/convert_sample" "$source_dir/tests/install/convert_sample.c" \
  $(pkg-config --cflags --libs dravlinw) -Wl,-rpath,"$libdir"

# The program and the installed command line convert a sample into the same text.
sample=$source_dir/samples/garden.art
"$prefix/convert_sample" "$prefix/engine.txt" "$sample" >/dev/null || fail "convert_sample did not convert $sample"
grep -q "Type       : Display article file" "$prefix/engine.txt" || fail "convert_sample wrote no article"
"$prefix/bin/dravlin" convert -o "$prefix/cli.txt" "$sample" 2>/dev/null || fail "the installed dravlin did not convert $sample"
cmp -s "$prefix/engine.txt" "$prefix/cli.txt" || fail "convert_sample and dravlin convert wrote different text"

# The manual page: installed, of this version, naming every command and every option that the
# program's help lists, and rendering without a warning.
page=$prefix/share/man/man1/dravlin.1
[ -f "$page" ] || fail "no manual page $page"
version=$("$prefix/bin/dravlin" --version | awk '{ print $2 }')
grep -q "^\.TH DRAVLIN 1 .*\"dravlin $version\"" "$page" || fail "the manual page is not of dravlin $version"
commands=$("$prefix/bin/dravlin" --help | awk '/^Commands:/ { listing = 1; next } listing && NF { print $1 }')
[ -n "$commands" ] || fail "dravlin --help lists no command"
for command in "" $commands; do
  [ -z "$command" ] || grep -qE "^\.B.* $command( |$)" "$page" || fail "the manual page does not describe the command $command"
  # shellcheck disable=SC2086 # no command: the program's own help
  help=$("$prefix/bin/dravlin" $command --help)
  for option in $(grep -oE -- '--[a-z0-9-]+' <<<"$help" | sort -u); do
    grep -qF -- "${option//-/\\-}" "$page" || fail "the manual page does not name ${command:-dravlin} $option"
  done
  for option in $(grep -oE -- '^ +-[a-zA-Z]\b' <<<"$help" | tr -d ' '); do
    grep -qE -- "(^|[^-])\\\\${option}([^a-zA-Z0-9-]|$)" "$page" || fail "the manual page does not name ${command:-dravlin} $option"
  done
done
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
  groff -man -Tutf8 -P-cbou "$page" 2>/dev/null | grep -q 'EXIT STATUS' || fail "the manual page renders without EXIT STATUS"
elif command -v man >/dev/null; then
  man -l "$page" 2>/dev/null | grep -q 'EXIT STATUS' || fail "man -l does not render the manual page"
else
  # Nothing here renders roff: at least the page must open as a manual page does.
  grep -v '^\.\\"' "$page" | head -n 1 | grep -q '^\.TH DRAVLIN 1' || fail "the manual page does not begin with .TH"
fi
echo "install test passed"
