#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes the README's picture, docs/screenshot.png, from the current program: the window with
# its title bar, just after a name was drawn from the sample list (data/名单.txt) as a user
# draws one, Enter to spin and Space to stop. The same file is the software centres'
# screenshot: docs/screenshot.png is what to publish as screenshot.png at the home page
# (KESTRUNE_HOME_PAGE), where the metainfo's <screenshot> points.
#
#   scripts/screenshot.sh [--here]
#
# It runs in a Debian 12 clean room of its own (scripts/clean-room.sh, room
# bookworm-screenshot), so that Qt, the fonts and the window manager's theme, and so the
# picture, are the same on every machine; with --here, on this machine instead (Debian 12 or
# 13), whose versions then decide the look. Either way it installs what it needs, builds the
# program in build/screenshot-RELEASE, and starts it on a private X server (Xvfb) under
# xfwm4: a window manager that honours what the window asks for, so the title bar has no
# minimise or maximise button (openbox, which the tests use, draws both). Every wait is
# bounded, and the X server, the window manager and the D-Bus session with what it started
# are stopped when it ends, fails or is interrupted.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
say() { printf 'screenshot: %s\n' "$*" >&2; }
die() { say "error: $*"; exit 1; }

case ${1:-} in
"") exec "$root/scripts/clean-room.sh" --name bookworm-screenshot --timeout 1800 bookworm \
    "$root/scripts/screenshot.sh" --here ;;
--here) ;;
*) die "unknown option $1: run scripts/screenshot.sh, or scripts/screenshot.sh --here to use this machine's Debian." ;;
esac

cd "$root"
scripts/install-deps.sh
# The X server and what reads it (xprop, xwininfo), keys, the capture; the window manager;
# the D-Bus session with the accessibility bus, over which the button's text is read.
scripts/apt-install.sh --no-recommends xvfb x11-utils xdotool imagemagick xfwm4 \
    dbus dbus-x11 at-spi2-core python3-pyatspi python3-gi

build=build/screenshot-$(. /etc/os-release && echo "$VERSION_CODENAME")
cmake --preset dev -B "$build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target kestrune
cp data/名单.txt "$build/名单.txt"

