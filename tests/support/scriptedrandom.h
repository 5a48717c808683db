#pragma once

#include "platform/randomsource.h"

#include <QList>

#include <deque>
#include <functional>

// A generator whose answers the test decides. Draws in [0, 3) are the settle delay's: they
// come from settleDraws, and 1 (no pause) when it runs out. Any other draw is a tick's: it
// comes from tickDraw, by default 0, 1, 2, ... taken modulo n, so every tick shows a new entry.
// Tests that script settle delays therefore keep pools of other sizes than 3 while spinning.
class ScriptedRandom final : public platform::RandomSource
{
public:
    void seedFromClock() override { ++seedings; }
    int below(int n) override;

    std::deque<int> settleDraws;
    std::function<int(int n)> tickDraw;
    // Called with the answer to each settle draw, before it is returned.
    std::function<void(int answer)> onSettleDraw;

    int seedings = 0;
    int tickDraws = 0;

private:
    int m_nextTick = 0;
};
