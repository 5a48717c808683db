// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displayplatform.h"

#include <QString>
#include <QtGlobal>

namespace platform {

namespace {

// True only from the moment preferXWaylandOnWayland sets QT_QPA_PLATFORM until
// restoreSessionPlatform removes it, so a platform the user or session chose is never unset.
bool xcbAskedHere = false;

} // namespace

void preferXWaylandOnWayland()
{
    const bool waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (waylandSession && !qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        xcbAskedHere = true;
    }
}

void warnIfOnWayland(const QString &platformName)
{
    if (platformName.startsWith(QLatin1String("wayland")))
        qWarning("On Wayland this window cannot stay on top of other windows or be centred; "
                 "run it on XWayland (QT_QPA_PLATFORM=xcb) for both.");
}

void restoreSessionPlatform()
{
    // Qt has read the variable by the time the application object exists, so removing it leaves
    // the running platform alone. A value that was set but empty before comes back as unset.
    if (xcbAskedHere)
        qunsetenv("QT_QPA_PLATFORM");
    xcbAskedHere = false;
}

} // namespace platform