work=$(mktemp -d)
# Everything this script starts carries this mark, and so do the services D-Bus starts for
# them (which do not stay children of anything started here): the mark finds them all, and
# nothing else, when they are stopped.
export KESTRUNE_SCREENSHOT_RUN=$work
# The live processes that carry the mark, but for this script (which shows it too once bash
# has set a variable of its own environment) and the subshell this runs in. Those that have
# ended show no environment, and the folders are listed before grep starts, which carries
# the mark too; grep cannot read the environment of a process that ends meanwhile.
marked() {
    local environs=(/proc/[0-9]*/environ)
    grep -lzxF "KESTRUNE_SCREENSHOT_RUN=$work" "${environs[@]}" 2>/dev/null \
        | sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p' | grep -vxe "$$" -e "$BASHPID" || true
}
cleanup() {
    local status=$? pids _
    trap - EXIT INT TERM
    # Looked for again until none is left, for up to 5 s: a bus can still start a service
    # while the others stop.
    for _ in $(seq 50); do
        pids=$(marked)
        [ -n "$pids" ] || break
        kill -TERM $pids 2>/dev/null || true
        sleep 0.1
    done
    pids=$(marked)
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Up to 30 s: polls COMMAND every 0.05 s until it succeeds.
wait_until() {
    local _
    for _ in $(seq 600); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# A home, settings and runtime folder of its own: nothing of this user's desktop settings
# (a window manager theme, a Qt scale) changes the picture.
mkdir -m 700 "$work/home" "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config \
    XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE \
    QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI

# -noreset: a client that leaves before the window manager connects would otherwise reset it.
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$work/display" \
    2>"$work/xvfb.log" &
wait_until test -s "$work/display" || die "Xvfb did not start ($(tail -n1 "$work/xvfb.log")): install Debian's xvfb package and run this again."
export DISPLAY=":$(head -n1 "$work/display")"

eval "$(dbus-launch --sh-syntax)"
# No compositor: its shadows would be drawn around the frame, and the frame is the picture.
xfwm4 --compositor=off --sm-client-disable >"$work/xfwm4.log" 2>&1 &
wait_until sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
    || die "xfwm4 did not start ($(tail -n1 "$work/xfwm4.log")): install Debian's xfwm4 package and run this again."

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
    "$build/kestrune" >"$work/kestrune.log" 2>&1 &
program=$!
window=
find_window() { window=$(xdotool search --onlyvisible --pid "$program" --name '^Kestrune' | head -n1); [ -n "$window" ]; }
wait_until find_window || die "the Kestrune window did not open ($(tail -n1 "$work/kestrune.log")): build it with scripts/run.sh to see why."
wait_until sh -c "xprop -id $window WM_STATE | grep -q 'window state: Normal'" \
    || die "xfwm4 did not take on the Kestrune window: see that xfwm4 runs under Xvfb (xfwm4 --compositor=off)."

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
case $actions in *_NET_WM_ACTION_MINIMIZE* | *_NET_WM_ACTION_MAXIMIZE*)
    die "xfwm4 offers to minimise or maximise the window ($actions): take the picture under a window manager that honours the window's hints." ;;
esac

# The pointer off the window, so that no part of it is drawn hovered; the keys go to the
# window once the window manager has made it active and X has given it the focus.
xdotool mousemove 0 0
xdotool windowactivate "$window" 2>/dev/null || true
wait_until sh -c "[ \"\$(xdotool getactivewindow)\" = $window ] && [ \"\$(xdotool getwindowfocus)\" = $window ]" \
    || die "the Kestrune window did not get the keyboard focus under xfwm4: run this again on a less loaded machine."

# Over AT-SPI, as the acceptance tests read it: the button's text tells when the wheel turns
# and when it has stopped, and the display's text is the name drawn.
/usr/bin/python3 - "$program" "$build/名单.txt" <<'EOF' || die "no name was drawn: run tests/acceptance/run.sh on a build to see which key does not do its part."
import subprocess, sys, time
import pyatspi

START, STOP, PLACEHOLDER = "开始转动", "停止转动", "转转转"
pid = int(sys.argv[1])
with open(sys.argv[2], encoding="utf-8") as names_file:
    names = set(names_file.read().split())


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = predicate()
        except Exception:
            value = None
        if value:
            return value
        time.sleep(0.05)
    sys.exit(f"screenshot: gave up after {seconds} s waiting for {predicate.__doc__}")


def nodes(node):
    yield node
    for i in range(node.childCount):
        yield from nodes(node[i])


def program():
    """the program on the accessibility bus"""
    return next((a for a in pyatspi.Registry.getDesktop(0)
                 if a is not None and a.get_process_id() == pid), None)


app = wait_for(program, 30)


def widgets():
    """the button and the name display"""
    button = [n for n in nodes(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    display = [n for n in nodes(app) if n.name == PLACEHOLDER]
    return button and display and (button[0], display[0])


button, display = wait_for(widgets, 10)
subprocess.run(["xdotool", "key", "Return"], check=True, timeout=20)


def spinning():
    """the button to read 停止转动 after Enter"""
    return button.name == STOP


wait_for(spinning, 5)
# A few dozen of the 10 ms ticks, so that the stop draws a name.
time.sleep(0.5)
subprocess.run(["xdotool", "key", "space"], check=True, timeout=20)


def drawn():
    """the button to read 开始转动 after Space, and a name of the list on display"""
    return button.name == START and display.name in names and display.name


print("screenshot: drawn", wait_for(drawn, 5), file=sys.stderr)
EOF

# The frame is the window manager's window that holds the program's, a child of the root.
frame=$window
for _ in $(seq 10); do
    tree=$(xwininfo -tree -id "$frame")
    parent=$(sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
    [ "$parent" != "$(sed -n 's/.*Root window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")" ] || break
    frame=$parent
done
[ "$frame" != "$window" ] || die "the window has no frame: see that xfwm4 runs under Xvfb (xfwm4 --compositor=off)."
# What is on screen where the frame is, as the desktop shows it; metadata that would change
# with every run (times) left out.
import -window "$frame" -define png:exclude-chunk=date,time "$work/screenshot.png"
cp "$work/screenshot.png" docs/screenshot.png
say "wrote docs/screenshot.png ($(identify -format '%wx%h' docs/screenshot.png)); publish it as screenshot.png at the home page"
