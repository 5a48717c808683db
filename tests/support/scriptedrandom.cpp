#include "scriptedrandom.h"

int ScriptedRandom::below(int n)
{
    if (n <= 0)
        return 0;
    if (n == 3) {
        int answer = 1;
        if (!settleDraws.empty()) {
            answer = settleDraws.front();
            settleDraws.pop_front();
        }
        if (onSettleDraw)
            onSettleDraw(answer);
        return answer;
    }
    ++tickDraws;
    const int answer = tickDraw ? tickDraw(n) : m_nextTick++;
    return answer % n;
}
