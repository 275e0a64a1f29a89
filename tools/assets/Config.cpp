// The configuration files: the game's default "Trotters.cfg" and the two
// tuning files. Every variable the shell and the contests read is set here
// with a first value that makes each event playable; the kids file makes the
// rhythm easier and the events more forgiving.
#include "Generators.h"
#include "Writer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
struct SEvent
{
    const char* pszPrefix;
    double fRateStart, fRateStep; // taps per second for level 1 and each level more
    int nScoreFair, nScoreGood, nScoreHappy;
    double fFps0, fFpsStep; // animation speed at level 0 and per level
};

// Thresholds rise evenly from a gentle start; the animation speed follows.
const SEvent kEvents[] = {
    {"SP", 1.6, 0.45, 3000, 6000, 3500, 10, 2.0}, {"HR", 1.6, 0.45, 3000, 6000, 3500, 10, 2.0},
    {"JU", 1.6, 0.45, 2000, 3000, 2500, 10, 2.0}, {"JA", 1.6, 0.45, 1800, 2900, 2400, 10, 2.0},
    {"HA", 1.4, 0.45, 2500, 5000, 3000, 8, 1.6},  {"RS", 1.2, 0.40, 4000, 8000, 3000, 16, 2.5},
    {"WL", 1.4, 0.45, 3000, 6000, 2000, 8, 1.2},
};

struct CCfg
{
    std::string strText;
    void Line(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)))
    {
        char szLine[256];
        va_list args;
        va_start(args, pszFormat);
        vsnprintf(szLine, sizeof(szLine), pszFormat, args);
        va_end(args);
        strText += szLine;
        strText += "\n";
    }
    void Blank() { strText += "\n"; }
    void Set(const char* pszName, const char* pszValue) { Line("set %s %s", pszName, pszValue); }
    void SetF(const char* pszName, double f) { Line("set %s %g", pszName, f); }
};

void WriteEvent(CCfg& c, const SEvent& e, bool bKids)
{
    const char* p = e.pszPrefix;
    double fEase = bKids ? 0.7 : 1.0;
    c.Blank();
    c.Line("// %s", p);
    for (int i = 1; i <= 12; ++i)
        c.Line("set g_%s_FMin%02d %g", p, i, (e.fRateStart + e.fRateStep * (i - 1)) * fEase);
    if (bKids)
    {
        for (int i = 1; i <= 12; ++i)
            c.Line("set g_%s_TDwn%02d %g", p, i, 1.2);
        return;
    }
    for (int i = 1; i <= 12; ++i)
        c.Line("set g_%s_SMin%02d %d", p, i, 2);
    for (int i = 1; i <= 12; ++i)
        c.Line("set g_%s_SMax%02d %d", p, i, 40);
    for (int i = 1; i <= 12; ++i)
        c.Line("set g_%s_FPen%02d %g", p, i, 0.05);
    for (int i = 1; i <= 12; ++i)
        c.Line("set g_%s_TDwn%02d %g", p, i, 0.7);
    for (int i = 1; i <= 12; ++i)
        c.Line("set g_%s_Score%02d %d", p, i, 10 * i);
    c.Line("set g_%s_ScoreDiffFac 5", p);
    c.Line("set g_%s_ScoreFair %d", p, e.nScoreFair);
    c.Line("set g_%s_ScoreGood %d", p, e.nScoreGood);
    c.Line("set g_%s_ScoreHappy %d", p, e.nScoreHappy);
    c.Line("set g_%s_Score_SIA0 50", p);
    c.Line("set g_%s_Score_SIA1 150", p);
    c.Line("set g_%s_Score_SIA2 300", p);
    c.Line("set g_%s_Score_SIA0_Time 3", p);
    c.Line("set g_%s_Score_SIA1_Time 3", p);
    c.Line("set g_%s_Score_SIA2_Time 3", p);
    // Heart: 75 beats a minute at rest, 183 at the top level.
    for (int i = 0; i <= 12; ++i)
        c.Line("set g_%s_Pulse%02d %g", p, i, 2.5 + 0.3 * i);
    c.Line("set g_%s_PulseAcc 1.2", p);
    c.Line("set g_%s_PulseDec 0.6", p);
    c.Line("set g_%s_TxtYSport 150", p);
    c.Line("set g_%s_TxtYName 200", p);
    // The end texts of the three scenes keep above the big pig's head (and the
    // weight over it); the running events have the stands there.
    int nUp = (strcmp(p, "RS") == 0 || strcmp(p, "WL") == 0 || strcmp(p, "HA") == 0) ? 60 : 0;
    c.Line("set g_%s_TxtYFinished %d", p, 140 - nUp);
    c.Line("set g_%s_TxtYTime %d", p, 190 - nUp);
    c.Line("set g_%s_TxtYDisqualified %d", p, 200 - nUp);
    c.Line("set g_%s_TxtYResult %d", p, 250 - nUp);
    c.Line("set g_%s_TxtYBonus 100", p);
    c.Line("set g_%s_TxtYTry 110", p);
    c.Line("set g_%s_Fall 1", p);
    c.Line("set g_%s_IdlePsb 12", p);
    c.Line("set g_%s_IdleMin 1", p);
    c.Line("set g_%s_IdleMax 3", p);
    c.Line("set g_%s_EndBlinkPsb 40", p);
    for (int i = 0; i <= 12; ++i)
        c.Line("set g_%s_Fps%02d %g", p, i, e.fFps0 + e.fFpsStep * i);
}

