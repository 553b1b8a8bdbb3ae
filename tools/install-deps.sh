#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
# As root it installs them itself; any other user needs sudo rights for it.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config python3 clang-format ccache lld
          qt6-base-dev fonts-dejavu-core libminizip-dev zlib1g-dev libxml2-dev
          libfreexl-dev libmimalloc-dev poppler-utils
          libgtest-dev libgmock-dev unrtf dbus-daemon python3-dbus locales)
# The decimal-comma tests run under German (Germany) settings.
test_locale=de_DE.UTF-8
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
as_root=()
become_root() { # exits when neither root nor sudo rights
    [ "$(id -u)" -eq 0 ] && return 0
    if ! command -v sudo >/dev/null 2>&1 || ! sudo -v; then
        echo "install-deps: missing $1" >&2
        echo "install-deps: run this script as root, or as a user with sudo rights, to install them" >&2
        exit 1
    fi
    as_root=(sudo)
}

if [ ${#missing[@]} -gt 0 ]; then
    become_root "packages ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# locale -a names it "de_DE.utf8". The line that enables it goes last in locale.gen, once.
if ! locale -a 2>/dev/null | grep -qix "${test_locale/UTF-8/utf8}"; then
    become_root "the locale $test_locale"
    "${as_root[@]}" sed -i -e "/^$test_locale UTF-8\$/d" -e "\$a $test_locale UTF-8" /etc/locale.gen
    "${as_root[@]}" locale-gen
fi
