/*
 * Turns race values into the texts and positions that the contest display draws. Nothing is kept
 * between calls: each result depends on the arguments alone, and texts go into the caller's
 * buffer, cut to nSize by snprintf. Race times come in microseconds.
 */
#include "game/contests/HudLayout.h"

#include <cmath>
#include <cstdio>

namespace
{
// 99 * 60 + 59 = 5999 seconds, in microseconds.
const int64_t kClockLimit = 5999000000LL;
const int kBarLeft = 247;
const int kBarStep = 30;
const int kNameBox = 140;
} // namespace

void HudFormatClock(int64_t nRaceTime, char* pszDest, unsigned int nSize)
{
    if (nRaceTime >= kClockLimit)
    {
        snprintf(pszDest, nSize, "99:59");
        return;
    }
    int64_t nSeconds = nRaceTime / 1000000;
    snprintf(pszDest, nSize, "%02d:%02d", static_cast<int>(nSeconds / 60),
             static_cast<int>(nSeconds % 60));
}

void HudFormatFinishTime(int64_t nRaceTime, char* pszDest, unsigned int nSize)
{
    // 83456789 gives 8345 hundredths: 1 minute, 83 % 60 = 23 seconds and 45, so "01:23:45".
    int64_t nHundredths = nRaceTime / 10000;
    snprintf(pszDest, nSize, "%02d:%02d:%02d", static_cast<int>(nHundredths / 6000),
             static_cast<int>(nHundredths / 100 % 60), static_cast<int>(nHundredths % 100));
}

void HudFormatPulse(float fPulse, char* pszDest, unsigned int nSize)
{
    // 2.5 phase units a second are 1.25 beats, hence 75 a minute.
    snprintf(pszDest, nSize, "%03d", static_cast<int>(fPulse * 30.0f));
}

int HudPowerBar(unsigned int nLevel, int nTapLevel, HudSegment aSegments[HUD_SEGMENTS_MAX])
{
    // Clamped while still unsigned, as a huge level could turn negative in the cast.
    int nBright = nLevel < static_cast<unsigned int>(HUD_SEGMENTS_MAX) ? static_cast<int>(nLevel)
                                                                       : HUD_SEGMENTS_MAX;
    int nAll = nTapLevel > nBright ? nTapLevel : nBright;
    if (nAll > HUD_SEGMENTS_MAX)
        nAll = HUD_SEGMENTS_MAX;
    for (int i = 0; i < nAll; ++i)
    {
        int x = kBarLeft + kBarStep * i;
        aSegments[i].x = x;
        // The colour changes every four segments, at 247 + 4 * 30 = 367 and at 487; dim frames lie
        // 3 after the bright ones. With level 5 and tap level 8, segment 6 stands at 427 and shows
        // frame 4.
        aSegments[i].nFrame = (x < 367 ? 0 : x < 487 ? 1 : 2) + (i < nBright ? 0 : 3);
    }
    return nAll;
}

int HudNameOffset(int nWidth, double fSeconds)
{
    if (nWidth <= kNameBox)
        return 0;
    // A 200-pixel name swings between 0 and -60, just enough to bring its right end into the box.
    return static_cast<int>(-(std::sin(fSeconds) + 1.0) *
                            static_cast<double>((nWidth - kNameBox) >> 1));
}
