# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the real Kestrune window on the X server in $DISPLAY (Xvfb with openbox) and checks
what a user sees: size, place and stacking of the window, the counting title, the spin started
and stopped with Return, the error box for a missing name list, and names read from lists in
several encodings. The Windows program besides: what a screen reader is told of each draw over
UI Automation, and the window under display scaling of 200 % and 150 % (150 % alone for the
Windows 7 build, on Qt 5.15, which runs as Windows 7: Windows 7 has one scale, set at sign-in).
    window_test.py FOLDER [UIA_TOOLS]
FOLDER holds kestrune.exe (run under Wine through scripts/wine-run.sh) or a Linux kestrune.
UIA_TOOLS is the build folder of tests/windows/uia (the recording uiautomationcore.dll and
uiaclient.exe); without it the screen reader's case is skipped.
Everything is read over X: xdotool/xprop/xwininfo for windows, screenshots (ImageMagick's
import) for pixels; Wine offers no accessibility bus to read widgets by. Every wait is bounded
and every program started here is stopped by its PID."""

import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run.sh")
SAMPLE_LIST = os.path.join(ROOT, "data", "名单.txt")

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 800
CLIENT_WIDTH, CLIENT_HEIGHT = 325, 167
DISPLAY_AREA = (0, 0, 325, 97)    # the name display, client coordinates: x, y, width, height
BUTTON_AREA = (136, 126, 73, 33)  # the 开始转动 button
FUCHSIA = (255, 0, 255)
MAIN_TITLE = re.compile(r"Kestrune(\((\d{2}):(\d{2}):(\d{2})\))?")
BOX_TITLE = "kestrune"

# A list whose names the display, and so a screen reader, reads otherwise than the file: "&"
# underlines the next character, "&&" is a plain "&". The list line and what is shown, in order
# of width on the display.
ANNOUNCED_NAMES = [("赵", "赵"), ("李&四", "李四"), ("王&&五", "王&五")]
# A line of the recording uiautomationcore.dll's notifications.txt.
NOTIFICATION = re.compile(r"kind=(\d+) processing=(\d+) text=(.*)")
NOTIFICATION_KIND_OTHER = 4
NOTIFICATION_PROCESSING_ALL = 2

# Display scaling as Windows sets it (HKCU\Control Panel\Desktop LogPixels, dots per inch),
# and the client area the window then has: 325 x 167 scaled, rounded up. Windows 7 has one
# scale for the whole system, set at sign-in: 144 dpi is its largest preset.
SCALES = [(192, 2.0, (650, 334)), (144, 1.5, (488, 251))]
LEGACY_SCALES = [(144, 1.5, (488, 251))]
# The Wine scripts/wine-run.sh runs (KESTRUNE_WINE, or Debian's), without address
# randomisation, as it runs Wine, and for the same reason.
WINE_DIR = os.environ.get("KESTRUNE_WINE") or "/usr/lib/wine"
WINE = ["setarch", "-R", os.path.join(WINE_DIR, "wine64")]
# Wine's error messages, and none of its others, in the output a failure shows.
WINE_ERRORS_ONLY = "-all,err+all"
WINESERVER = os.path.join(WINE_DIR, "wineserver")

# A loaded machine (or Wine's first start in a prefix) can take long to show a window.
START_TIMEOUT = float(os.environ.get("KESTRUNE_WINDOW_TEST_START_TIMEOUT", "90"))

passed = failed = 0


def check(condition, what, detail=""):
    """detail: a text, or a function that makes it, called only on a failure."""
    global passed, failed
    if condition:
        passed += 1
        print(f"ok   {what}", flush=True)
    else:
        failed += 1
        if callable(detail):
            detail = detail()
        print(f"FAIL {what}" + (f": {detail}" if detail else ""), flush=True)
    return condition


def output_tail(data, encoding="gbk"):
    """The end of a program's output; Wine's programs write in the ANSI code page, 936 here."""
    return data[-600:].decode(encoding, "replace").strip()


def run(*command, timeout=20):
    try:
        result = subprocess.run(command, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return b""
    return result.stdout


def wait_for(predicate, seconds, step=0.05):
    """predicate's first true value within seconds, else None."""
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(step)


# --- Windows over X -------------------------------------------------------------------------

def title(window):
    return run("xdotool", "getwindowname", window).decode("utf-8", "replace").rstrip("\n")


