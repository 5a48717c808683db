// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "randomsource.h"

#include <QList>

#include <deque>
#include <functional>

// A generator whose answers the test decides. The settle delay's draws come from
// settleDraws, and 1 (no pause) when it runs out. A tick's pick comes from tickDraw, by
// default 0, 1, 2, ... taken modulo n, so every tick shows a new entry.
class ScriptedRandom final : public platform::RandomSource
{
public:
    void seedFromClock() override { ++seedings; }
    int below(int n, Purpose purpose) override;

    std::deque<int> settleDraws;
    std::function<int(int n)> tickDraw;
    // Called with the answer to each settle draw, before it is returned.
    std::function<void(int answer)> onSettleDraw;

    int seedings = 0;
    int tickDraws = 0;

private:
    int m_nextTick = 0;
};
