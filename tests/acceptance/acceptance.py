# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the installed Kestrune as a user would: real X key and mouse events (xdotool), the
window and its texts read over AT-SPI and xprop. Every wait is bounded, and everything this
test starts is stopped by its PID."""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import time

from kestrune_ui import (CLIENT_HEIGHT, CLIENT_WIDTH, PLACEHOLDER, START, activate,
                         application, button_and_display, check, descendants, draw_round,
                         explain, failures, managed, run, stop, viewable, wait_for,
                         window_manager, window_named)

PREFIX = sys.argv[1]
PROGRAM = os.path.join(PREFIX, "bin", "kestrune")
NAME_LIST = os.path.join(PREFIX, "lib", "kestrune", "名单.txt")
NAMES = ["赵一", "钱二", "孙三", "李四", "周五"]


def start_program():
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    return subprocess.Popen([PROGRAM], env=environment, cwd="/",
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def geometry(window):
    values = dict(line.split("=", 1) for line in run("xdotool", "getwindowgeometry", "--shell",
                                                     window).split())
    return {key: int(value) for key, value in values.items() if key != "SCREEN"}


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest(), os.stat(path).st_mtime_ns


def main_window_checks():
    with open(NAME_LIST, "w", encoding="utf-8") as file:
        file.write("\r\n".join(NAMES) + "\r\n")
    before = digest(NAME_LIST)
    program = start_program()
    try:
        windows = wait_for(lambda: window_named("^Kestrune"))
        if not check(windows, "the window opens"):
            return
        window = windows[0]
        # Frame, focus and Alt+F4 all come from the window manager: without it the checks
        # below would pass or fail for reasons of their own.
        if not check(wait_for(lambda: managed(window), 20),
                     f"the window manager ({window_manager()}) manages the window"):
            return
        title = run("xdotool", "getwindowname", window).strip()
        check(re.fullmatch(r"Kestrune(\(00:00:0\d\))?", title) is not None, f"title {title!r}")
        check(wait_for(lambda: run("xdotool", "getwindowname", window).strip()
                       .startswith("Kestrune(00:00:0"), 3),
              "the title shows the elapsed time")

        hints = run("xprop", "-id", window, "WM_NORMAL_HINTS")
        size = f"{CLIENT_WIDTH} by {CLIENT_HEIGHT}"
        check(f"minimum size: {size}" in hints and f"maximum size: {size}" in hints,
              f"fixed size {CLIENT_WIDTH} x {CLIENT_HEIGHT}")
        check("_NET_WM_STATE_ABOVE" in run("xprop", "-id", window, "_NET_WM_STATE"),
              "always on top")
        extents = [int(v) for v in re.findall(r"\d+", run("xprop", "-id", window,
                                                          "_NET_FRAME_EXTENTS").split("=")[-1])]
        where = geometry(window)
        screen = [int(v) for v in run("xdotool", "getdisplaygeometry").split()]
        left, right, top, bottom = extents if len(extents) == 4 else (0, 0, 0, 0)
        frame_left, frame_top = where["X"] - left, where["Y"] - top
        # Centred on the window's size; the frame the window manager adds afterwards may
        # shift it by its own width.
        expected_left = screen[0] // 2 - CLIENT_WIDTH // 2
        expected_top = screen[1] // 2 - CLIENT_HEIGHT // 2
        check(abs(frame_left - expected_left) <= left + right
              and abs(frame_top - expected_top) <= top + bottom,
              f"centred: frame at {frame_left},{frame_top}, expected {expected_left},{expected_top}")

        widgets = button_and_display(program)
        if widgets is None:
            return
        button, label = widgets
        check(button.name == START, f"button reads {button.name!r}")

        focused, seen = activate(window)
        if not check(focused, f"the window is active and focused: (active, focused) {seen}"):
            return
        if not draw_round(button, label, NAMES):
            return

        shown = label.name
        for key in ("Escape", "shift+Return", "ctrl+Return"):
            run("xdotool", "key", key)
            time.sleep(0.3)
            check(button.name == START and label.name == shown, f"{key} does nothing")

        # Alt+F4 asks the window manager to close the window, as its close box does; it acts
        # on the window it has focused, so that must be this one when the key goes down.
        focused, seen = activate(window)
        if not check(focused, f"the window is active and focused before Alt+F4: {seen}"):
            return
        run("xdotool", "key", "alt+F4")
        # First the window goes (the close was taken), then the program (it exits); each
        # wait is long enough for a loaded machine, and a failure shows which step stuck.
        pressed = time.monotonic()
        if not check(wait_for(lambda: not viewable(window), 10),
                     f"Alt+F4 closes the window ({time.monotonic() - pressed:.1f} s)"):
            explain(program, window)
            return
        if not check(wait_for(lambda: program.poll() is not None, 10),
                     f"closing the window ends the program ({time.monotonic() - pressed:.1f} s)"):
            explain(program, window)
    finally:
        stop(program)
    check(digest(NAME_LIST) == before, "the name list was never written")


def missing_file_checks():
    os.remove(NAME_LIST)
    program = start_program()
    try:
        boxes = wait_for(lambda: window_named("^kestrune$"))
        if not check(boxes, "a missing name list opens an error box titled 'kestrune'"):
            return
        check(not window_named("^Kestrune"), "the error box comes before the main window")
        app = wait_for(lambda: application(program.pid))
        expected = f'Cannot open file "{NAME_LIST}". No such file or directory.'
        texts = wait_for(lambda: [n.name for n in descendants(app) if n.name == expected], 5) \
            if app else None
        check(bool(texts), f"the box says {expected!r}")
        focused, seen = activate(boxes[0])
        if not check(focused, f"the error box is active and focused: {seen}"):
            return
        run("xdotool", "key", "Return")
        check(wait_for(lambda: window_named("^Kestrune")), "the main window opens after the box")
        labels = wait_for(lambda: [n for n in descendants(app) if n.name == PLACEHOLDER], 5) \
            if app else None
        check(bool(labels), f"with the name display reading {PLACEHOLDER}")
    finally:
        stop(program)


if not shutil.which("xdotool"):
    sys.exit("xdotool is missing")
main_window_checks()
missing_file_checks()
print(f"{1 if not failures else 0} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
