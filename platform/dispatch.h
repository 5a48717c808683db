// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Dispatches every pending event (input, timers, repaints) from inside a handler.
void processMessages();

// Blocks the thread for the given time, as a settle delay's pause does.
using Pause = std::function<void(std::chrono::milliseconds)>;
void sleepFor(std::chrono::milliseconds duration);

} // namespace platform
