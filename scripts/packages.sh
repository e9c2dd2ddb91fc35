# Installs the Debian packages that building and testing Dravlin needs, when they are missing.
# Sourced by the set-up scripts; runs apt-get as root (directly or through sudo).

DRAVLIN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  python3 groff-base
  clang libclang-rt-14-dev llvm
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libgl-dev fonts-dejavu-core
  xvfb xauth xdotool imagemagick
  libgmime-3.0-dev notmuch
  g++-mingw-w64-x86-64-posix wine64 googletest unzip
)

dravlin_install_packages() {
  local missing=()
  local package
  for package in "${DRAVLIN_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds into build/ (warnings are errors under CI).
dravlin_build() {
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVLIN_WERROR=$werror
  cmake --build build --parallel
}
