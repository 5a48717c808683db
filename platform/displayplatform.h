// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;

namespace platform {

// Before the application object exists. On a Wayland session Qt picks its Wayland platform,
// where a window can neither stay on top of the others nor say where it goes; an X11 window
// can do both, so where XWayland is there (DISPLAY is set) and neither the user nor the
// session chose a platform (QT_QPA_PLATFORM unset or empty), this asks Qt for XWayland.
void preferXWaylandOnWayland();

// After: one line on standard error when the window runs on Wayland all the same.
void warnIfOnWayland(const QString &platformName);

// After: takes back the QT_QPA_PLATFORM set above, so the programs this one starts (the home
// page's opener, the browser) run on the platform the session gives them.
void restoreSessionPlatform();

} // namespace platform
