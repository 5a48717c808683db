"""What the tests that drive the real window share: the facts a user sees, and the helpers that
reach the window over X (xdotool) and its widgets over AT-SPI. Every wait is bounded."""

import re
import subprocess
import time

import pyatspi

# Literals on purpose: an end-to-end test checks what a user sees byte for byte, pixel for pixel.
START, STOP = "开始转动", "停止转动"
PLACEHOLDER = "转转转"
CLIENT_WIDTH, CLIENT_HEIGHT = 325, 167

# The title: "Kestrune" until the first second has passed, then the elapsed time.
TITLE = re.compile(r"Kestrune(?:\((\d{2,}):([0-5]\d):([0-5]\d)\))?")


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
