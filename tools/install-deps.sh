#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(cmake ninja-build g++ lld pkg-config ccache qt6-base-dev nettle-dev libgtest-dev libgmock-dev
          libbenchmark-dev liblua5.4-dev fonts-liberation2 fonts-dejavu-core tzdata python3-pyasn1
          dante-server microsocks libqcustomplot-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# On a fresh machine the system's own updates often hold the package lock for a while: apt waits
# for it rather than failing at once.
lock_wait=600
echo "waiting up to ${lock_wait} s whenever another package manager holds the package lock"
apt=($sudo apt-get -o DPkg::Lock::Timeout="$lock_wait")
"${apt[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
