#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
# As root it installs them itself; any other user needs sudo rights for it.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config python3 clang-format ccache lld
          qt6-base-dev fonts-dejavu-core libminizip-dev zlib1g-dev libxml2-dev
          libfreexl-dev libmimalloc-dev poppler-utils
          libgtest-dev libgmock-dev unrtf dbus-daemon python3-dbus)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1 || ! sudo -v; then
        echo "install-deps: missing packages: ${missing[*]}" >&2
        echo "install-deps: run this script as root, or as a user with sudo rights, to install them" >&2
        exit 1
    fi
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
