#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds a C program against the installed header
# and library through pkg-config, and converts a sample file with it.
set -euo pipefail
build_dir=$1
source_dir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name 'libdravlinw.so' | head -n 1)")
export PKG_CONFIG_PATH=$libdir/pkgconfig

# The library carries its soname, and only the engine's functions are exported.
objdump -p "$libdir/libdravlinw.so" | grep -q 'SONAME *libdravlinw.so.1'
exported=$(nm -D --defined-only "$libdir/libdravlinw.so" | awk '$2 == "T" { sub(/@.*/, "", $3); print $3 }' | sort | tr '\n' ' ')
expected="DLL_GETFOLDERLIST DLL_GETMESSAGELIST DRAVLINEXIT DRAVLININIT DRAVLINMAIN DRAVLINVER "
[ "$exported" = "$expected" ] || { echo "exported: $exported"; exit 1; }

cc -std=c99 -Wall -Wextra -Werror -o "$prefix/convert_sample" "$source_dir/tests/install/convert_sample.c" \
  $(pkg-config --cflags --libs dravlinw) -Wl,-rpath,"$libdir"
"$prefix/convert_sample" "$prefix/out.txt" "$source_dir/samples/garden.art"
grep -q "Type       : Display article file" "$prefix/out.txt"

# The command line and its manual page.
"$prefix/bin/dravlin" --version
[ -f "$prefix/share/man/man1/dravlin.1" ]
man -l "$prefix/share/man/man1/dravlin.1" >/dev/null 2>&1 || groff -man -Tutf8 "$prefix/share/man/man1/dravlin.1" >/dev/null
echo "install test passed"
