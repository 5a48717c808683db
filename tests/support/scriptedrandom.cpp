// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scriptedrandom.h"

int ScriptedRandom::below(int n, Purpose purpose)
{
    if (purpose == Purpose::SettleDelay) {
        int answer = 1;
        if (!settleDraws.empty()) {
            answer = settleDraws.front();
            settleDraws.pop_front();
        }
        if (onSettleDraw)
            onSettleDraw(answer);
        // Returned as scripted, without regard to n.
        return answer;
    }
    if (n <= 0)
        return 0;
    ++tickDraws;
    // The counter runs on when n changes: after 0, 1, 2 with n = 3, a draw with n = 2 takes 3 and
    // gives 1.
    const int answer = tickDraw ? tickDraw(n) : m_nextTick++;
    return answer % n;
}
