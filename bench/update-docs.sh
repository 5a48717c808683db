#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the benchmarks and writes docs/benchmarks.md from what they print: one table per
# platform, with its date and the machine it ran on, and the page's fixed text around them.
# The page is made whole here; edit this script, not the page.
#   bench/update-docs.sh            Linux (bench/run-all.sh on build/dev), and Windows
#                                   (bench/run-windows.sh) when both Windows builds exist
#   bench/update-docs.sh linux      Linux only; the Windows figures on the page are kept
#   bench/update-docs.sh windows    Windows only; the Linux figures on the page are kept
#   bench/update-docs.sh none       no benchmark: the page's text written again, figures kept
# Run it after scripts/test.sh has built everything, on a machine idle but for it: the
# figures are of processor time, which other work on the machine changes.
set -euo pipefail
cd "$(dirname "$0")/.."

page=docs/benchmarks.md
windows_builds=(build/windows build/windows7)

say() { printf 'update-docs: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

windows_built() {
    local build
    for build in "${windows_builds[@]}"; do
        [ -f "$build/cmake/bench_spin.exe" ] && [ -f "$build/cmake/bench_startup.exe" ] || return 1
    done
}

linux=0 windows=0
case ${1:-} in
"") linux=1; windows_built && windows=1 ;;
linux) linux=1 ;;
windows) windows=1 ;;
none) ;;
*) echo "usage: bench/update-docs.sh [linux | windows | none]" >&2; exit 2 ;;
esac
if [ "$linux" -eq 1 ] && [ ! -x build/dev/bench/bench_spin ]; then
    die "no build/dev/bench/bench_spin: run scripts/test.sh (or build the dev preset) first"
fi
if [ "$windows" -eq 1 ] && ! windows_built; then
    die "no Windows benchmarks in ${windows_builds[*]}: run scripts/test.sh first"
fi

# The machine, as a reader compares one with another: processor model and count, and the
# Debian release.
machine() {
    local model count all release
    model=$(sed -n 's/^model name[[:space:]]*: *//p' /proc/cpuinfo | head -n1)
    count=$(nproc)
    all=$(grep -c '^processor' /proc/cpuinfo || true)
    [ "$count" = "$all" ] || count="$count of its $all"
    release=$(. /etc/os-release && echo "${PRETTY_NAME:-unknown}")
    [ ! -f /etc/debian_version ] || release+=", $(cat /etc/debian_version)"
    echo "${model:-an unknown processor}, $count processors; $release"
}

# The section NAME of the page as it is, between its marks, or nothing.
kept() {
    [ -f "$page" ] || return 0
    awk -v begin="<!-- begin $1 -->" -v end="<!-- end $1 -->" '
        $0 == end { inside = 0 }
        inside { print }
        $0 == begin { inside = 1 }' "$page"
}

# measure COMMAND...: runs COMMAND and prints a section made of its output.
measure() {
    local output started load
    output=$(mktemp)
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    started=$(date -u '+%Y-%m-%d %H:%M UTC')
    say "running $*"
    "$@" >"$output" || { rm -f "$output"; die "$* failed: the page is left as it was"; }
    echo "Measured on $started, on $(machine), by \`$*\` (load average before the run:" \
        "$load)."
    echo
    sed 's/^/    /; s/[[:space:]]*$//' "$output"
    rm -f "$output"
}

# section NAME RUN COMMAND...: the section measured anew when RUN is 1, or else as the page
# has it.
section() {
    local name=$1 run=$2
    shift 2
    if [ "$run" -eq 1 ]; then
        measure "$@"
    elif [ -n "$(kept "$name")" ]; then
        kept "$name"
    else
        echo "Not measured yet: \`bench/update-docs.sh $name\` writes the figures here."
    fi
}

# Both sections first, so that a failed run leaves the page as it was.
linux_section=$(section linux "$linux" bench/run-all.sh build/dev)
windows_section=$(section windows "$windows" bench/run-windows.sh "${windows_builds[@]}")

new=$(mktemp "$page.XXXXXX")
trap 'rm -f "$new"' EXIT
cat >"$new" <<EOF
<!--
SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>

SPDX-License-Identifier: GPL-3.0-or-later
-->

# Benchmarks

What Kestrune costs while it spins, at start-up and with large name lists, on Linux and, under
Wine, for both Windows zips. Each table below is the latest one, with the date and the machine
it was measured on. The whole page is written by \`bench/update-docs.sh\`, from what the
benchmark programs print; to update it, run that script on a machine idle but for it, after
\`scripts/test.sh\` has built everything.

## What the figures mean

Each measure of Kestrune is set beside a floor measured in the same run, on the same machine:
a plain Qt window doing the same thing with Qt's stock widgets. The floor is "bare QLabel" when
spinning (a window whose 10 ms timer sets the text of a plain \`QLabel\` in the same font) and
"bare Qt" at start-up (a window with a label in the same font and a button). The ratios to the
floor tell more than the times themselves, which depend on the machine.

Spinning (\`bench_spin\`): each subject spins for the time given, in turns with the
others, so that the machine's changing load falls on all of them.

- "Form1" is Kestrune's own window, spinning through 30 short names; "Form1, long names" the
  same through 30 names of 4 to 30 characters, most of them drawn smaller to fit, the longest
  cut; "Form1, big pool" the window with a pool of a million names.
- "floor: empty" is Kestrune's display repainted every 10 ms with nothing in it: what every
  tick costs, whatever it draws, the lowest a tick can cost.
- ticks/s is how many times a second the display changed (the timer asks for 100); median,
  p99 and max are the times between changes, in milliseconds.
- cpu/tick is the processor time the program used for each change, in milliseconds (the
  median of the turns), and core the share of one processor core that makes.
- paints/tick is how often the display was painted for each change.
- The ratios below each table compare cpu per tick: Form1 against the bare QLabel (under 1,
  Kestrune costs less than a plain Qt window), long names against short ones, and Form1
  against the empty display.

With accessibility on: the same spin with Qt's accessibility bridge on, an AT-SPI bus and its
registry, and one client that takes in every event and reads the role and name of the object it
comes from, as the Orca screen reader does (\`bench/with-atspi.sh\`). Then Orca itself: its
processor time, and Kestrune's, while Kestrune stands stopped and while it spins
(\`bench/orca_spin.py\`, in the screen-reader test's set-up).

Start-up (\`bench_startup\`): from the start of the process to the window being mapped and
first painted, the peak memory, and the share of a core the program uses while it stands idle,
stopped.

Name lists (\`bench_namelist\`): the time to load lists of a thousand to a million names
in three encodings, the time of one stop in a pool of a million names (the removal of a name),
and the memory a name takes.

Under Wine, the figures are those of Wine on Linux, not of Windows: they compare Kestrune with
the bare Qt window, both built for Windows on the same Qt, not Windows with Linux. The Qt 6.8
build runs in Debian's Wine; the Qt 5.15 build, 32-bit, runs as Windows 7 in the project's own
Wine in its new WoW64 mode (see [Windows](windows.md)). The ratios move from run to run;
compare the figures of one table.

## Linux

<!-- begin linux -->
$linux_section
<!-- end linux -->

## Windows, under Wine

<!-- begin windows -->
$windows_section
<!-- end windows -->
EOF
mv "$new" "$page"
trap - EXIT
say "wrote $page"