std::string Customize(bool bKids)
{
    CCfg c;
    c.Line("// Tuning of the game and its seven sports%s.", bKids ? " in kids mode" : "");
    c.Line("// Read over the defaults of the program; each line is a console command.");
    if (!bKids)
    {
        c.Blank();
        c.Line("// Screens");
        c.Set("g_PreLoadingMinTime", "1.5");
        c.Set("g_PreLoadingTextRectLeft", "0");
        c.Set("g_PreLoadingTextRectTop", "470");
        c.Set("g_PreLoadingTextRectRight", "800");
        c.Set("g_PreLoadingTextRectBottom", "520");
        c.Set("g_LoadingSoundLoop", "0");
        c.Set("g_HelpScreenText01", "2");
        c.Set("g_HelpScreenText02", "13");
        c.Set("g_HelpScreenTextRectLeft", "40");
        c.Set("g_HelpScreenTextRectTop", "400");
        c.Set("g_HelpScreenTextRectRight", "760");
        c.Set("g_HelpScreenTextRectBottom", "536");
        c.Set("g_EndScreenExitDelay", "3");
        c.Set("g_Link01", "Manual.html");
        c.Set("g_Link02", "Licence.txt");
        static const int kScores[] = {5000, 4200, 3500, 2800, 2100, 1400, 700};
        for (int i = 0; i < 7; ++i)
            c.Line("set g_Highscore%02d %d", i + 1, kScores[i]);
        c.Blank();
        c.Line("// All contests");
        c.Set("g_ContestExitDelay", "1.5");
        c.Set("g_KeyHelpTime", "4");
        c.Set("g_RatingsGood", "5");
        c.Set("g_RatingsFair", "5");
        c.Set("g_RatingsBad", "5");
    }
    for (const SEvent& e : kEvents)
        WriteEvent(c, e, bKids);
    c.Blank();
    c.Line("// Event rules");
    if (bKids)
    {
        // The finish distance stays: the track's start line is laid for it.
        c.Set("g_HR_NumHurdles", "6");
        c.Set("g_HR_DistanceJumpEarly", "80");
        c.Set("g_HR_DistanceJumpOK", "40");
        c.Set("g_HR_DistanceJumpLate", "-15");
        // Kids earn their rating with slower tapping.
        c.Set("g_HR_ScoreGood", "5000");
        // A slower run-up leaves more time to jump or throw at the line.
        c.Set("g_JU_DistanceAdd", "0.3");
        c.Set("g_JU_DistanceFac", "0.15");
        c.Set("g_JA_DistanceAdd", "0.3");
        c.Set("g_JA_DistanceFac", "0.15");
        c.Set("g_RS_Fall", "3");
        c.Set("g_RS_TGreenSave", "6");
        c.Set("g_HA_HitCycleFrame", "5");
        return ToCrLf(c.strText);
    }
    c.Set("g_SP_DistanceAdd", "0.3");
    c.Set("g_SP_DistanceFac", "0.25");
    c.Set("g_SP_FinishDistance", "1495");
    c.Set("g_HR_DistanceAdd", "0.3");
    c.Set("g_HR_DistanceFac", "0.25");
    c.Set("g_HR_FinishDistance", "1495");
    c.Set("g_HR_NumHurdles", "8");
    c.Set("g_HR_DistanceHurdle0", "220");
    c.Set("g_HR_DistanceHurdles", "150");
    c.Set("g_HR_DistanceJumpEarly", "65");
    c.Set("g_HR_DistanceJumpOK", "30");
    c.Set("g_HR_DistanceJumpLate", "-5");
    c.Set("g_JU_Trys", "3");
    c.Set("g_JU_DistanceAdd", "0.4");
    c.Set("g_JU_DistanceFac", "0.22");
    c.Set("g_JU_JumpDistance", "700");
    c.Set("g_JU_WidthFac", "0.1");
    c.Set("g_JA_Trys", "3");
    c.Set("g_JA_DistanceAdd", "0.4");
    c.Set("g_JA_DistanceFac", "0.22");
    c.Set("g_JA_ThrowDistance", "700");
    c.Set("g_JA_FlyingTimeFac", "0.22");
    c.Set("g_JA_WidthFac", "0.3");
    c.Set("g_HA_Trys", "3");
    c.Set("g_HA_HitCycleFrame", "8");
    c.Set("g_HA_FlyingTimeFac", "0.2");
    c.Set("g_HA_Idle0BlinkPsb", "30");
    c.Set("g_HA_Idle1Psb", "8");
    c.Set("g_HA_Idle1BlinkPsb", "20");
    c.Set("g_RS_BLessCntY", "4");
    c.Set("g_RS_BLessCntR", "2");
    c.Set("g_RS_BLessVelY", "10");
    c.Set("g_RS_BLessDecY", "1");
    c.Set("g_RS_BLessVelR", "12");
    c.Set("g_RS_BLessDecR", "1.5");
    c.Set("g_RS_Idle1Psb", "8");
    c.Set("g_RS_Idle2Psb", "6");
    c.Set("g_RS_Idle1BlinkPsb", "20");
    c.Set("g_RS_Idle2BlinkPsb", "20");
    c.Set("g_RS_Idle0BlinkPsb", "30");
    c.Set("g_RS_FallBlinkPsb", "30");
    c.Set("g_RS_TGreenSave", "4");
    return ToCrLf(c.strText);
}

