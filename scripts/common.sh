# Shared by ./run and ./run-tests: install what is missing, configure, build.
# Sourced, not run.

PERSONNEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PERSONNEL_BUILD="${PERSONNEL_BUILD:-$PERSONNEL_ROOT/build}"

# ccache shares its results between checkouts in other folders (CI builds a
# fresh clone): paths under the project are hashed relative to it, and the
# folder a build runs in is not hashed (debug builds name it in their
# debugging information only).
export CCACHE_BASEDIR="$PERSONNEL_ROOT"
export CCACHE_NOHASHDIR=1

# Debian 12 packages the build, the program and the tests need.
PERSONNEL_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libqt6sql6-sqlite libqt6sql6-psql
  libsodium-dev libxlsxwriter-dev libbenchmark-dev libicu-dev libshp-dev
  libsqlite3-dev libarchive-dev dpkg-dev file
  libgraphviz-dev libqt6svg6-dev libpoppler-qt6-dev qt6-image-formats-plugins
  fonts-noto-core fonts-farsiweb
  postgresql-15 postgresql-client-15
  libzip-dev
  poppler-utils python3 python3-openpyxl python3-docx sqlite3
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "error: installing packages needs root; run as root or install sudo" >&2
    return 1
  fi
}

install_packages() {
  local missing=()
  local p
  for p in "${PERSONNEL_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "== installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

configure_build() {
  # A build folder made by another generator is replaced rather than fought.
  if [ -f "$PERSONNEL_BUILD/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$PERSONNEL_BUILD/CMakeCache.txt"; then
    rm -rf "$PERSONNEL_BUILD"
  fi
  if [ ! -f "$PERSONNEL_BUILD/build.ninja" ]; then
    # Extra configure arguments replace the default (./run-tests --sanitize).
    local args=(-DCMAKE_BUILD_TYPE=Release)
    if [ -n "${PERSONNEL_CMAKE_ARGS[*]:-}" ]; then
      args=("${PERSONNEL_CMAKE_ARGS[@]}")
    fi
    cmake -S "$PERSONNEL_ROOT" -B "$PERSONNEL_BUILD" -G Ninja "${args[@]}"
  fi
}

build_targets() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake --build "$PERSONNEL_BUILD" -j "$jobs" ${1:+--target "$@"}
}
