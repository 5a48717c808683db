# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The portable folder's add-to-menu.sh, wherever a user has put the folder: the desktop entry
it writes is valid, and launched as a desktop launches it (GLib's own desktop entry code,
which GNOME, MATE, Xfce and Cinnamon use) it starts the program of that folder, shows its
icon, and writes nothing into the user's home. (GLib will not load an entry whose program's
path has a %, which the entry writes %% as the desktop entry format has it: that one is read
as a launcher expands it.) A folder whose path has a line break is refused. Each folder's
program is a stand-in that records the path it was started as.
    test_add_to_menu.py
Run it under Debian's /usr/bin/python3 (GLib's bindings)."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
# Folder names with what a desktop entry's Exec key must escape or quote.
FOLDERS = ["kestrune", "我的 程序", "it's \"here\"", "cost $HOME `id`", "back\\slash",
           "100% done", "semi;colon #1"]


def make_folder(parent, name):
    folder = os.path.join(parent, name, "kestrune")
    os.makedirs(os.path.join(folder, "share"))
    shutil.copy(os.path.join(DATA, "linux", "add-to-menu.sh"), folder)
    for file in ("org.kestrune.Kestrune.desktop.in", "org.kestrune.Kestrune.svg"):
        shutil.copy(os.path.join(DATA, file), os.path.join(folder, "share"))
    program = os.path.join(folder, "kestrune")
    with open(program, "w", encoding="utf-8") as file:
        file.write('#!/bin/sh\nprintf "%s" "$0" >"$KESTRUNE_STARTED_AS"\n')
    os.chmod(program, 0o755)
    return folder


def add_to_menu(folder, data_home):
    environment = dict(os.environ, XDG_DATA_HOME=data_home, HOME="/nonexistent")
    return subprocess.run([os.path.join(folder, "add-to-menu.sh")], env=environment,
                          capture_output=True, text=True, timeout=20)


def launched_as(entry, record):
    """The path the entry's program was started as, launched by GLib, and the entry's icon."""
    os.environ["KESTRUNE_STARTED_AS"] = record
    app = Gio.DesktopAppInfo.new_from_filename(entry)
    if app is None or not app.launch([], None):
        return None, None
    deadline = time.monotonic() + 10
    while not os.path.exists(record) and time.monotonic() < deadline:
        time.sleep(0.05)
    time.sleep(0.1)
    with open(record, encoding="utf-8") as file:
        return file.read(), app.get_icon()


def exec_as_read(entry):
    """The program an entry's Exec key names, its field codes expanded as a launcher does."""
    keys = GLib.KeyFile()
    keys.load_from_file(entry, GLib.KeyFileFlags.NONE)
    command = keys.get_string("Desktop Entry", "Exec").replace("%%", "%")
    return GLib.shell_parse_argv(command)[1][0]


class AddToMenuTest(unittest.TestCase):
    def test_folders(self):
        for name in FOLDERS:
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                folder = make_folder(os.path.join(work, "folders"), name)
                data_home = os.path.join(work, "data")
                result = add_to_menu(folder, data_home)
                entry = os.path.join(data_home, "applications", "org.kestrune.Kestrune.desktop")
                self.assertEqual(result.returncode, 0, result.stderr)
                validation = subprocess.run(["desktop-file-validate", entry],
                                            capture_output=True, text=True, timeout=20)
                self.assertEqual((validation.returncode, validation.stdout.strip()), (0, ""))
                self.assertEqual(os.listdir(os.path.join(data_home, "applications")),
                                 ["org.kestrune.Kestrune.desktop"])
                program = os.path.join(folder, "kestrune")
                if "%" in name:
                    self.assertEqual(exec_as_read(entry), program)
                    continue
                started, icon = launched_as(entry, os.path.join(work, "started"))
                self.assertEqual(started, program)
                self.assertIsInstance(icon, Gio.FileIcon)
                self.assertEqual(icon.get_file().get_path(),
                                 os.path.join(folder, "share", "org.kestrune.Kestrune.svg"))

    def test_line_break_refused(self):
        with tempfile.TemporaryDirectory() as work:
            folder = make_folder(os.path.join(work, "folders"), "line\nbreak")
            data_home = os.path.join(work, "data")
            result = add_to_menu(folder, data_home)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("line break", result.stderr)
            self.assertFalse(os.path.exists(os.path.join(data_home, "applications")))


if __name__ == "__main__":
    unittest.main()
