#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing), then
# configures and builds one build folder.
#   scripts/setup.sh DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ ninja-build pkg-config libsdl2-dev libvorbis-dev libgtest-dev libgmock-dev
          libstb-dev fonts-dejavu-core libegl-mesa0 libgl1-mesa-dri libgl-dev libegl-dev clang
          libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Another installation may hold the package manager's lock: each apt-get
# call waits for it, up to ZK_APT_WAIT seconds (default 600) in all, with a
# message while it waits, and fails with a clear line when time runs out.
apt_wait="${ZK_APT_WAIT:-600}"
apt_run() {
  local deadline=$((SECONDS + apt_wait)) log rc said=""
  log=$(mktemp)
  while true; do
    rc=0
    $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=5 "$@" 2>"$log" || rc=$?
    if [ $rc -eq 0 ]; then rm -f "$log"; return 0; fi
    if ! grep -qiE "could not get lock|unable to acquire|lock-frontend|is another process using it" "$log"; then
      cat "$log" >&2; rm -f "$log"; return $rc
    fi
    if [ $SECONDS -ge $deadline ]; then
      cat "$log" >&2; rm -f "$log"
      echo "setup: the package manager stayed busy for ${apt_wait}s (another installation holds its lock); try again later" >&2
      return 1
    fi
    if [ -z "$said" ]; then
      echo "setup: another installation holds the package manager's lock; waiting up to ${apt_wait}s..." >&2
      said=1
    fi
    sleep 5
  done
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  apt_run update -qq
  apt_run install -y -qq "${missing[@]}"
fi

dir="$1"
shift
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
