// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dispatch.h"

#include <QCoreApplication>

#include <thread>

namespace platform {

void processMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void sleepFor(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

} // namespace platform
