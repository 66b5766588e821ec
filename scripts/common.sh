# Shared by the scripts: installs what is missing and configures builds.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-wqy-zenhei
  qt6-base-private-dev qt6-l10n-tools qt6-translations-l10n libqcustomplot-dev
  xvfb xauth locales e2fsprogs btrfs-progs xfsprogs)
# Only ./scripts/harden needs these: clang and libFuzzer's runtime.
HARDEN_PACKAGES=(clang libclang-rt-14-dev)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# ensure_packages [extra packages...]: PACKAGES and the extra ones.
ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  # The conversion tests run once under a German locale.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    as_root sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen
  fi
}

# Parallel jobs: JOBS or CMAKE_BUILD_PARALLEL_LEVEL where set; otherwise as
# many as there are cores, but no more than the available memory carries
# (one compilation of a chart unit takes up to about 1 GB).
default_jobs() {
  local cores gib
  cores="$(nproc)"
  gib="$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo 2>/dev/null || true)"
  [ -n "$gib" ] || gib="$cores"
  [ "$gib" -lt "$cores" ] && cores="$gib"
  [ "$cores" -lt 1 ] && cores=1
  echo "$cores"
}
JOBS="${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(default_jobs)}}"

# configure_build DIR BUILD_TYPE [cmake args...]
configure_build() {
  local dir="$1" type="$2"
  shift 2
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
}
