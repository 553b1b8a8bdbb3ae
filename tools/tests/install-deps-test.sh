#!/usr/bin/env bash
# tools/install-deps.sh with every package and the test locale missing, run by
# root without sudo, by a user with sudo rights, and by users without them, and
# with everything there or only the locale missing, against stand-ins for the
# system's commands that log what they are asked to do.
set -euo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/install-deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A PATH holding only the stand-ins and the few real tools the script needs.
make_bin() { # $1: uid, $2: sudo answer (ok, refuse, none), $3: what is there (nothing, packages, all)
    local bin="$work/bin"
    rm -rf "$bin" && mkdir -p "$bin"
    for tool in grep env; do ln -s "$(command -v $tool)" "$bin/$tool"; done
    local there=${3:-nothing}
    if [ "$there" = nothing ]; then
        printf '#!/bin/bash\nexit 1\n' > "$bin/dpkg-query"
    else
        printf '#!/bin/bash\necho -n "install ok installed"\n' > "$bin/dpkg-query"
    fi
    if [ "$there" = all ]; then
        printf '#!/bin/bash\nprintf "C\\nPOSIX\\nde_DE.utf8\\n"\n' > "$bin/locale"
    else
        printf '#!/bin/bash\nprintf "C\\nPOSIX\\n"\n' > "$bin/locale"
    fi
    for tool in sed locale-gen; do
        printf '#!/bin/bash\necho "%s${*:+ $*}" >> "%s/log"\n' "$tool" "$work" > "$bin/$tool"
    done
    printf '#!/bin/bash\necho %s\n' "$1" > "$bin/id"
    printf '#!/bin/bash\necho "apt-get $* frontend=${DEBIAN_FRONTEND:-}" >> "%s/log"\n' "$work" > "$bin/apt-get"
    case "$2" in
    ok) printf '#!/bin/bash\n[ "$1" = -v ] && exit 0\necho "sudo $1" >> "%s/log"\nexec env -u DEBIAN_FRONTEND "$@"\n' "$work" > "$bin/sudo" ;;
    refuse) printf '#!/bin/bash\necho "sudo refused" >> "%s/log"\nexit 1\n' "$work" > "$bin/sudo" ;;
    esac
    chmod +x "$bin"/*
}

check() { # $1: what, $2: uid, $3: sudo answer, $4: expected status, $5: expected log, $6: what is there
    make_bin "$2" "$3" "${6:-nothing}"
    rm -f "$work/log" && touch "$work/log"
    local status=0
    PATH="$work/bin" /usr/bin/env -u DEBIAN_FRONTEND /bin/bash "$script" > "$work/out" 2>&1 || status=$?
    local log
    log=$(cat "$work/log")
    if [ "$status" != "$4" ] || [ "$log" != "$5" ]; then
        echo "FAILED: $1: status $status (expected $4), commands:"
        echo "$log"
        echo "expected:"
        echo "$5"
        echo "output:"
        cat "$work/out"
        failures=$((failures + 1))
    fi
    if [ "$4" != 0 ] && ! grep -q "as root, or as a user with sudo rights" "$work/out"; then
        echo "FAILED: $1: the user is not told what to do"
        cat "$work/out"
        failures=$((failures + 1))
    fi
}

installed="apt-get install -y --no-install-recommends g++ cmake ninja-build pkg-config python3 clang-format ccache lld qt6-base-dev fonts-dejavu-core libminizip-dev zlib1g-dev libxml2-dev libfreexl-dev libmimalloc-dev poppler-utils libgtest-dev libgmock-dev unrtf dbus-daemon python3-dbus locales frontend=noninteractive"
# The locale is made once the packages are there: enabled by one line at the end of /etc/locale.gen, then generated.
made="sed -i -e /^de_DE.UTF-8 UTF-8\$/d -e \$a de_DE.UTF-8 UTF-8 /etc/locale.gen
locale-gen"
check "root without sudo" 0 none 0 "apt-get update frontend=
$installed
$made"
check "user with sudo rights" 1000 ok 0 "sudo apt-get
apt-get update frontend=
sudo env
$installed
sudo sed
sed -i -e /^de_DE.UTF-8 UTF-8\$/d -e \$a de_DE.UTF-8 UTF-8 /etc/locale.gen
sudo locale-gen
locale-gen"
check "user whose sudo refuses" 1000 refuse 1 "sudo refused"
check "user without sudo" 1000 none 1 ""
check "root with the packages but not the locale" 0 none 0 "$made" packages
check "user without sudo with the packages but not the locale" 1000 none 1 "" packages
check "root with everything there" 0 none 0 "" all
exit $((failures > 0))
