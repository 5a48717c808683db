// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "randomsource.h"

#include <chrono>

namespace platform {

void ClockSeededRandom::seedFromClock()
{
    // The high-resolution clock's count, in nanoseconds, spread over the engine's state.
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seeds { unsigned(ticks), unsigned(ticks >> 32) };
    m_engine.seed(seeds);
}

int ClockSeededRandom::below(int n, Purpose)
{
    if (n <= 0)
        return 0;
    // uniform_int_distribution rejects the engine's surplus values, so there is no modulo bias.
    return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
}

} // namespace platform
