#pragma once

// A player made of rules of thumb: it plays the running contest through a
// scripted input device, the way a child with a steady hand would. It taps
// the rhythm key at a set rate with a normally distributed timing error,
// presses the action key at the event's right moment (or early or late by a
// set time, or never), lets go of the hammer after a set spin time, starts
// every try with a key, and leaves the contest with a key once it is over.
//
// It reads the contest's state to choose its moments, as a player watches
// the screen, but it changes nothing there: every press goes through the
// input device, and the key bindings decide what the press means. The keys
// are the ones bound to "+rhythm" and "+action".
//
// What a played contest came to is kept in its Outcome, for the tools that
// measure the game.

#include "engine/input/InputDeviceScript.h"

#include <cstdint>
#include <random>

class CContest;
class CHogathlon;

class CBotPlayer : public CInputDeviceScript::Player
{
public:
    enum TIMING
    {
        TIMING_GOOD,
        TIMING_EARLY,
        TIMING_LATE,
        TIMING_NEVER,
        TIMING_COUNT,
    };

    struct Plan
    {
        // Taps per second, and the spread of each gap between taps as a
        // share of the gap (the standard deviation).
        float fRate;
        float fJitter;
        unsigned int nSeed;
        int nTiming;
        // How far early or late the action key comes, in seconds.
        float fTimingError;
        // The hammer's spin before the release, in seconds.
        float fSpinTime;
        // Game time after which a contest that has not ended is left with
        // Escape; 0 for never.
        int64_t nPlayCap;
    };

    struct Outcome
    {
        // The contest has begun (its first tick was seen).
        int bStarted;
        // Finished or disqualified, and which.
        int bEnded;
        int bDisqualified;
        // Left with Escape because the play cap was reached.
        int bCapped;
        // Game time from the contest's first tick to its end (or to the cap).
        int64_t nDuration;
        // The race clock at the end (the race time of a run).
        int64_t nRaceTime;
        // The best width or distance of the tries, in metres; -1 for events
        // that measure none.
        float fDistance;
        int nScore;
        int nScoreFair;
        int nScoreGood;
    };

    CBotPlayer(CHogathlon* pGame, const Plan& plan);

    // A new plan for the next contest; the outcome starts over.
    void SetPlan(const Plan& plan);
    const Plan& GetPlan() const { return m_Plan; }
    const Outcome& GetOutcome() const { return m_Outcome; }

    void OnTick(CInputDeviceScript& device, int64_t nNow) override;

    static const char* StaticTimingName(int nTiming);
    // The plan a player at fRate would have: good timing, 10% jitter, a
    // spin of eight seconds and a play cap of four minutes.
    static Plan StaticDefaultPlan(float fRate, unsigned int nSeed);

private:
    // The right moment of the action key in the contest as it stands: the
    // seconds until it (negative once past) and what it is for (a hurdle, a
    // try); 0 when no moment lies ahead now.
    struct Aim
    {
        float fSeconds;
        int nTarget;
        // The press would do something now (the pig is in its running
        // cycle, the hammer in its spin).
        int bReady;
    };
    int FindAim(CContest* pContest, int64_t nNow, Aim& aim);
    int AimHurdles(CContest* pContest, Aim& aim);
    int AimLine(CContest* pContest, Aim& aim);
    int AimHammer(CContest* pContest, int64_t nNow, Aim& aim);

    void StartContest(CContest* pContest, int64_t nNow);
    void PlayContest(CInputDeviceScript& device, CContest* pContest, int64_t nNow);
    void Tap(CInputDeviceScript& device, int64_t nNow);
    void Act(CInputDeviceScript& device, CContest* pContest, int64_t nNow);
    void Note(CContest* pContest, int64_t nNow);
    // Whether the contest waits for a key to begin a try.
    static int IsWaitingForKey(CContest* pContest);
    void FindKeys();

    CHogathlon* m_pGame;
    Plan m_Plan;
    Outcome m_Outcome;
    std::mt19937 m_Random;
    std::normal_distribution<float> m_Normal;
    unsigned int m_nRhythmKey;
    unsigned int m_nActionKey;

    CContest* m_pContest;
    int64_t m_nContestStart;
    int64_t m_nNextTap;
    int m_bTapping;
    // The last state seen, since when, and the last key that asked to go on.
    int m_nState;
    int64_t m_nStateSince;
    int64_t m_nLastGoOn;
    // The target the action key was last pressed for, and a late press
    // waiting for its time.
    int m_nDoneTarget;
    int m_nLateTarget;
    int64_t m_nLateAt;
    int64_t m_nSpinSince;
    int m_nSpinTry;
    // The try whose result is being watched, and whether it fouled.
    int m_bFouled;
};
