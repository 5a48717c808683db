# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs the installed Kestrune on a Wayland session, each time as a user might have it set up,
and checks the platform it ends up on: XWayland where it is there and the user chose nothing,
otherwise Wayland with one line on standard error. On XWayland it checks where the window asks
to go; on either it draws a name through AT-SPI. Every wait is bounded, and every program this
test starts is stopped by its PID.
    wayland.py PREFIX WAYLAND_SOCKET X_DISPLAY"""

import os
import re
import subprocess
import sys
import tempfile

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "acceptance"))
from kestrune_ui import (CLIENT_HEIGHT, CLIENT_WIDTH, PLACEHOLDER, START, STOP, TITLE,  # noqa: E402
                         application, check, descendants, failures, run, stop, wait_for,
                         window_named, with_role)

PREFIX, SOCKET, X_DISPLAY = sys.argv[1:4]
PROGRAM = os.path.join(PREFIX, "bin", "kestrune")
NAME_LIST = os.path.join(PREFIX, "lib", "kestrune", "名单.txt")
NAMES = ["赵一", "钱二", "孙三", "李四", "周五"]
WARNING = "On Wayland this window cannot stay on top "

# The helpers' xdotool, xprop and xwininfo look at weston's X server.
os.environ["DISPLAY"] = X_DISPLAY


def start_program(session, arguments, stderr):
    """Starts the program with the display variables of session alone, none inherited."""
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("WAYLAND_DISPLAY", "DISPLAY", "XDG_SESSION_TYPE",
                                  "QT_QPA_PLATFORM", "QT_MESSAGE_PATTERN")}
    environment.update(session, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    return subprocess.Popen([PROGRAM, *arguments], env=environment, cwd="/",
                            stdout=subprocess.DEVNULL, stderr=stderr)


def own_x_windows(pid):
    """The X windows on weston's X server that say they belong to process pid."""
    return run("xdotool", "search", "--pid", str(pid)).split()


def numbers(text):
    return [int(value) for value in re.findall(r"-?\d+", text)]