def visible_windows(pattern):
    """Mapped windows whose whole title matches pattern, case and all (xdotool's own search
    ignores case, and "kestrune" is the error box's title, "Kestrune..." the main window's)."""
    found = []
    for window in run("xdotool", "search", "--onlyvisible", "--name", "estrune").decode().split():
        if pattern.fullmatch(title(window)):
            found.append(window)
    return found


def seen_windows():
    """Every mapped window's title, for failure messages."""
    return [title(w) for w in run("xdotool", "search", "--onlyvisible", "--name", "").decode().split()]


def main_windows():
    return visible_windows(MAIN_TITLE)


def box_windows():
    return visible_windows(re.compile(re.escape(BOX_TITLE)))


def geometry(window):
    """(left, top, width, height) of the window's own X window on the screen. Both Qt's xcb
    platform and Wine give a managed top level an X window exactly the size of the client
    area; the window manager's frame lies outside it (_NET_FRAME_EXTENTS)."""
    info = run("xwininfo", "-id", window).decode()
    values = {}
    for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
        match = re.search(re.escape(key) + r":\s+(-?\d+)", info)
        if match is None:
            return None
        values[key] = int(match.group(1))
    return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
            values["Width"], values["Height"])


def prop(window, name):
    return run("xprop", "-id", window, name).decode("utf-8", "replace")


def title_bar_boxes(window):
    """The boxes the window asks the window manager for in _MOTIF_WM_HINTS, as Qt and Wine
    set them from the window's style: its functions (MWM_FUNC_MINIMIZE 8, MAXIMIZE 16, CLOSE
    32) where it gives them, else its decorations (MWM_DECOR_MINIMIZE 32, MAXIMIZE 64, MENU
    16, the system menu and its close box). Bit 1 (ALL) turns the rest around: all but those.
    None when there are no such hints."""
    number = r"(0x[0-9a-fA-F]+|\d+)"
    match = re.search(rf"=\s*{number},\s*{number},\s*{number}", prop(window, "_MOTIF_WM_HINTS"))
    if not match:
        return None
    flags, functions, decorations = (int(v, 0) for v in match.groups())
    value, bits = ((functions, {"minimise": 8, "maximise": 16, "close": 32}) if flags & 1
                   else (decorations, {"minimise": 32, "maximise": 64, "close": 16}))
    named = {name for name, bit in bits.items() if value & bit}
    return set(bits) - named if value & 1 else named


def frame_extents(window):
    match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", prop(window, "_NET_FRAME_EXTENTS"))
    return tuple(int(v) for v in match.groups()) if match else None


def check_centred(box, extents, label, scale=1.0):
    """Centred with the client area or with the frame (Qt on Windows centres the frame it
    knows, and Wine's Windows frame need not match openbox's): the client area's centre may
    lie off the screen's by up to the frame's width on that axis, times the display scale
    (Windows scales its frame, openbox does not)."""
    if not (box and extents):
        check(False, f"{label}the window is centred", f"geometry {box}, frame extents {extents}")
        return
    left, right, top, bottom = extents
    off_x = box[0] + box[2] / 2 - SCREEN_WIDTH / 2
    off_y = box[1] + box[3] / 2 - SCREEN_HEIGHT / 2
    check(abs(off_x) <= (left + right) * scale + 1 and abs(off_y) <= (top + bottom) * scale + 1,
          f"{label}the window is centred on the {SCREEN_WIDTH}x{SCREEN_HEIGHT} screen",
          f"client {box}, frame extents {extents}, centre off by ({off_x}, {off_y})")


def active_window():
    match = re.search(r"window id # (0x[0-9a-f]+)", run("xprop", "-root", "_NET_ACTIVE_WINDOW").decode())
    return int(match.group(1), 16) if match else None


def make_active(window):
    """True once the window manager reports the window active, which is where X sends keys."""
    if wait_for(lambda: active_window() == int(window), 5):
        return True
    run("xdotool", "windowactivate", window)
    return bool(wait_for(lambda: active_window() == int(window), 10))


def press_return(window):
    if not make_active(window):
        return False
    run("xdotool", "key", "--clearmodifiers", "Return")
    return True


# --- Pixels ---------------------------------------------------------------------------------

def capture(window, area):
    """Raw RGB bytes of an area of the window's client area, grabbed from the screen as shown
    (the window stays on top, so nothing covers it)."""
    box = geometry(window)
    if box is None:
        return b""
    left, top = box[:2]
    x, y, width, height = area
    return run("import", "-window", "root", "-crop", f"{width}x{height}+{left + x}+{top + y}",
               "-depth", "8", "rgb:-")


