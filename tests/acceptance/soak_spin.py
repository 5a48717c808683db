# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Starts PROGRAM (with its name list beside it), presses Return and lets the wheel spin for
SECONDS, sampling once a second. Fails if the wheel is not spinning at any sample, if the title
stops counting, or if the resident memory grows beyond noise.
    soak_spin.py PROGRAM SECONDS
Run it under Debian's /usr/bin/python3 on an X server with a window manager and a D-Bus session
(tests/soak-spin.sh sets all that up). Every wait is bounded; the program is stopped by its PID."""

import math
import os
import statistics
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi

from kestrune_ui import (PLACEHOLDER, STOP, application, descendants, run, stop, title_seconds,
                         wait_for, window_named, with_role)

PROGRAM = sys.argv[1]
SECONDS = int(sys.argv[2])

# The display is read this many times a sample, READ_GAP apart: with a 10 ms tick each read
# shows a fresh uniform draw from the list, so two reads agree by chance with p = 1/n.
READS = 10
READ_GAP = 0.1
# A sample fails if fewer than MIN_CHANGES of its READS reads differ from the read before. With
# the 30 names of data/名单.txt a spinning wheel misses that with
# p = sum over k <= 2 of C(10,k) (29/30)^k (1/30)^(10-k) = 6.5e-11 a sample, 3.9e-8 over
# 600 samples; a frozen wheel, or one turning once a second, never reaches it.
MIN_CHANGES = 3
# The title may show the same count for at most this long. Two reads that show the same count
# bound a stretch with no title tick, however late the reads themselves were, so a healthy
# program fails only if a 1 s tick came more than a second late, i.e. its event loop stood
# still for a second, which is the fault itself. The title is read at least every 0.6 s, so a
# 3 s stop shows as at least 2.3 s and is always caught.
MAX_TITLE_STALL = 2.0
# A healthy program answers an AT-SPI read in well under a millisecond. One it does not answer
# within this time is counted and skipped: the title check is the one for a program that hangs,
# and this timeout is short so that the title is read at least every 0.6 s even then. A read
# left unanswered is no change of the display, so a display that cannot be read fails too.
ATSPI_TIMEOUT = 0.5
# RSS noise is a few hundred KiB (allocator pages); a leak of a string a tick is ~1 MiB a minute.
MAX_GROWTH_KIB = 1024
SHOWN_PER_CHECK = 3

failures = {}


def fail(check, message):
    count = failures.get(check, 0) + 1
    failures[check] = count
    if count <= SHOWN_PER_CHECK:
        print(f"FAIL {message}", flush=True)
    elif count == SHOWN_PER_CHECK + 1:
        print(f"FAIL ({check}: further failures only counted)", flush=True)


def finish(summary):
    print(summary)
    for check, count in failures.items():
        print(f"  {check}: failed {count} time(s)")
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    sys.exit(1 if failures else 0)


def name_of(accessible):
    """The accessible's name, or None if the program did not answer in time."""
    began = time.monotonic()
    name = accessible.name
    if not name and time.monotonic() - began >= ATSPI_TIMEOUT * 0.9:
        return None
    return name


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:  # it has just ended; the next poll() says so
        pass
    return None


class TitleWatch:
    """Checks each title read: it names a count, the count never goes back, never runs ahead of
    the time since launch, and never stands still for longer than MAX_TITLE_STALL."""

    def __init__(self, window, launched, started):
        self.window = window
        self.launched = launched
        self.started = started
        self.count = None
        self.since = None  # when the first read of the current count ended
        self.stall_reported = False
        self.last = ""

    def read(self):
        began = time.monotonic()
        try:
            title = run("xdotool", "getwindowname", self.window).strip()
        except subprocess.TimeoutExpired:
            title = "(xdotool did not answer)"
        ended = time.monotonic()
        self.last = title
        count = title_seconds(title)
        at = f"{ended - self.started:.1f} s"
        if count is None:
            fail("title format", f"at {at} the title reads {title!r}")
        elif count > math.floor(ended - self.launched) + 1:
            fail("title ahead of clock", f"{ended - self.launched:.1f} s after the launch the "
                 f"title reads {title!r}")
        elif self.count is not None and count < self.count:
            fail("title went back", f"at {at} the title went back to {title!r}")
        elif self.count is None or count > self.count:
            self.count, self.since, self.stall_reported = count, ended, False
        elif began - self.since > MAX_TITLE_STALL and not self.stall_reported:
            self.stall_reported = True
            fail("title counting", f"at {at} the title has read {title!r} for "
                 f"{began - self.since:.1f} s")


