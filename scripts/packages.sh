# The Debian packages that Dravlin needs, and the build steps that the set-up scripts share.
# Sourced by them; apt-get runs as root (directly or through sudo), and only for what is missing.
# Every name is a real package, not one that another only provides: dpkg-query reports only
# real packages as installed, so a provided name would be asked for on every run.

# Building and running the three programs.
DRAVLIN_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libcli11-dev libgmime-3.0-dev
  qt6-base-dev qt6-svg-dev fonts-dejavu-core
)

# Beside those, what the tests, the benchmarks, the sanitizer build, the Windows build under
# Wine (its pictures and icon rendered by rsvg-convert and icotool, its dialog font Wine's
# Tahoma), the X display tests (xclip reads what they copy), the HTML archive's tests (html5lib, headless Chromium) and the
# Debian packages (cpack's dpkg-shlibdeps and file, lintian) need.
DRAVLIN_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev googletest
  python3 groff-base notmuch python3-html5lib chromium
  clang libclang-rt-14-dev llvm
  xvfb xauth xdotool x11-utils openbox imagemagick xclip
  g++-mingw-w64-x86-64-posix wine64 unzip
  librsvg2-bin icoutils fonts-wine
  dpkg-dev file lintian
)

# The packages of the set named (build, or all) that are not installed, one line each.
dravlin_missing_packages() {
  local wanted=("${DRAVLIN_BUILD_PACKAGES[@]}")
  [ "$1" = all ] && wanted+=("${DRAVLIN_TEST_PACKAGES[@]}")
  local package
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || echo "$package"
  done
}

# Installs the packages of the set named (build, or all) that are missing, in one line of
# output; the package manager's own lines go to a log that is shown only when it fails.
dravlin_install_packages() {
  local missing
  mapfile -t missing < <(dravlin_missing_packages "$1")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  local log
  log=$(mktemp)
  if ! { "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
    >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Installing the packages failed." >&2
    return 1
  fi
  rm -f "$log"
}

# Configures build/ (warnings are errors under CI). DRAVLIN_REQUIRE_ALL=ON, as the test command
# gives it, makes a missing dependency of any part an error instead of leaving the part out.
# The tree is configured for /usr, as the Debian packages install, so that cpack packages it
# as it is built (cmake --install --prefix still installs it anywhere).
dravlin_configure() {
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DDRAVLIN_WERROR=$werror "$@"
}
