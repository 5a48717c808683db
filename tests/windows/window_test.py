"""Drives the real Kestrune window on the X server in $DISPLAY (Xvfb with openbox) and checks
what a user sees: size, place and stacking of the window, the counting title, the spin started
and stopped with Return, the error box for a missing name list, and names read from lists in
several encodings.
    window_test.py FOLDER
FOLDER holds kestrune.exe (run under Wine through scripts/wine-run.sh) or a Linux kestrune.
Everything is read over X: xdotool/xprop/xwininfo for windows, screenshots (ImageMagick's
import) for pixels; Wine offers no accessibility bus to read widgets by. Every wait is bounded
and every program started here is stopped by its PID."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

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

# A loaded machine (or Wine's first start in a prefix) can take long to show a window.
START_TIMEOUT = float(os.environ.get("KESTRUNE_WINDOW_TEST_START_TIMEOUT", "90"))

passed = failed = 0


def check(condition, what, detail=""):
    global passed, failed
    if condition:
        passed += 1
        print(f"ok   {what}", flush=True)
    else:
        failed += 1
        print(f"FAIL {what}" + (f": {detail}" if detail else ""), flush=True)
    return condition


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


def frame_extents(window):
    match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", prop(window, "_NET_FRAME_EXTENTS"))
    return tuple(int(v) for v in match.groups()) if match else None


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


# --- The program ----------------------------------------------------------------------------

def process_alive(pid):
    """True while the process runs (a zombie nobody reaps counts as ended)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


class Program:
    """A fresh copy of the folder with its own 名单.txt (None: no list), started from there."""

    def __init__(self, folder, work, name, names_bytes):
        self.copy = os.path.join(work, name)
        shutil.copytree(folder, self.copy, symlinks=True)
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
                                        stderr=subprocess.STDOUT, start_new_session=True)
        self.window = None

    def wait_window(self, seconds=START_TIMEOUT):
        """The main window once it is mapped: exactly one, and while the program runs."""
        found = wait_for(lambda: self.process.poll() is None and main_windows(), seconds, 0.1)
        self.window = found[0] if found and len(found) == 1 else None
        return self.window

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
    shown = settled(window, button_before)
    return (shown, None) if shown else (None, "the spin did not stop after the second Return")


def settled(window, button_before, seconds=20):
    """The display once the button shows its start caption and three captures in a row (over
    at least half a second) are equal; the spin redraws every 10 ms, so a turning wheel cannot
    hold still that long."""
    deadline = time.monotonic() + seconds
    same, since, last = 0, time.monotonic(), None
    while time.monotonic() < deadline:
        shown = capture(window, DISPLAY_AREA)
        if shown == last and capture(window, BUTTON_AREA) == button_before:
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
        program = Program(folder, work, "window", f.read())
    try:
        # The titles as the window is first mapped, polled before anything else is done.
        titles = []
        window = program.wait_window()
        if not check(window, "the main window appears", f"windows seen: {seen_windows()}"):
            return None
        titles.append(title(window))

        def title_reaches(seconds):
            now = title(window)
            if now != titles[-1]:
                titles.append(now)
            return now == f"Kestrune(00:00:{seconds:02d})"

        first = wait_for(lambda: title_reaches(1), 15)
        check(first and titles[0] in ("Kestrune", "Kestrune(00:00:01)"),
              'the title reads "Kestrune(00:00:01)" first', f"titles seen: {titles}")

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
        # Centred with the client area or with the frame (Qt on Windows centres the frame it
        # knows, and Wine's Windows frame need not match openbox's): the client area's centre
        # may lie off the screen's by up to the frame's width on that axis.
        if box and extents:
            left, right, top, bottom = extents
            off_x = box[0] + box[2] / 2 - SCREEN_WIDTH / 2
            off_y = box[1] + box[3] / 2 - SCREEN_HEIGHT / 2
            check(abs(off_x) <= left + right + 1 and abs(off_y) <= top + bottom + 1,
                  f"the window is centred on the {SCREEN_WIDTH}x{SCREEN_HEIGHT} screen",
                  f"client {box}, frame extents {extents}, centre off by ({off_x}, {off_y})")
        else:
            check(False, "the window is centred", f"geometry {box}, frame extents {extents}")
        check("_NET_WM_STATE_ABOVE" in prop(window, "_NET_WM_STATE"),
              "the window is always on top (_NET_WM_STATE_ABOVE)", prop(window, "_NET_WM_STATE"))

        counted = wait_for(lambda: title_reaches(2), 10) and wait_for(lambda: title_reaches(3), 10)
        tick = "Kestrune(00:00:01)"
        counting = titles[titles.index(tick):][:3] if tick in titles else []
        check(counted and counting == [f"Kestrune(00:00:{s:02d})" for s in (1, 2, 3)],
              "the title counts on: (00:00:02), (00:00:03)", f"titles seen: {titles}")

        startup = capture(window, DISPLAY_AREA)
        check(count_colour(startup, FUCHSIA) > 1000, "the start-up display shows fuchsia text",
              f"{count_colour(startup, FUCHSIA)} fuchsia pixels")
        if screenshot:
            left, top, width, height = box
            l, r, t, b = extents
            subprocess.run(["import", "-window", "root", "-crop",
                            f"{width + l + r}x{height + t + b}+{left - l}+{top - t}", "+repage",
                            screenshot], timeout=20, check=False)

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
        stopped = settled(window, button_before)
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
                check(False, f"{what}: the main window appears")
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


def main():
    # A TERM (a timeout) still runs the finally blocks that stop the programs.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    folder = os.path.abspath(sys.argv[1])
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
    finally:
        if failed and keep:
            print(f"logs and captures kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
