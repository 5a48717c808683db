# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The steps of the Debian package tests (tests/package-install.sh, tests/portable/run.sh),
# sourced by both: installing a package with apt as a user does, the edited name list that
# each step must keep, and the removal and purge that must leave nothing of it.
export DEBIAN_FRONTEND=noninteractive
edited_list="我的名单"
installed_files=()

fail() { echo "FAIL: $*" >&2; exit 1; }

# purge_left_over: a run that stopped half-way may have left the package installed.
purge_left_over() {
    if dpkg-query -W -f='${Status}' kestrune 2>/dev/null | grep -qv 'not-installed'; then
        apt-get purge -y kestrune >/dev/null
    fi
}

# install_package DEB [APT-OPTION...]: DEB with apt, over whatever version is installed,
# with what it depends on; its files are remembered for the purge's check.
install_package() {
    local deb=$1 version
    shift
    apt-get install -y --allow-downgrades "$@" "$deb" >/dev/null
    version=$(dpkg-deb -f "$deb" Version)
    [ "$(dpkg-query -W -f='${Version}' kestrune)" = "$version" ] ||
        fail "apt did not install $version"
    mapfile -t -O "${#installed_files[@]}" installed_files < <(dpkg -L kestrune)
}

edit_list() { echo "$edited_list" >/etc/kestrune/名单.txt; }

# list_kept WHAT: the edited list is still there after WHAT.
list_kept() {
    [ "$(cat /etc/kestrune/名单.txt 2>/dev/null)" = "$edited_list" ] ||
        fail "$1 did not keep the edited name list"
}

# remove_and_purge: apt remove keeps the edited list, as a conffile is kept; the purge
# leaves nothing of any version installed, and what it pulled in goes too, so that the next
# run resolves its dependencies again.
remove_and_purge() {
    edit_list
    apt-get remove -y kestrune >/dev/null
    list_kept "apt remove"
    apt-get purge -y kestrune >/dev/null
    apt-get autoremove --purge -y >/dev/null
    ! dpkg-query -W -f='${Status}' kestrune 2>/dev/null | grep -qv 'not-installed' ||
        fail "dpkg still knows the package after purge"
    local file files left=()
    mapfile -t files < <(printf '%s\n' "${installed_files[@]}" | sort -u)
    for file in "${files[@]}"; do
        # Folders such as /usr/share/applications belong to other packages too.
        [ -d "$file" ] && [ "$(basename "$file")" != kestrune ] && continue
        [ -e "$file" ] || [ -L "$file" ] && left+=("$file")
    done
    [ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
    [ ! -e /etc/kestrune ] || fail "left after purge: /etc/kestrune"
}
