# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a spin costs a screen reader: the Orca screen reader's processor time beside the
installed Kestrune, while it stands stopped and while it spins, in turns, and the program's
own, 10 s a measure in 3 turns. Orca runs as a user runs it, without a debug file, so the log
path the set-up hands over goes unused.
    orca_spin.py PROGRAM ORCA_LOG
Run it under Debian's /usr/bin/python3 as tests/acceptance/screen-reader.sh runs the
screen-reader test, which sets up the X server, the D-Bus session and Orca's speech:
    tests/acceptance/screen-reader.sh BUILD_DIR bench/orca_spin.py"""

import os
import statistics
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "acceptance"))
from kestrune_ui import (START, STOP, activate, application, run, start_orca, stop,  # noqa: E402
                         wait_for, window_named, with_role)

PROGRAM = sys.argv[1]
SECONDS = 10.0
TURNS = 3
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of the process so far, all its threads."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def settle(pid, seconds=30.0):
    """Waits until the process has used no more than a clock tick in a second."""
    def idle():
        before = cpu_seconds(pid)
        time.sleep(1)
        return cpu_seconds(pid) - before <= 1 / TICK
    return bool(wait_for(idle, seconds, step=0))


def core_shares(pids, seconds):
    """The share of a core each process used over the next seconds."""
    before = [cpu_seconds(pid) for pid in pids]
    start = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    return [(cpu_seconds(pid) - used) / elapsed for pid, used in zip(pids, before)]


def main():
    bus, orca = start_orca()
    program = None
    try:
        if not settle(orca.pid):
            sys.exit("orca_spin: Orca did not settle after its start")
        program = subprocess.Popen([PROGRAM], cwd="/", stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        windows = wait_for(lambda: window_named("^Kestrune"), 20)
        app = wait_for(lambda: application(program.pid), 20)
        buttons = app and wait_for(lambda: with_role(app, pyatspi.ROLE_PUSH_BUTTON))
        if not (windows and buttons and activate(windows[0])[0]):
            sys.exit("orca_spin: the window did not open, show its button or take the focus")
        button = buttons[0]
        settle(orca.pid)

        shares = {"stopped": [], "spinning": []}
        for _ in range(TURNS):
            shares["stopped"].append(core_shares([orca.pid, program.pid], SECONDS))
            run("xdotool", "key", "Return")
            if not wait_for(lambda: button.name == STOP, 5):
                sys.exit("orca_spin: Enter did not start the spin")
            shares["spinning"].append(core_shares([orca.pid, program.pid], SECONDS))
            run("xdotool", "key", "Return")
            if not wait_for(lambda: button.name == START, 5):
                sys.exit("orca_spin: Enter did not stop the spin")
            settle(orca.pid)
    finally:
        if program is not None:
            stop(program)
        stop(orca)
        stop(bus)

    print(f"Orca beside Kestrune on xcb, {SECONDS:.1f} s a measure, median of {TURNS} turns")
    print(f"{'Kestrune':<12} {'Orca core':>10} {'Kestrune core':>14}")
    for state, turns in shares.items():
        orca_share = statistics.median(turn[0] for turn in turns)
        program_share = statistics.median(turn[1] for turn in turns)
        print(f"{state:<12} {100 * orca_share:>9.1f}% {100 * program_share:>13.1f}%")


main()
