#pragma once

// The numbers and texts of the contest display, apart from its drawing: the
// race clock of the top bar, the finish time, the score and heart rate, the
// power bar's segments and the swing of a long player name.

#include <cstdint>

// The race clock as "MM:SS", whole seconds; "99:59" from 99 minutes 59
// seconds on. Before the start (a negative clock) it reads "00:00".
void HudFormatClock(int64_t nRaceTime, char* pszDest, unsigned int nSize);
// The finish time as "MM:SS:HH" with hundredths, truncated.
void HudFormatFinishTime(int64_t nRaceTime, char* pszDest, unsigned int nSize);
// The heart rate in beats per minute: one beat is 2 phase units.
void HudFormatPulse(float fPulse, char* pszDest, unsigned int nSize);

// One segment of the power bar: where it stands and which frame it shows.
struct HudSegment
{
    int x;
    int nFrame;
};
static const int HUD_SEGMENTS_MAX = 12;
// The bright segments of the held level, then the dim ones up to the level
// that the tap rate alone would reach; returns the number filled in.
int HudPowerBar(unsigned int nLevel, int nTapLevel, HudSegment aSegments[HUD_SEGMENTS_MAX]);

// The horizontal offset of the player's name in its 140-pixel box at running
// time fSeconds: 0 for a name that fits, otherwise a swing with a period of
// 2 pi seconds that shows each end in turn.
int HudNameOffset(int nWidth, double fSeconds);
