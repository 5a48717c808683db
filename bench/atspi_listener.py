# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""An assistive-technology client that takes in every object and window event of every program
on the accessibility bus and, like Orca 43's event manager with each event it receives, reads
the role and name of the object the event comes from, then drops it. Prints "listening" once
the registry has its listener, and the number of events taken in when it is stopped (SIGTERM).
    /usr/bin/python3 atspi_listener.py"""

import signal
import sys

import pyatspi
from gi.repository import GLib

events = 0


def take_in(event):
    global events
    events += 1
    try:
        event.source.getRoleName(), event.source.name
    except Exception:
        pass  # the program or the object has gone


def stop():
    print(f"atspi_listener: {events} events", file=sys.stderr, flush=True)
    pyatspi.Registry.stop()
    return GLib.SOURCE_REMOVE


pyatspi.Registry.registerEventListener(take_in, "object:", "window:")
# Handled in the main loop: a Python handler would wait for the next event to run.
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, stop)
print("listening", flush=True)
pyatspi.Registry.start()
