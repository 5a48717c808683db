# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the tests that drive the real window share: the facts a user sees, and the helpers that
reach the window over X (xdotool) and its widgets over AT-SPI. Every wait is bounded."""

import os
import re
import shutil
import subprocess
import time

import pyatspi

# Literals on purpose: an end-to-end test checks what a user sees byte for byte, pixel for pixel.
START, STOP = "开始转动", "停止转动"
PLACEHOLDER = "转转转"
CLIENT_WIDTH, CLIENT_HEIGHT = 325, 167

# The title: "Kestrune" until the first second has passed, then the elapsed time.
TITLE = re.compile(r"Kestrune(?:\((\d{2,}):([0-5]\d):([0-5]\d)\))?")


# What failed, in the words of each failed check.
failures = []


def check(condition, what):
    """Prints what was checked, ok or FAIL, and records it when it failed; returns condition."""
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def wait_for(predicate, seconds=10.0, step=0.05):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return None


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=20).stdout


def window_named(pattern):
    """Visible windows whose title matches pattern, case and all (xdotool's own search
    ignores case)."""
    found = []
    for window in run("xdotool", "search", "--onlyvisible", "--name", ".").split():
        if re.search(pattern, run("xdotool", "getwindowname", window).strip()):
            found.append(window)
    return found


def window_manager():
    """The check window the running window manager announces on the root window, or None."""
    match = re.search(r"window id # (0x[0-9a-fA-F]+)",
                      run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
    return match.group(1) if match else None


def managed(window):
    """Whether the window manager has taken window on: it sets WM_STATE on what it manages."""
    return "window state: Normal" in run("xprop", "-id", window, "WM_STATE")


def viewable(window):
    """Whether window is mapped and on screen; False once it is unmapped or destroyed."""
    return "IsViewable" in run("xwininfo", "-id", window)


def focus():
    """The window the window manager calls active, and the one with the X input focus."""
    return run("xdotool", "getactivewindow").strip(), run("xdotool", "getwindowfocus").strip()


def activate(window, seconds=20.0):
    """Asks the window manager to activate window and waits until it is both active (the
    window its key bindings act on) and focused (the one X sends keys to). Returns whether
    it got there and the (active, focused) pair seen last."""
    run("xdotool", "windowactivate", window)
    seen = [focus()]

    def focused():
        seen[0] = focus()
        return seen[0] == (window, window)

    return bool(wait_for(focused, seconds)), seen[0]


def explain(process, window):
    """Prints what X and the process look like when closing window did not end process: whether
    a window manager runs and which window it has focused, and, while the process lives, what
    each of its threads waits in (kernel and stack) and whether it ends given 20 s more."""
    print(f"     window manager {window_manager()}, (active, focused) {focus()}; window {window}"
          f" viewable {viewable(window)}, managed {managed(window)}", flush=True)
    if process.poll() is not None:
        print(f"     the program has ended, status {process.returncode}", flush=True)
        return
    try:
        for task in sorted(os.listdir(f"/proc/{process.pid}/task")):
            base = f"/proc/{process.pid}/task/{task}"
            with open(f"{base}/comm") as comm, open(f"{base}/stat") as stat, \
                    open(f"{base}/wchan") as wchan:
                state = stat.read().rsplit(")", 1)[1].split()[0]
                print(f"     thread {task} {comm.read().strip()}: {state} in {wchan.read()}",
                      flush=True)
    except OSError as error:
        print(f"     /proc: {error}", flush=True)
    if shutil.which("gdb"):
        try:
            trace = subprocess.run(["gdb", "-p", str(process.pid), "-batch", "-ex",
                                    "thread apply all bt"], capture_output=True, text=True,
                                   timeout=60).stdout
            print("\n".join("     " + line for line in trace.splitlines()
                            if line.startswith(("Thread", "#"))), flush=True)
        except subprocess.TimeoutExpired:
            print("     gdb gave no backtrace within 60 s", flush=True)
    ended = wait_for(lambda: process.poll() is not None, 20)
    print(f"     given 20 s more the program {'ended' if ended else 'still runs'}", flush=True)


def button_and_display(process, seconds=10.0):
    """The started program's button and its name display (still showing the placeholder),
    over AT-SPI, once it is on the accessibility bus; None, after failing the check, if not."""
    app = wait_for(lambda: application(process.pid), seconds)
    if not check(app is not None, "the program is on the accessibility bus"):
        return None
    buttons = wait_for(lambda: with_role(app, pyatspi.ROLE_PUSH_BUTTON))
    labels = wait_for(lambda: [n for n in descendants(app) if n.name == PLACEHOLDER])
    if not check(buttons and labels, "button and name display are accessible"):
        return None
    return buttons[0], labels[0]


def draw_round(button, label, names):
    """Draws a round of names as a user does, Return to spin and Space to stop, in the window
    that has the keyboard focus, and checks that it draws each name once; False as soon as
    a key does not do its part."""
    drawn = []
    for _ in names:
        run("xdotool", "key", "Return")
        if not check(wait_for(lambda: button.name == STOP, 5), "Enter starts the spin"):
            return False
        time.sleep(0.3)
        run("xdotool", "key", "space")
        if not check(wait_for(lambda: button.name == START, 5), "Space stops the spin"):
            return False
        drawn.append(label.name)
    return check(sorted(drawn) == sorted(names), f"one round draws every name once: {drawn}")


def title_seconds(title):
    """The seconds a title counts (0 for the bare "Kestrune"), or None for any other title."""
    match = TITLE.fullmatch(title)
    if match is None:
        return None
    if match.group(1) is None:
        return 0
    hours, minutes, seconds = (int(part) for part in match.groups())
    return hours * 3600 + minutes * 60 + seconds


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(5)


def start_orca(*orca_arguments):
    """Starts an accessibility bus and the Orca screen reader on it, in the D-Bus session and
    home this runs in; returns both processes."""
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["gsettings", "set", "org.gnome.desktop.a11y.applications",
                    "screen-reader-enabled", "true"], timeout=20, check=True)
    orca = subprocess.Popen(["orca", "--replace", *orca_arguments],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return bus, orca


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def descendants(accessible):
    found = []
    stack = [accessible]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        found.append(node)
        try:
            stack.extend(node[i] for i in range(node.childCount))
        except Exception:
            pass
    return found


def with_role(app, role):
    return [node for node in descendants(app) if node.getRole() == role]
