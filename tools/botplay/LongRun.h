#pragma once

// The long run: the bot plays for hours of game time through every mode of
// the game, practice in each sport, one-player runs and parties of eight,
// in one game process, and the resident memory and the number of live
// objects are taken after every contest. Memory must level off after the
// first contests, and the object count must come back to where it was on
// the menu before the first run.

#include <string>

struct LongRunOptions
{
    std::string sBuild;
    float fHours;
    // A CSV of the samples; none when empty.
    std::string sReport;
    int bKids;
};

// Prints the figures; 0 when memory and objects stayed in bounds, 1 when
// not, 2 when the game could not be played.
int RunLongRun(const LongRunOptions& options);
