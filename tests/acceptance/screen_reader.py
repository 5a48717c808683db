# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs the Orca screen reader and the installed Kestrune side by side and checks what Orca
says: after a stop that drew a name, that name, once; during a spin, nothing but the echo of
the keys pressed. With no speech server Orca still logs each utterance in its debug file as
"SPEECH OUTPUT: '...'", which is what this reads, as Orca writes it. The keys are real X key
presses (xdotool), so Orca sees them as a user's; the window is read over AT-SPI.
    screen_reader.py PROGRAM ORCA_LOG
Run it under Debian's /usr/bin/python3 on an X server with a window manager and a D-Bus session
(tests/acceptance/screen-reader.sh sets all that up). Every wait is bounded; what this starts is
stopped by its PID."""

import os
import re
import subprocess
import sys
import threading
import time

import pyatspi

from kestrune_ui import (START, STOP, activate, application, check, descendants, failures, run,
                         start_orca, stop, title_seconds, wait_for, window_named, with_role)

PROGRAM, ORCA_LOG = sys.argv[1], sys.argv[2]
# The list the program reads: beside it, where its link leads in an installed prefix.
NAME_LIST = os.path.join(os.path.dirname(os.path.realpath(PROGRAM)), "名单.txt")
# Three draws empty the pool; the third is the last name, before the list is read again.
NAMES = ["赵一", "钱二", "孙三"]
# "SPEECH OUTPUT: 'text'", then the voice as a dictionary: "{'established': False}" (Orca 43)
# or " {'established': False, 'family': {...}}" (Orca 48).
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: ?\{.*\})?$")
# Orca 48 cuts short what it is saying when something new comes, and logs that it does.
INTERRUPTED = re.compile(r"Interrupting presentation")
# Orca's echo of a key pressed: the key's name ("return"), and a space in Orca 43.
KEY_ECHO = re.compile(r"[A-Za-z_]+ ?")


class OrcaLog:
    """Orca's debug file, read line by line as Orca writes it, and kept in ORCA_LOG. Orca
    buffers a debug file in blocks of 8 KiB, which would hold back what it said last, unless
    the file is a terminal: so its debug file is a pseudo-terminal whose other end this reads."""

    def __init__(self):
        self._reader, self._writer = os.openpty()
        self.path = os.ttyname(self._writer)
        self._lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        # Line-buffered, so that the copy holds every line even when the test ends abruptly.
        with open(ORCA_LOG, "w", encoding="utf-8", buffering=1) as copy, \
                open(self._reader, encoding="utf-8", errors="replace", newline="") as log:
            try:
                for line in log:
                    line = line.rstrip("\r\n")
                    copy.write(line + "\n")
                    with self._lock:
                        self._lines.append(line)
            except OSError:
                pass  # the terminal was closed

    def spoken(self):
        with self._lock:
            return [match.group(1) for match in map(SPOKEN.search, self._lines) if match]

    def interrupted_after(self, text):
        """Whether Orca cut its speech short after it last began to say text."""
        with self._lock:
            lines = list(self._lines)
        starts = [i for i, line in enumerate(lines)
                  if (match := SPOKEN.search(line)) and match.group(1) == text]
        return bool(starts) and any(INTERRUPTED.search(line) for line in lines[starts[-1]:])


orca_log = OrcaLog()


def spoken():
    """Everything Orca has said so far, in order."""
    return orca_log.spoken()


def said_since(count, caption=None):
    """What Orca said after the first count utterances, but the echo of keys and, where
    given, the focused button's new caption (Orca 48 reads it, Orca 43 does not)."""
    return [line for line in spoken()[count:]
            if not KEY_ECHO.fullmatch(line) and not (caption and line == f"{caption} button.")]


def draws_are_spoken():
    with open(NAME_LIST, "w", encoding="utf-8") as file:
        file.write("\n".join(NAMES) + "\n")
    bus, orca = start_orca(f"--debug-file={orca_log.path}")
    program = None
    try:
        # Orca takes about 5 s to start on two processors kept busy, and took over 15 s once
        # while another job installed packages beside this test.
        if not check(wait_for(lambda: "Screen reader on." in spoken(), 60),
                     "Orca starts and says so"):
            return
        program = subprocess.Popen([PROGRAM], cwd="/", stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        windows = wait_for(lambda: window_named("^Kestrune"), 20)
        if not check(windows, "the window opens"):
            return
        app = wait_for(lambda: application(program.pid), 20)
        if not check(app is not None, "the program is on the accessibility bus"):
            return
        buttons = wait_for(lambda: with_role(app, pyatspi.ROLE_PUSH_BUTTON))
        labels = wait_for(lambda: [node for node in descendants(app)
                                   if node.getRole() == pyatspi.ROLE_LABEL])
        if not check(buttons and labels, "button and name display are accessible"):
            return
        button, label = buttons[0], labels[0]
        focused, seen = activate(windows[0])
        if not check(focused, f"the window is active and focused: (active, focused) {seen}"):
            return
        # Orca 43 names the role "push button", Orca 48 "button".
        check(wait_for(lambda: {f"{START} push button.", f"{START} button."} & set(spoken()), 20),
              f"Orca announces the focused button: {said_since(0)}")

        for _ in NAMES:
            before = len(spoken())
            run("xdotool", "key", "Return")
            if not check(wait_for(lambda: button.name == STOP, 5), "Enter starts the spin"):
                return
            time.sleep(1.5)
            check(said_since(before, STOP) == [],
                  f"nothing said during the spin: {said_since(before, STOP)}")

            before = len(spoken())
            run("xdotool", "key", "Return")
            if not check(wait_for(lambda: button.name == START, 5), "Enter stops the spin"):
                return
            drawn = label.name
            check(drawn in NAMES, f"{drawn!r} is drawn")
            check(wait_for(lambda: said_since(before, START), 10),
                  "Orca says something after the stop")
            # Anything said twice, or late, shows here.
            time.sleep(1.5)
            said = said_since(before, START)
            check(len(said) == 1 and drawn in said[0],
                  f"after the stop Orca says the drawn name {drawn!r}, once: {said}")
            last = spoken()[-1]
            check(drawn in last and not orca_log.interrupted_after(last),
                  f"the drawn name is the last thing said, to its end: {spoken()[before:]}")
            check(button.name == START and button.getState().contains(pyatspi.STATE_FOCUSED)
                  and not button.description,
                  f"the button keeps the focus, its caption and no description: "
                  f"{button.name!r}, {button.description!r}")
            check(label.name == drawn, f"the display still reads {drawn!r}: {label.name!r}")

        # Seconds have passed: the title counts them, the window's name for Orca does not.
        title = run("xdotool", "getwindowname", windows[0]).strip()
        window = app.getChildAtIndex(0)
        check(title_seconds(title) and window.name == "Kestrune",
              f"the window's name stays 'Kestrune' while its title counts: {window.name!r}, "
              f"title {title!r}")
    finally:
        if program is not None:
            stop(program)
        stop(orca)
        stop(bus)


draws_are_spoken()
if failures:
    print(f"{len(failures)} check(s) failed; Orca's log said: {spoken()}", flush=True)
sys.exit(1 if failures else 0)
