#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The screen-reader test: installs the build into a scratch prefix, then runs Orca and the
# installed program on Xvfb with openbox and an accessibility bus, and checks what Orca says
# of each draw (tests/acceptance/screen_reader.py). With --folder, the program of an unpacked
# portable Linux folder (a copy of it) instead. Given a SCRIPT, runs it in the test's place,
# with the same arguments (bench/orca_spin.py measures Orca beside a spin).
#   tests/acceptance/screen-reader.sh BUILD_DIR | --folder FOLDER [SCRIPT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)

# Orca starts the speech server, which leaves as a daemon, with its synthesis module; a
# blocked one ignores SIGTERM. Everything started from here carries this mark, by which it
# is found and stopped at the end.
export KESTRUNE_SCREEN_READER_TEST=$work
stop_what_was_started() {
    local process
    for process in /proc/[0-9]*; do
        [ "${process#/proc/}" != $$ ] || continue
        grep -qszxF "KESTRUNE_SCREEN_READER_TEST=$work" "$process/environ" \
            && kill -KILL "${process#/proc/}" 2>/dev/null
    done
    return 0
}
trap 'stop_what_was_started; rm -rf "$work"' EXIT
if [ "$1" = --folder ]; then
    cp -r "$2" "$work/folder"
    program=$work/folder/kestrune
    shift 2
else
    cmake --install "$1" --prefix "$work/prefix" >/dev/null
    program=$work/prefix/bin/kestrune
    shift
fi
# Orca's settings, dconf's database and any speech server's socket go to a home and a
# runtime folder of the test's own, not the user's.
mkdir -m 0700 "$work/home" "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
# Sound goes nowhere, whether or not the machine has any: on no device the speech server
# would never finish an utterance, and Orca would say nothing after its first words.
printf 'default_driver=null\n' >"$HOME/.libao"
mkdir -p "$XDG_CONFIG_HOME"
cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'AudioOutputMethod "libao"\n' >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
# Orca says role names in English here, whatever the machine's language.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=
# Orca stops every other Orca of its user on the machine when it starts (--replace), and
# without that would not start beside one: so the test runs in a process namespace of its
# own, where its Orca is the only one, and another test's Orca, or the user's, is left alone.
isolate=(unshare --pid --fork --mount-proc)
[ "$(id -u)" -eq 0 ] || isolate=(unshare --map-root-user --pid --fork --mount-proc)
"${isolate[@]}" "$here/../xvfb-run.sh" dbus-run-session -- \
    /usr/bin/python3 "${1:-$here/screen_reader.py}" "$program" "${ORCA_LOG:-$work/orca.log}"
