# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The mouse pointer as the X server shows it, against the desktop's cursor theme: the
server's current cursor image (XFixes), and the images the theme's cursor files hold for a
name, found as the desktop finds them (XCURSOR_THEME, else the theme "default", and each
theme's Inherits= in its index.theme)."""

import ctypes
import ctypes.util
import os
import struct

ICON_FOLDERS = [os.path.expanduser("~/.icons"), "/usr/share/icons", "/usr/share/pixmaps"]


class _CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XFree.argtypes = [ctypes.c_void_p]
_xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
_xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
_display = None


def shown():
    """The cursor the server shows now: (width, height, xhot, yhot, ARGB pixels)."""
    global _display
    if _display is None:
        _display = _x11.XOpenDisplay(None)
        if not _display:
            raise RuntimeError("cannot open the X display")
    image = _xfixes.XFixesGetCursorImage(_display)
    if not image:
        return None
    try:
        cursor = image.contents
        count = cursor.width * cursor.height
        pixels = tuple(cursor.pixels[i] & 0xFFFFFFFF for i in range(count))
        return cursor.width, cursor.height, cursor.xhot, cursor.yhot, pixels
    finally:
        _x11.XFree(image)


def _inherits(theme):
    for folder in ICON_FOLDERS:
        index = os.path.join(folder, theme, "index.theme")
        if os.path.isfile(index):
            with open(index, encoding="utf-8", errors="replace") as file:
                for line in file:
                    key, _, value = line.partition("=")
                    if key.strip() == "Inherits":
                        return [name.strip() for name in value.replace(";", ",").split(",")
                                if name.strip()]
    return []


def theme_file(names):
    """The cursor file of the first of names that the desktop's theme (or one it inherits)
    has, or None."""
    queue, seen = [os.environ.get("XCURSOR_THEME") or "default"], set()
    while queue:
        theme = queue.pop(0)
        if theme in seen:
            continue
        seen.add(theme)
        for name in names:
            for folder in ICON_FOLDERS:
                path = os.path.join(folder, theme, "cursors", name)
                if os.path.isfile(path):
                    return path
        queue += _inherits(theme)
    return None


def images(path):
    """Every image in an Xcursor file: (width, height, xhot, yhot, ARGB pixels)."""
    with open(path, "rb") as file:
        data = file.read()
    magic, _, _, count = struct.unpack_from("<4sIII", data, 0)
    if magic != b"Xcur":
        raise ValueError(f"{path} is not an Xcursor file")
    found = []
    for entry in range(count):
        kind, _, position = struct.unpack_from("<III", data, 16 + 12 * entry)
        if kind != 0xFFFD0002:  # an image chunk; comments are 0xFFFE0001
            continue
        width, height, xhot, yhot = struct.unpack_from("<IIII", data, position + 16)
        pixels = struct.unpack_from(f"<{width * height}I", data, position + 36)
        found.append((width, height, xhot, yhot, pixels))
    return found