def main():
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    launched = time.monotonic()
    program = subprocess.Popen([PROGRAM], env=environment, cwd="/",
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return soak(program, launched)
    finally:
        stop(program)


def soak(program, launched):
    windows = wait_for(lambda: window_named("^Kestrune"))
    app = wait_for(lambda: application(program.pid)) if windows else None
    buttons = wait_for(lambda: with_role(app, pyatspi.ROLE_PUSH_BUTTON)) if app else None
    labels = wait_for(lambda: [n for n in descendants(app) if n.name == PLACEHOLDER]) \
        if app else None
    if not (windows and buttons and labels):
        fail("start", "the window did not open with its button and name display on the "
             "accessibility bus")
        finish("spin soak: did not start")
    window, button, label = windows[0], buttons[0], labels[0]

    run("xdotool", "windowactivate", "--sync", window)
    run("xdotool", "key", "Return")
    if not wait_for(lambda: button.name == STOP, 5):
        fail("start", f"Return did not start the spin: the button reads {button.name!r}")
        finish("spin soak: did not spin")

    Atspi.set_timeout(int(ATSPI_TIMEOUT * 1000), 0)
    memory, changes, reads, unanswered = [], 0, 0, 0
    shown = name_of(label)
    started = time.monotonic()
    title = TitleWatch(window, launched, started)
    due = started
    while time.monotonic() - started < SECONDS:
        if program.poll() is not None:
            fail("alive", f"the program ended with status {program.returncode}")
            break
        sample = time.monotonic() - started
        caption = name_of(button)
        unanswered += caption is None
        if caption is not None and caption != STOP:
            fail("caption", f"at {sample:.0f} s the button reads {caption!r}")
        title.read()
        memory.append(rss_kib(program.pid))
        texts, changed = [], 0
        for _ in range(READS):
            # Never two reads within a few ticks of each other, even after a late one.
            due = max(due + READ_GAP, time.monotonic() + READ_GAP / 2)
            time.sleep(max(0.0, due - time.monotonic()))
            title.read()
            text = name_of(label)
            texts.append(text)
            unanswered += text is None
            changed += text is not None and shown is not None and text != shown
            shown = text
        reads += READS
        changes += changed
        if changed < MIN_CHANGES:
            shown_texts = " ".join("(no answer)" if t is None else repr(t) for t in texts)
            fail("display spinning", f"at {sample:.0f} s the display changed {changed} times in "
                 f"{READS} reads: {shown_texts}")

    memory = [kib for kib in memory if kib is not None]
    count = len(memory)
    window10 = 10 if count > 21 else max(1, (count - 1) // 2)
    # Medians of the first and the last ten samples after a settling second, in KiB.
    early = statistics.median_low(memory[1:1 + window10] or [0])
    late = statistics.median_low(memory[-window10:] or [0])
    growth = late - early
    if growth > MAX_GROWTH_KIB:
        fail("memory", f"RSS grew by {growth} KiB")
    finish(f"spin soak: {SECONDS} s, RSS early {early} KiB, late {late} KiB, "
           f"peak {max(memory, default=0)} KiB, growth {growth} KiB; display changed {changes} "
           f"times in {reads} reads, {unanswered} reads unanswered; title {title.last}")


main()
