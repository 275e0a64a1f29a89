// The hurdle race's scene: the sprint's, with the hurdles around the pig. A
// hurdle no further ahead than the pig's own camera lead stands behind it
// and is drawn first; the rest are drawn after the pig and cover it, though
// not its end animation.

#include "game/contests/HurdleRace.h"

void CHurdleRace::DrawHurdles(int nLead, int bBehind)
{
    for (unsigned int i = 0; i < m_HurdleCount; ++i)
    {
        int nDistance = static_cast<int>(m_pHurdles[i].fPosition - m_Position);
        if ((nDistance <= nLead) != (bBehind != 0))
            continue;
        int x, y;
        GetAnchor(nDistance, x, y);
        DrawAnchored(m_pHurdleAnim, static_cast<unsigned int>(m_pHurdles[i].fKnockPos), x, y, 1);
    }
}

void CHurdleRace::OnDraw(const CApplication::Frame& frame)
{
    int nLead = GetLead();
    DrawGround(m_FinishDistance);
    DrawHurdles(nLead, 1);
    DrawPig(nLead);
    DrawHurdles(nLead, 0);
    DrawEndAnim(nLead);
    DrawStartMessage();
    CContest::OnDraw(frame);
}
