# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The portable Linux folder as a user meets it, on a bare X server (no window manager: what
one needs is not on the system under test): the program starts from the folder, its window
appears, the mouse pointer is the desktop cursor theme's hand over the name display (a link)
and its arrow over the button, and three presses of Enter and Space draw the three names of
the list, one round, each read from the name display over AT-SPI. Prints the start-up time
to a visible window, the median of five starts.
    portable.py FOLDER
Run it under the system's /usr/bin/python3 on an X server with a D-Bus session
(tests/portable/run.sh sets that up). Every wait is bounded."""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "acceptance"))

import pyatspi  # noqa: E402
import xcursor  # noqa: E402
from kestrune_ui import (button_and_display, check, draw_round, failures, run,  # noqa: E402
                         stop, wait_for, window_named)

FOLDER = sys.argv[1]
PROGRAM = os.path.join(FOLDER, "kestrune")
NAMES = ["赵一", "钱二", "孙三"]
# The names Qt's xcb platform looks a theme's cursors up by, in its order.
ARROW = ("left_ptr", "default", "top_left_arrow", "left_arrow")
HAND = ("pointing_hand", "pointer", "hand1", "e29285e634086352946a0e7090d73106")


def start_program():
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return subprocess.Popen([PROGRAM], env=environment, cwd="/", stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)


def start_up_times():
    """Seconds from starting the program to its window being visible, for each of five."""
    times = []
    for _ in range(5):
        started = time.monotonic()
        program = start_program()
        try:
            if not wait_for(lambda: window_named("^Kestrune"), 30, 0.005):
                print(program.stderr.read1().decode(errors="replace") if program.poll()
                      is not None else "", end="")
                return None
            times.append(time.monotonic() - started)
        finally:
            stop(program)
    return times


def pointer_over(widget, names, what):
    """Moves the mouse to the middle of widget and checks that the server shows one of the
    images of the theme's cursor for names."""
    path = xcursor.theme_file(names)
    if not check(path is not None, f"the cursor theme has {what}"):
        return
    expected = xcursor.images(path)
    x, y, width, height = widget.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2))
    if not check(wait_for(lambda: xcursor.shown() in expected, 5),
                 f"over the {widget.getRoleName()}, the pointer is the theme's {what} ({path})"):
        shown = xcursor.shown()
        print(f"     shown: {shown[:4] if shown else None} (width, height, hot spot); the"
              f" theme's: {[image[:4] for image in expected]}", flush=True)


def main():
    with open(os.path.join(FOLDER, "名单.txt"), "w", encoding="utf-8") as file:
        file.write("\n".join(NAMES) + "\n")
    times = start_up_times()
    if not check(times is not None, "the window appears each time the program starts"):
        return
    print(f"     start-up to a visible window: median {statistics.median(times) * 1000:.0f} ms"
          f" of {', '.join(f'{t * 1000:.0f}' for t in times)}", flush=True)

    program = start_program()
    try:
        window = wait_for(lambda: window_named("^Kestrune"), 30)
        if not check(window, "the window opens"):
            return
        widgets = button_and_display(program, 20)
        if widgets is None:
            return
        button, label = widgets
        pointer_over(label, HAND, "hand")
        pointer_over(button, ARROW, "arrow")
        # No window manager gives it the focus: the keys go to the window that has it.
        run("xdotool", "windowfocus", "--sync", window[0])
        draw_round(button, label, NAMES)
    finally:
        stop(program)


main()
print(f"{'FAILED' if failures else 'passed'}: the portable folder", flush=True)
sys.exit(1 if failures else 0)