// The default main configuration: the devices, the window, and the two keys
// the help pages show, bound to the biggest keys of the keyboard. Laid out the
// way the game writes the file back (variables sorted by name), so the first
// exit changes nothing but what the player changed.
std::string MainConfig()
{
    CCfg c;
    c.Line("unbindall");
    c.Blank();
    c.Set("g_InputDevice", "CInputDeviceDX6 p");
    c.Set("g_RenderDevice", "CRenderDeviceDX6 p");
    c.Set("g_SoundDevice", "CSoundDeviceDX6 p");
    c.Set("r_3D", "0 p");
    c.Set("r_BitDepth", "32 p");
    c.Set("r_FullScreen", "0 p");
    c.Set("r_Height", "600 p");
    c.Set("r_PresentPath", "auto p");
    c.Set("r_Width", "800 p");
    c.Set("s_Channels", "16 p");
    c.Blank();
    c.Line("bind space +rhythm ");
    c.Line("bind return +action ");
    return ToCrLf(c.strText);
}
} // namespace

int GenerateConfig(CWriter& writer)
{
    int bOk = 1;
    bOk &= writer.WriteText("Trotters.cfg", MainConfig());
    bOk &= writer.WriteText("data/customize.cfg", Customize(false));
    bOk &= writer.WriteText("data/customize-K.cfg", Customize(true));
    return bOk;
}
