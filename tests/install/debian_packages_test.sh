#!/usr/bin/env bash
# Builds the Debian packages (cpack -G DEB) into a scratch directory and checks them as Debian
# would take them: the three packages and what each holds, their dependencies, no search path in
# any binary, no lintian error; then unpacks them into a scratch root (dpkg -x) and starts
# dravlin --version and wdravlin -platform offscreen from there, with the library path set to
# the scratch root. Arguments: the build directory and the source directory. CMAKE and CPACK
# name the build's cmake and cpack (default: the ones on the PATH).
#
# A tree configured for /usr (as the set-up commands configure build/) is packaged as it is
# built; another is not what the packages install, so the packaged parts are then built afresh
# in a scratch tree for /usr.
set -euo pipefail
build_dir=$(realpath "$1")
source_dir=$(realpath "$2")
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "Debian packages test failed: $*" >&2
  exit 1
}

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
if [ "$prefix" != /usr ]; then
  echo "$build_dir is configured for $prefix: building the packaged parts for /usr in a scratch tree"
  build_dir=$scratch/tree
  "$cmake" -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DDRAVLIN_BUILD_TESTS=OFF -DDRAVLIN_BUILD_BENCH=OFF >/dev/null
  "$cmake" --build "$build_dir" --parallel "$(nproc)" --target dravlin dravlinw wdravlin >/dev/null
fi
packages=$scratch/packages
"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$packages" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")-1
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)
lib=usr/lib/$multiarch
deb() { echo "$packages/$1_${version}_$arch.deb"; }
found=$(cd "$packages" && ls -- *.deb | tr '\n' ' ')
expected="dravlin_${version}_$arch.deb libdravlinw-dev_${version}_$arch.deb libdravlinw1_${version}_$arch.deb "
[ "$found" = "$expected" ] || fail "cpack wrote $found, not $expected"

# What each package holds, file by file (directories aside), all owned by root.
check_contents() {
  local package=$1
  shift
  local listing wanted
  listing=$(dpkg -c "$(deb "$package")")
  if grep -v ' root/root ' <<<"$listing"; then fail "$package has files not owned by root"; fi
  wanted=$(printf '%s\n' "$@" usr/share/doc/"$package"/copyright usr/share/doc/"$package"/changelog.Debian.gz | sort)
  local files
  files=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort)
  [ "$files" = "$wanted" ] || fail "$package holds
$files
instead of
$wanted"
}
check_contents libdravlinw1 "$lib/libdravlinw.so.1" "$lib/libdravlinw.so.1.0"
check_contents libdravlinw-dev usr/include/dravlinw.h "$lib/libdravlinw.so" "$lib/pkgconfig/dravlinw.pc"
check_contents dravlin usr/bin/dravlin usr/bin/wdravlin usr/share/man/man1/dravlin.1.gz usr/share/man/man1/wdravlin.1.gz \
  usr/share/applications/wdravlin.desktop usr/share/icons/hicolor/scalable/apps/wdravlin.svg

# Dependencies: the library's own package at this version, the rest found from the binaries.
field() { dpkg-deb -f "$(deb "$1")" "$2"; }
[ "$(field libdravlinw-dev Depends)" = "libdravlinw1 (= $version)" ] ||
  fail "libdravlinw-dev depends on $(field libdravlinw-dev Depends)"
depends=$(field dravlin Depends)
for needed in "libdravlinw1 (= $version)" libc6 libgmime-3.0-0 libqt6widgets6 libstdc++6; do
  grep -qF "$needed" <<<"$depends" || fail "dravlin does not depend on $needed: $depends"
done
grep -qE '(^|, )libc6 ' <<<"$(field libdravlinw1 Depends)" ||
  fail "libdravlinw1 does not depend on libc6: $(field libdravlinw1 Depends)"
dpkg-deb -e "$(deb libdravlinw1)" "$scratch/control"
[ "$(cat "$scratch/control/shlibs")" = "libdravlinw 1 libdravlinw1 (= $version)" ] ||
  fail "libdravlinw1's shlibs file: $(cat "$scratch/control/shlibs")"
grep -qx 'activate-noawait ldconfig' "$scratch/control/triggers" || fail "libdravlinw1 does not trigger ldconfig"

lintian --fail-on error --tag-display-limit 0 "$packages"/*.deb >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian reports errors"; }

# Unpacked into a scratch root, the binaries have their soname and no search path; the programs
# start with the library of the scratch root.
root=$scratch/root
for package in libdravlinw1 libdravlinw-dev dravlin; do
  dpkg -x "$(deb "$package")" "$root"
done
objdump -p "$root/$lib/libdravlinw.so.1" | grep -q 'SONAME *libdravlinw\.so\.1$' || fail "the library has no soname libdravlinw.so.1"
for binary in "$root/usr/bin/dravlin" "$root/usr/bin/wdravlin" "$root/$lib/libdravlinw.so.1.0"; do
  if readelf -d "$binary" | grep -E 'RPATH|RUNPATH'; then fail "$binary has a library search path"; fi
done
[ "$(PKG_CONFIG_PATH=$root/$lib/pkgconfig pkg-config --variable=includedir dravlinw)" -ef "$root/usr/include" ] ||
  fail "dravlinw.pc does not find the header in the scratch root"
for program in dravlin wdravlin; do
  zcat "$root/usr/share/man/man1/$program.1.gz" | grep -q "^\.TH ${program^^} 1" ||
    fail "the manual page of $program does not unpack to a manual page"
done

export LD_LIBRARY_PATH=$root/$lib
ldd "$root/usr/bin/wdravlin" | grep -qF "libdravlinw.so.1 => $root/$lib/libdravlinw.so.1" ||
  fail "wdravlin does not load the scratch root's library"
reported=$("$root/usr/bin/dravlin" --version) || fail "dravlin --version failed"
[ "${reported%% (*}" = "dravlin ${version%-1}" ] || fail "dravlin --version printed $reported"
# wdravlin has no option to end by itself: started, it keeps running until it is stopped, and
# timeout stops it (status 124). It keeps its settings file in the directory it starts in.
mkdir -m 700 "$scratch/home" "$scratch/runtime"
status=0
(cd "$scratch/home" && XDG_RUNTIME_DIR=$scratch/runtime timeout 3 "$root/usr/bin/wdravlin" -platform offscreen) || status=$?
[ "$status" -eq 124 ] || fail "wdravlin -platform offscreen ended with status $status before it was stopped"
echo "Debian packages test passed"
