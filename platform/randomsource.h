// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <random>

namespace platform {

// The program's one pseudo-random generator. An interface, so tests can script the draws.
class RandomSource
{
public:
    // What a draw decides. The program's generator draws every kind alike; a test's
    // scripted generator answers each kind from a script of its own.
    enum class Purpose { SettleDelay, Pick };

    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    // An integer from 0 to n - 1, each equally likely; 0 when n is 0 or less.
    virtual int below(int n, Purpose purpose) = 0;
};

class ClockSeededRandom : public RandomSource
{
public:
    // Seeded from the clock at once, so the generator is never used unseeded.
    ClockSeededRandom() { seedFromClock(); }
    explicit ClockSeededRandom(unsigned seed)
        : m_engine(seed)
    {
    }

    void seedFromClock() override;
    int below(int n, Purpose purpose) override;

private:
    std::mt19937 m_engine;
};

} // namespace platform