def x_window_checks(program):
    """The window is an X11 one of the client size, and asks for the centred position."""
    windows = wait_for(lambda: [w for w in window_named("^Kestrune") if w in own_x_windows(
        program.pid)], 30)
    if not check(windows, f"an X11 window titled Kestrune on {X_DISPLAY}"):
        return
    window = windows[0]
    info = run("xwininfo", "-id", window)
    size = re.search(r"Width: (\d+)\s+Height: (\d+)", info)
    check(size and (int(size.group(1)), int(size.group(2))) == (CLIENT_WIDTH, CLIENT_HEIGHT),
          f"client size {size and size.groups()}, {CLIENT_WIDTH} x {CLIENT_HEIGHT} expected")

    # weston's window manager puts the window where it likes; what the program asked for is
    # in the size hints that Qt writes before the window is mapped. That is centred on the
    # window's own size: the frame's extents come from the window manager once it is mapped
    # (weston 14 draws one, weston 10 did not), as on any X11 desktop.
    hints = run("xprop", "-id", window, "WM_NORMAL_HINTS")
    asked = re.search(r"(?:user|program) specified location: (-?\d+), (-?\d+)", hints)
    root = re.search(r"Width: (\d+)\s+Height: (\d+)", run("xwininfo", "-root"))
    extents = numbers(run("xprop", "-id", window, "_NET_FRAME_EXTENTS").partition("=")[2])
    left, right, top, bottom = extents if len(extents) == 4 else (0, 0, 0, 0)
    width, height = int(root.group(1)), int(root.group(2))
    centred = (max(width // 2 - CLIENT_WIDTH // 2, 0), max(height // 2 - CLIENT_HEIGHT // 2, 0))
    actual = re.search(r"Absolute upper-left X:\s+(-?\d+)\s+Absolute upper-left Y:\s+(-?\d+)",
                       info)
    print(f"     screen {width} x {height}, frame extents {(left, right, top, bottom)}, "
          f"placed by weston at {actual and actual.groups()}", flush=True)
    check(asked and (int(asked.group(1)), int(asked.group(2))) == centred,
          f"asks for {asked and asked.groups()}, centred is {centred}")


def draw(program):
    """Starts and stops the wheel through AT-SPI; returns the name left on display."""
    app = wait_for(lambda: application(program.pid), 30)
    if not check(app is not None, "the program is on the accessibility bus"):
        return None
    # Qt shows the plain top-level widget as a filler, the application's child.
    windows = wait_for(lambda: [window for window in (app[i] for i in range(app.childCount))
                                if window is not None and TITLE.fullmatch(window.name or "")
                                and window.getState().contains(pyatspi.STATE_SHOWING)], 30)
    if not check(windows, f"a window titled Kestrune shows: {windows and windows[0].name!r}"):
        return None
    buttons = wait_for(lambda: with_role(app, pyatspi.ROLE_PUSH_BUTTON), 10)
    labels = wait_for(lambda: [n for n in descendants(app) if n.name == PLACEHOLDER], 10)
    if not check(buttons and labels, "button and name display are accessible"):
        return None
    button, label = buttons[0], labels[0]

    def press():
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if not check("Press" in names, f"the button's actions {names} include Press"):
            return False
        action.doAction(names.index("Press"))
        return True

    if not (check(button.name == START, f"the button reads {button.name!r}") and press()):
        return None
    if not check(wait_for(lambda: button.name == STOP, 10), "pressing starts the spin"):
        return None
    first = wait_for(lambda: label.name if label.name in NAMES else None, 10)
    if not check(first, f"the display leaves {PLACEHOLDER} for a name: {label.name!r}"):
        return None
    check(wait_for(lambda: label.name != first and label.name in NAMES, 10),
          f"the display goes on to other names: {first!r}, then {label.name!r}")
    if not press():
        return None
    if not check(wait_for(lambda: button.name == START, 10), "pressing again stops the spin"):
        return None
    drawn = label.name
    check(drawn in NAMES, f"the name left on display, {drawn!r}, is from the list")
    return drawn


def run_case(title, session, arguments, expected):
    print(f"-- {title}: {expected} expected", flush=True)
    with tempfile.TemporaryFile("w+", encoding="utf-8", errors="replace") as stderr:
        program = start_program(session, arguments, stderr)
        try:
            if expected == "xcb":
                x_window_checks(program)
            drawn = draw(program)
            if expected == "wayland" and drawn is not None:
                # By now the window is up and has drawn a name: had it gone to X, it would be
                # there.
                check(not own_x_windows(program.pid) and not window_named("^Kestrune"),
                      f"no X11 window for it on {X_DISPLAY}")
            check(program.poll() is None, "the program is still running")
        finally:
            stop(program)
        stderr.seek(0)
        lines = stderr.read().splitlines()
    warnings = [line for line in lines if line.startswith(WARNING)]
    wanted = 1 if expected == "wayland" else 0
    check(len(warnings) == wanted,
          f"{len(warnings)} line(s) about Wayland on standard error, {wanted} expected")
    for line in lines:
        print(f"     stderr: {line}", flush=True)


with open(NAME_LIST, "w", encoding="utf-8") as file:
    file.write("\r\n".join(NAMES) + "\r\n")

CASES = [
    ("a Wayland session with XWayland", {"WAYLAND_DISPLAY": SOCKET, "DISPLAY": X_DISPLAY}, [],
     "xcb"),
    ("XWayland there, the user chose Wayland",
     {"WAYLAND_DISPLAY": SOCKET, "DISPLAY": X_DISPLAY, "QT_QPA_PLATFORM": "wayland"}, [],
     "wayland"),
    ("XWayland there, the user chose Wayland on the command line",
     {"WAYLAND_DISPLAY": SOCKET, "DISPLAY": X_DISPLAY}, ["-platform", "wayland"], "wayland"),
    ("a Wayland session without XWayland", {"WAYLAND_DISPLAY": SOCKET}, [], "wayland"),
]
for case in CASES:
    run_case(*case)
print(f"{len(CASES)} cases, {len(failures)} failed check(s)")
sys.exit(1 if failures else 0)