def count_colour(pixels, colour):
    target = bytes(colour)
    return sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] == target)


def differing_pixels(a, b):
    if len(a) != len(b):
        return max(len(a), len(b)) // 3
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def save_png(pixels, width, height, path):
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgb:-", path],
                   input=pixels, timeout=20, check=False)


def save_window(box, extents, path):
    """The window with its frame, as a PNG."""
    left, top, width, height = box
    l, r, t, b = extents
    subprocess.run(["import", "-window", "root", "-crop",
                    f"{width + l + r}x{height + t + b}+{left - l}+{top - t}", "+repage", path],
                   timeout=20, check=False)


def ink_width(pixels, width):
    """Columns from the left edge to the last one holding a fuchsia pixel: how wide the name
    on display is."""
    target = bytes(FUCHSIA)
    last = -1
    for i in range(0, len(pixels), 3):
        if pixels[i:i + 3] == target:
            last = max(last, i // 3 % width)
    return last + 1


def most_common_colour(pixels):
    return Counter(pixels[i:i + 3] for i in range(0, len(pixels), 3)).most_common(1)[0][0]


def edge_width(pixels, width, height):
    """The mean width, in pixels, of the edges of the glyphs on display: along every row and
    column, the run of partly inked pixels between the background and the fully inked inside
    of a stroke. Antialiasing at the screen's own resolution makes it one pixel or so whatever
    the scale; a picture drawn at a lower resolution and scaled up by f has edges f times as
    wide (wider still when smoothed)."""
    background = most_common_colour(pixels)
    # Ink is fuchsia, (255, 0, 255): how far the green falls from the background's.
    green = background[1]
    ink = [(green - pixels[i + 1]) / green for i in range(0, len(pixels), 3)]
    rows = [ink[y * width:(y + 1) * width] for y in range(height)]
    columns = [ink[x::width] for x in range(width)]
    widths = []
    for line in rows + columns:
        side, edge = None, 0
        for level in line:
            if 0.06 < level < 0.94:
                edge += 1
                continue
            inside = level >= 0.94
            if side is not None and side != inside:
                widths.append(edge)
            side, edge = inside, 0
    return sum(widths) / len(widths) if widths else float("inf")


# --- The program ----------------------------------------------------------------------------

def process_alive(pid):
    """True while the process runs (a zombie nobody reaps counts as ended)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


class Program:
    """A fresh copy of the folder with its own 名单.txt (None: no list) and the files beside,
    started from there with env added to the environment."""

    def __init__(self, folder, work, name, names_bytes, beside=(), env=None):
        self.copy = os.path.join(work, name)
        shutil.copytree(folder, self.copy, symlinks=True)
        for path in beside:
            shutil.copy2(path, self.copy)
        list_path = os.path.join(self.copy, "名单.txt")
        if os.path.exists(list_path):
            os.remove(list_path)
        if names_bytes is not None:
            with open(list_path, "wb") as f:
                f.write(names_bytes)
        exe = os.path.join(self.copy, "kestrune.exe")
        if os.path.exists(exe):
            command = [WINE_RUN, exe]
            # Wine names a Windows process by its Windows path, Z: and backslashes.
            self.process_name = "z:" + exe.replace("/", "\\").lower()
        else:
            command = [os.path.join(self.copy, "kestrune")]
            self.process_name = None
        self.log = open(os.path.join(work, name + ".log"), "wb")
        self.process = subprocess.Popen(command, cwd=self.copy, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True,
                                        env=dict(os.environ, WINEDEBUG=WINE_ERRORS_ONLY,
                                                 **(env or {})))
        self.window = None

    def wait_window(self, seconds=START_TIMEOUT):
        """The main window once it is mapped: exactly one, and while the program runs."""
        found = wait_for(lambda: self.process.poll() is None and main_windows(), seconds, 0.1)
        self.window = found[0] if found and len(found) == 1 else None
        return self.window

    def no_window(self):
        """Why wait_window found no window: what was mapped, whether the program still runs,
        the Windows processes it left and the end of its output."""
        state = ("still runs" if self.process.poll() is None
                 else f"has ended with exit code {self.process.returncode}")
        self.log.flush()
        with open(self.log.name, "rb") as f:
            output = output_tail(f.read(), "gbk" if self.process_name else "utf-8")
        return (f"windows seen: {seen_windows()}; the program {state}, kestrune.exe PIDs"
                f" {self.program_pids()}; its output: {output or 'none'}")

    def program_pids(self):
        """Under Wine, the PID of kestrune.exe itself: scripts/wine-run.sh starts it through
        Windows' cmd, and Wine runs each Windows process as a Unix process of its own,
        reparented away from us. Found by the path of this case's own copy, which no other
        process has."""
        if self.process_name is None:
            return []
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    argv0 = f.read().split(b"\0")[0].decode("utf-8", "replace").lower()
            except OSError:
                continue
            if argv0 == self.process_name and process_alive(int(entry)):
                pids.append(int(entry))
        return pids

    def stop(self):
        pids = self.program_pids()
        if self.process.poll() is None:
            pids.append(self.process.pid)
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in pids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            if wait_for(lambda: not any(process_alive(pid) for pid in pids), 10, 0.1):
                break
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(10)
        self.log.close()
        # The next case must not find this one's windows.
        if not wait_for(lambda: not main_windows() and not box_windows(), 20, 0.1):
            check(False, "the program's windows close when it is stopped", str(seen_windows()))


def spin_once(program, startup_display):
    """Return, until the display leaves the start-up text; Return, until the button reads
    开始转动 again (its pixels as before the first Return) and the display holds still.
    The settled display, or None with what went wrong."""
    window = program.window
    # The button as it looks before the first press: painted, and focused in an active window.
    if not make_active(window):
        return None, "the window never became active"
    if not wait_for(lambda: capture(window, DISPLAY_AREA) == startup_display, 20):
        return None, "the display never showed 转转转"
    button_before = capture(window, BUTTON_AREA)
    if not press_return(window):
        return None, "the window never became active"
    if not wait_for(lambda: capture(window, DISPLAY_AREA) != startup_display, 20):
        return None, "the display never changed after Return"
    if not press_return(window):
        return None, "the window never became active"
    shown = settled(window, lambda button: button == button_before)
    return (shown, None) if shown else (None, "the spin did not stop after the second Return")


def settled(window, stopped, seconds=20):
    """The display once stopped(the button's pixels) is true (the button shows its start
    caption) and three captures in a row (over at least half a second) are equal; the spin
    redraws every 10 ms, so a turning wheel cannot hold still that long."""
    deadline = time.monotonic() + seconds
    same, since, last = 0, time.monotonic(), None
    while time.monotonic() < deadline:
        shown = capture(window, DISPLAY_AREA)
        if shown == last and stopped(capture(window, BUTTON_AREA)):
            same += 1
            if same >= 2 and time.monotonic() - since >= 0.5:
                return shown
        else:
            same, since, last = 0, time.monotonic(), shown
        time.sleep(0.1)
    return None


# --- The cases ------------------------------------------------------------------------------

def case_window(folder, work, screenshot):
    """Size, place, stacking, title; then a spin with Return. The start-up display, or None."""
    with open(SAMPLE_LIST, "rb") as f:
        names = f.read()
    started = time.monotonic()
    program = Program(folder, work, "window", names)
    try:
        # The titles as the window is first mapped, polled before anything else is done.
        titles = []
        window = program.wait_window()
        if not check(window, "the main window appears", program.no_window):
            return None
        titles.append(title(window))

        def note_title():
            now = title(window)
            if now != titles[-1]:
                titles.append(now)
            return now

        def count_of(text):
            """The seconds a title counts, or None for one without a count."""
            match = MAIN_TITLE.fullmatch(text)
            return 60 * int(match.group(3)) + int(match.group(4)) if match and match.group(1) \
                else None

        def title_counts(seconds):
            return count_of(note_title()) == seconds

        # A loaded machine can map the window seconds after the start: a window first seen
        # without a count must count from 1, one seen later never more than the seconds past.
        first = wait_for(lambda: count_of(note_title()) is not None, 15)
        seen_after = time.monotonic() - started
        first_count = next((count_of(t) for t in titles if count_of(t) is not None), None)
        check(first and (first_count == 1 if titles[0] == "Kestrune"
                         else 1 <= first_count <= seen_after + 1),
              'the title reads "Kestrune", then counts from (00:00:01)',
              f"titles seen: {titles}, {seen_after:.1f} s after the start")

        box = geometry(window)
        extents = frame_extents(window)
        check(box and box[2:] == (CLIENT_WIDTH, CLIENT_HEIGHT),
              f"the client area is {CLIENT_WIDTH}x{CLIENT_HEIGHT}", f"geometry {box}")
        hints = prop(window, "WM_NORMAL_HINTS")
        # A window that does not say so gets a resize handle from openbox and can be dragged
        # larger (Wine then shows unpainted space around the client area).
        check(f"minimum size: {CLIENT_WIDTH} by {CLIENT_HEIGHT}" in hints
              and f"maximum size: {CLIENT_WIDTH} by {CLIENT_HEIGHT}" in hints,
              "the window tells the window manager its size is fixed (minimum = maximum size)",
              " ".join(hints.split()))
        check(title_bar_boxes(window) == {"close"},
              "the title bar has a close box only: no minimise or maximise box",
              prop(window, "_MOTIF_WM_HINTS").strip())
        check_centred(box, extents, "")
        check("_NET_WM_STATE_ABOVE" in prop(window, "_NET_WM_STATE"),
              "the window is always on top (_NET_WM_STATE_ABOVE)", prop(window, "_NET_WM_STATE"))

        start = first_count or 1
        counted = wait_for(lambda: title_counts(start + 1), 10) \
            and wait_for(lambda: title_counts(start + 2), 10)
        counts = [count_of(t) for t in titles if count_of(t) is not None][:3]
        check(counted and counts == [start, start + 1, start + 2],
              "the title counts on, a second at a time", f"titles seen: {titles}")

        startup = capture(window, DISPLAY_AREA)
        check(count_colour(startup, FUCHSIA) > 1000, "the start-up display shows fuchsia text",
              f"{count_colour(startup, FUCHSIA)} fuchsia pixels")
        if screenshot:
            save_window(box, extents, screenshot)

        check(make_active(window), "the window becomes active (keyboard focus)",
              f"active {active_window()}, window {int(window)}")
        button_before = capture(window, BUTTON_AREA)
        press_return(window)
        changed = wait_for(lambda: capture(window, DISPLAY_AREA) != startup, 20)
        # The spin redraws every 10 ms and a capture takes longer: six captures of a turning
        # wheel over 30 names show at least three different ones.
        shots = []
        if changed:
            for _ in range(6):
                shots.append(capture(window, DISPLAY_AREA))
                time.sleep(0.05)
        check(changed and len(set(shots)) >= 3, "Return starts a spin (the display keeps changing)",
              f"changed from start-up: {bool(changed)}, {len(set(shots))} different of {len(shots)}")
        spinning_button = capture(window, BUTTON_AREA)
        check(changed and spinning_button != button_before, "the button caption changes while it spins")
        press_return(window)
        stopped = settled(window, lambda button: button == button_before)
        if stopped:
            # Stopped for good: still the same a second later.
            time.sleep(1.0)
            stopped = stopped if capture(window, DISPLAY_AREA) == stopped else None
        check(stopped and stopped != startup,
              "a second Return stops it: a name stays on display, the button reads 开始转动 again")
        return startup
    finally:
        program.stop()


def case_missing_list(folder, work, startup):
    program = Program(folder, work, "missing-list", None)
    try:
        seen = {}

        def first_window():
            if program.process.poll() is not None:
                return "exited"
            boxes, mains = box_windows(), main_windows()
            if boxes or mains:
                seen["boxes"], seen["mains"] = boxes, mains
                return True
            return False

        state = wait_for(first_window, START_TIMEOUT, 0.1)
        ok = check(state is True and seen["boxes"] and not seen["mains"],
                   'a missing 名单.txt shows the error box "kestrune" before the main window',
                   f"seen {seen}, program {'exited' if state == 'exited' else 'running'}")
        if not ok:
            return
        box = seen["boxes"][0]
        # Still none once the box has the focus (some time later): the main window waits
        # for the box to close, not merely for it to be shown.
        active = make_active(box)
        check(active and not main_windows() and box_windows() == [box],
              "no main window while the error box is open and active",
              f"box active: {active}, windows seen: {seen_windows()}")
        press_return(box)
        gone = wait_for(lambda: not box_windows(), 15)
        window = program.wait_window(30)
        check(gone and window, "after OK the box closes and the main window appears",
              f"box gone: {bool(gone)}, main window: {window}")
        if window and startup:
            shown = wait_for(lambda: capture(window, DISPLAY_AREA) == startup, 10)
            check(shown, "the main window shows 转转转")
    finally:
        program.stop()


def case_encodings(folder, work, startup):
    """One-name lists: after Return-Return the list's only name is on display. The display of
    a list in UTF-8 with a mark is the reference; the same name in GBK without a mark, in
    UTF-8 without a mark and in UTF-16 with a mark must look the same pixel for pixel (one
    program, one font, one text: the rendering is deterministic), and a different name must
    not (so the comparison can tell names apart)."""
    name = "张三"
    lists = [
        ("utf8-mark", "the list in UTF-8 with a mark", b"\xef\xbb\xbf" + (name + "\r\n").encode("utf-8")),
        ("gbk", "the list in GBK without a mark", (name + "\r\n").encode("gbk")),
        ("utf8", "the list in UTF-8 without a mark", (name + "\r\n").encode("utf-8")),
        ("utf16", "the list in UTF-16 with a mark", (name + "\r\n").encode("utf-16")),
        ("other", "a different name (李四)", b"\xef\xbb\xbf" + "李四\r\n".encode("utf-8")),
    ]
    assert lists[1][2] == b"\xd5\xc5\xc8\xfd\r\n"
    reference = None
    for key, what, data in lists:
        program = Program(folder, work, "list-" + key, data)
        try:
            window = program.wait_window()
            if not window:
                check(False, f"{what}: the main window appears", program.no_window)
                continue
            shown, error = spin_once(program, startup)
            if not shown:
                check(False, f"{what}: a name is drawn", error)
                continue
            save_png(shown, DISPLAY_AREA[2], DISPLAY_AREA[3], os.path.join(work, f"list-{key}.png"))
            if reference is None:
                reference = shown
                check(shown != startup and count_colour(shown, FUCHSIA) > 500,
                      f"{what}: the name is shown in fuchsia, not 转转转")
            elif key == "other":
                check(differing_pixels(shown, reference) > 500, f"{what} looks different",
                      f"{differing_pixels(shown, reference)} pixels differ")
            else:
                diff = differing_pixels(shown, reference)
                check(reference is not None and diff == 0,
                      f"{what} shows {name} as the reference does", f"{diff} pixels differ")
        finally:
            program.stop()


def case_announcements(folder, work, tools, startup, legacy):
    """What a screen reader is told over UI Automation: the recording uiautomationcore.dll
    loaded instead of Wine's own (beside the program for Qt 6.8; in the system folder for the
    Qt 5.15 program, which loads it from there only), and uiaclient.exe sending the window what
    a screen reader sends when it starts. Three draws with Return, from a list of three:
    nothing at all while the wheel turns; after each stop, exactly one notification (kind
    Other, processing All) with the name as the display reads it; the keyboard focus stays on
    the button. Where Wine says it is Windows 7, the recorder lacks the notification function,
    as Windows 7's uiautomationcore.dll does: the program then raises none and goes on. A stop
    before the first tick cannot be made reliably with keys under Wine; tst_announcement has
    it."""
    entries = "".join(entry + "\r\n" for entry, _ in ANNOUNCED_NAMES)
    windows7 = os.environ.get("KESTRUNE_WINDOWS") == "7"
    recorder = os.path.join(tools, "windows7" if windows7 else "", "uiautomationcore.dll")
    # A 32-bit program in a 64-bit Wine prefix finds its system folder in syswow64.
    system32 = os.path.join(os.environ.get("KESTRUNE_WINEPREFIX", ""), "drive_c", "windows",
                            "syswow64" if is_32_bit(os.path.join(folder, "kestrune.exe"))
                            else "system32")
    wines_own = os.path.join(work, "wines-uiautomationcore.dll")
    if legacy:
        shutil.copy2(os.path.join(system32, "uiautomationcore.dll"), wines_own)
        shutil.copy2(recorder, system32)
    program = Program(folder, work, "announcements", b"\xef\xbb\xbf" + entries.encode("utf-8"),
                      beside=[] if legacy else [recorder],
                      # Native only: never Wine's own, whose notification is a stub.
                      env={"WINEDLLOVERRIDES": "uiautomationcore=n"})
    record = os.path.join(system32 if legacy else program.copy, "notifications.txt")

    def recorded():
        try:
            with open(record, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def notifications(lines):
        return [line for line in lines if NOTIFICATION.fullmatch(line)]

    try:
        window = program.wait_window()
        if not check(window, "announcements: the main window appears", program.no_window):
            return
        client = subprocess.run([WINE_RUN, os.path.join(tools, "uiaclient.exe")],
                                capture_output=True, timeout=120)
        if not check(client.returncode == 0,
                     "announcements: uiaclient.exe asks the window for its UI Automation root",
                     client.stderr.decode("utf-8", "replace").strip()):
            return
        check(wait_for(lambda: "root" in recorded(), 10),
              "announcements: Qt answers through the recording uiautomationcore.dll",
              str(recorded()))
        if not (make_active(window)
                and wait_for(lambda: capture(window, DISPLAY_AREA) == startup, 20)):
            check(False, "announcements: the window is active and shows 转转转")
            return
        # Focused, with its start caption.
        button_before = capture(window, BUTTON_AREA)
        shown_before = startup
        draws = []  # (width of the name on display, the notification's text)
        for turn in (1, 2, 3):
            what = f"announcements, draw {turn}"
            if not (press_return(window)
                    and wait_for(lambda: capture(window, DISPLAY_AREA) != shown_before, 20)):
                check(False, f"{what}: Return starts a spin")
                return
            # A second of turning: about a hundred ticks, each showing a name.
            at_start = len(recorded())
            time.sleep(1.0)
            during = recorded()[at_start:]
            check(not during, f"{what}: nothing is raised while the wheel turns", str(during))
            spinning_button = capture(window, BUTTON_AREA)
            at_stop = len(recorded())
            press_return(window)
            shown = settled(window, lambda button: button != spinning_button)
            if not check(shown, f"{what}: Return stops the spin"):
                return
            check(wait_for(lambda: capture(window, BUTTON_AREA) == button_before, 5),
                  f"{what}: the button reads 开始转动 and keeps the keyboard focus"
                  " (it looks as before the first press)")
            after = recorded()[at_stop:]
            for line in after:
                print(f"     recorded: {line}", flush=True)
            shown_before = shown
            if windows7:
                check(not notifications(after),
                      f"{what}: no notification (Windows 7 has none)", str(after))
                continue
            after = notifications(after)
            match = NOTIFICATION.fullmatch(after[0]) if len(after) == 1 else None
            check(match, f"{what}: exactly one notification after the stop", str(after))
            if match:
                check(int(match[1]) == NOTIFICATION_KIND_OTHER
                      and int(match[2]) == NOTIFICATION_PROCESSING_ALL,
                      f"{what}: the notification is of kind Other ({NOTIFICATION_KIND_OTHER}),"
                      f" processing All ({NOTIFICATION_PROCESSING_ALL})", after[0])
                draws.append((ink_width(shown, DISPLAY_AREA[2]), match[3]))
        if windows7:
            return
        # The three draws took the three names; told apart by their width on the display.
        check([text for _, text in sorted(draws)] == [shown for _, shown in ANNOUNCED_NAMES],
              "announcements: each notification reads the name as the display shows it"
              f" ({', '.join(shown for _, shown in ANNOUNCED_NAMES)}, no & of the list)",
              f"(width on display, notification) of each draw: {draws}")
    finally:
        program.stop()
        if legacy:
            wineserver(os.environ["KESTRUNE_WINEPREFIX"], "-w")
            shutil.copy2(wines_own, system32)


def is_32_bit(program):
    """Whether a Windows program is built for 32-bit x86 (its PE header's machine)."""
    with open(program, "rb") as f:
        header = f.read(4096)
    at = struct.unpack_from("<I", header, 0x3C)[0]
    return struct.unpack_from("<H", header, at + 4)[0] == 0x14C


def wine_environment(prefix):
    return dict(os.environ, WINEPREFIX=prefix, WINEDEBUG=WINE_ERRORS_ONLY, LC_ALL="zh_CN.UTF-8",
                LANG="zh_CN.UTF-8")


def wineserver(prefix, option):
    """-w: waits for the prefix's server to leave; -k: ends it and its programs."""
    try:
        subprocess.run([WINESERVER, option], env=wine_environment(prefix), timeout=30)
    except subprocess.TimeoutExpired:
        pass


def scaled_prefix(work, dpi):
    """A copy of this run's Wine prefix with the display scaled to dpi dots per inch, or None."""
    source = os.environ.get("KESTRUNE_WINEPREFIX") or subprocess.run(
        [WINE_RUN, "--kept-prefix"], capture_output=True, text=True, check=True).stdout.strip()
    prefix = os.path.join(work, f"wine-prefix-{dpi}")
    try:
        # Copied once its server has written everything and left.
        wineserver(source, "-w")
        subprocess.run(["cp", "-a", source, prefix], check=True, timeout=120)
        subprocess.run([*WINE, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                        "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=wine_environment(prefix),
                       capture_output=True, check=True, timeout=120)
        wineserver(prefix, "-w")
    except (subprocess.SubprocessError, OSError) as error:
        output = (getattr(error, "stdout", None) or b"") + (getattr(error, "stderr", None) or b"")
        print(f"     {error} {output_tail(output)}", flush=True)
        return None
    return prefix


def case_scaling(folder, work, startup, screenshot, scales):
    """The window under display scaling, each scale in a prefix of its own: the client area
    scaled, the window centred, and the name display drawn at the screen's resolution (its
    glyphs' edges as narrow as at 100 %, not a 100 % picture scaled up)."""
    with open(SAMPLE_LIST, "rb") as f:
        names = f.read()
    reference = edge_width(startup, DISPLAY_AREA[2], DISPLAY_AREA[3])
    background = most_common_colour(startup)
    for dpi, factor, client in scales:
        label = f"at {round(factor * 100)} %: "
        prefix = scaled_prefix(work, dpi)
        if not check(prefix, f"{label}a Wine prefix with LogPixels = {dpi}"):
            continue
        program = Program(folder, work, f"scale-{dpi}", names, env={"KESTRUNE_WINEPREFIX": prefix})
        try:
            window = program.wait_window()
            if not check(window, f"{label}the main window appears", program.no_window):
                continue
            box = geometry(window)
            extents = frame_extents(window)
            check(box and box[2:] == client, f"{label}the client area is {client[0]}x{client[1]}",
                  f"geometry {box}")
            check_centred(box, extents, label, factor)
            area = (0, 0, int(DISPLAY_AREA[2] * factor), int(DISPLAY_AREA[3] * factor))
            shots = [b""]

            # Painted whole (Wine may show a window black before its first paint) and still.
            def painted():
                shots.append(capture(window, area))
                shown = shots[-1]
                whole = (count_colour(shown, FUCHSIA) > 1000
                         and most_common_colour(shown) == background)
                return shown if whole and shown == shots[-2] else None

            shown = wait_for(painted, 20, 0.2)
            edges = edge_width(shown, area[2], area[3]) if shown else float("inf")
            print(f"     {label}client area {box}, frame extents {extents},"
                  f" glyph edges {edges:.2f} px wide ({reference:.2f} at 100 %)", flush=True)
            # Halfway between the edges at 100 % and the edges of that picture scaled up.
            check(edges < reference * (1 + factor) / 2,
                  f"{label}the name display is drawn at the screen's resolution",
                  f"glyph edges {edges:.2f} px wide, {reference:.2f} at 100 %"
                  f" (a 100 % picture scaled up: about {reference * factor:.2f})")
            if screenshot and box and extents:
                stem, extension = os.path.splitext(screenshot)
                save_window(box, extents, f"{stem}-{round(factor * 100)}{extension}")
        finally:
            program.stop()
            wineserver(prefix, "-k")
            wineserver(prefix, "-w")
            shutil.rmtree(prefix, ignore_errors=True)


def main():
    # A TERM (a timeout) still runs the finally blocks that stop the programs.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    folder = os.path.abspath(sys.argv[1])
    tools = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    screenshot = os.environ.get("KESTRUNE_WINDOW_TEST_SCREENSHOT")
    work = tempfile.mkdtemp(prefix="kestrune-window-test.")
    keep = os.environ.get("KESTRUNE_WINDOW_TEST_KEEP")
    try:
        # The pointer off the window, so no widget shows a hover state.
        run("xdotool", "mousemove", "5", str(SCREEN_HEIGHT - 5))
        startup = case_window(folder, work, screenshot)
        case_missing_list(folder, work, startup)
        if startup:
            case_encodings(folder, work, startup)
        else:
            check(False, "lists in several encodings", "no start-up display to compare with")
        if not os.path.exists(os.path.join(folder, "kestrune.exe")):
            print("skip announcements and display scaling: Windows only", flush=True)
        elif not startup:
            check(False, "announcements and display scaling", "no start-up display to compare with")
        else:
            # The Windows 7 build, on Qt 5.15: the 32-bit program.
            legacy = is_32_bit(os.path.join(folder, "kestrune.exe"))
            if tools:
                case_announcements(folder, work, tools, startup, legacy)
            else:
                print("skip announcements: no UIA_TOOLS folder given", flush=True)
            case_scaling(folder, work, startup, screenshot, LEGACY_SCALES if legacy else SCALES)
    finally:
        if failed and keep:
            print(f"logs and captures kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
