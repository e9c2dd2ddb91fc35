#!/usr/bin/env bash
# The zip of the Windows build: what it holds (wdravlin.exe too, where the build has it), the DLL's export table (names and ordinals), and
# two C programs built with mingw against its header and import library, run under Wine: one
# converts a sample as dravlin.exe does, one lists the sample cabinet through the list exports
# as the same program built on the build host does. Arguments: the Windows build directory,
# the source directory and the build host's own build directory (for its engine). CC names
# mingw's C compiler, OBJDUMP its objdump, WINE the command that runs a Windows program.
set -euo pipefail
build_dir=$1
source_dir=$2
host_build_dir=$3
cc=${CC:?}
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
read -r -a wine <<<"${WINE:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "Windows install test failed: $*" >&2
  exit 1
}
# A path of the build host as a Windows program reaches it under Wine.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

(cd "$build_dir" && cpack -G ZIP -B "$work/package" >/dev/null)
unzip -q "$work"/package/dravlin-*.zip -d "$work/unpacked"
root=$(echo "$work"/unpacked/dravlin-*)
for file in bin/dravlin.exe bin/dravlinw.dll lib/dravlinw.lib include/dravlinw.h README.md; do
  [ -f "$root/$file" ] || fail "the zip holds no $file"
done
# The desktop program, where the build has it, beside them: a program of the GUI subsystem, which
# opens no console window.
if [ -f "$build_dir/bin/wdravlin.exe" ]; then
  [ -f "$root/bin/wdravlin.exe" ] || fail "the zip holds no bin/wdravlin.exe"
  headers=$("$objdump" -p "$root/bin/wdravlin.exe")
  grep -q '^Subsystem.*(Windows GUI)' <<<"$headers" || fail "wdravlin.exe is no GUI program"
fi

# Exactly the eight exports, the six functions at ordinals 1 to 6 (programs import them by
# number). objdump numbers the name table from 0; the ordinal is that number plus the table's base.
exports=$("$objdump" -p "$root/bin/dravlinw.dll" | awk '
  /^Export Address Table -- Ordinal Base/ { base = $NF }
  /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
  names && /^$/ { names = 0 }
  names { gsub(/[][]/, ""); print $1 + base, $2 }' | sort -n | tr '\n' ' ')
expected="1 DRAVLINVER 2 DRAVLININIT 3 DRAVLINMAIN 4 DRAVLINEXIT 5 DLL_GETMESSAGELIST 6 DLL_GETFOLDERLIST 7 DLL_GETMESSAGELISTEX 8 DLL_GETFOLDERLISTEX "
[ "$exports" = "$expected" ] || fail "exports: $exports"

# The programs link through the zip's pkg-config file, against the import library.
export PKG_CONFIG_PATH=$root/lib/pkgconfig
for program in convert_sample list_cabinet; do
  # shellcheck disable=SC2046 # the flags are words of their own
  "$cc" -std=c99 -Wall -Wextra -Werror -o "$root/bin/$program.exe" "$source_dir/tests/install/$program.c" \
    $(pkg-config --cflags --libs dravlinw)
  "$objdump" -p "$root/bin/$program.exe" >"$work/$program.headers"
  grep -q 'DLL Name: dravlinw.dll' "$work/$program.headers" || fail "$program.exe does not import dravlinw.dll"
done

cp "$source_dir/samples/garden.art" "$work/garden.art"
"${wine[@]}" "$root/bin/convert_sample.exe" "$(windows_path "$work/program.txt")" "$(windows_path "$work/garden.art")" \
  >"$work/status.txt" || fail "convert_sample.exe failed: $(cat "$work/status.txt")"
grep -q '^garden.art  *0' "$work/status.txt" || fail "convert_sample.exe reported: $(cat "$work/status.txt")"
"${wine[@]}" "$root/bin/dravlin.exe" convert --ansi -o "$(windows_path "$work/dravlin.txt")" \
  "$(windows_path "$work/garden.art")" 2>/dev/null || fail "dravlin.exe failed"
[ -s "$work/program.txt" ] || fail "convert_sample.exe wrote nothing"
cmp -s "$work/program.txt" "$work/dravlin.txt" || fail "convert_sample.exe and dravlin.exe wrote different text"

# The cabinet lists through the exports: the same folders, paths and message counts as the
# build host's engine gives, paths aside ('\' and the Z: drive).
cp -r "$source_dir/samples/cabinet" "$work/cabinet"
"${wine[@]}" "$root/bin/list_cabinet.exe" "$(windows_path "$work/cabinet/CABINET")" | tr -d '\r' >"$work/windows.lists" ||
  fail "list_cabinet.exe failed"
"${HOST_CC:-cc}" -std=c99 -Wall -Wextra -Werror -o "$work/list_cabinet" "$source_dir/tests/install/list_cabinet.c" \
  -I"$source_dir/engine/include" -L"$host_build_dir/engine" -ldravlinw -Wl,-rpath,"$host_build_dir/engine"
"$work/list_cabinet" "$work/cabinet/CABINET" | sed "s|$work|$(windows_path "$work" | sed 's/\\/\\\\/g')|; s|/|\\\\|g" \
  >"$work/host.lists"
[ "$(wc -l <"$work/windows.lists")" -ge 3 ] || fail "list_cabinet.exe listed: $(cat "$work/windows.lists")"
diff "$work/host.lists" "$work/windows.lists" >&2 || fail "the lists differ from the build host's"
echo "Windows install test passed: the zip, the exports by ordinal, two C programs under Wine"
