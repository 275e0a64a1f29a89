// Every sound of the game, synthesized: crowd, starter's shot, steps, swishes,
// thuds, the pig's grunts and the jingles.
//
// Levels: the game's mixer adds every playing sound and saturates the sum, so
// the peaks are a budget, not a loudness: the sounds that can ring together
// at an event's loudest moment (the crowd loop, a reaction, a step, a jingle)
// add up to less than -1 dBFS. Each peak below is the decoded stream's.
#include "Generators.h"
#include "Synth.h"
#include "Vorbis.h"
#include "Writer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// The loops under everything.
const double kCrowdPeak = 0.16;
const double kStrainPeak = 0.14;
// Single effects, from the loudest down.
const double kStarterPeak = 0.62;
const double kReactionPeak = 0.38; // the crowd's verdict, a fall, a crash
const double kCheerPeak = 0.30;    // the excited crowd while the pig is fast
const double kThudPeak = 0.34;
const double kStepPeak = 0.2;
const double kSwishPeak = 0.2;
const double kSmallPeak = 0.14; // rope swishes, quick steps, the blink
const double kBonusPeak = 0.15;
const double kIdlePeak = 0.22;

int Write(CWriter& w, const std::string& strName, CWave wave, double fPeak)
{
    return WriteSound(w, strName, {std::move(wave)}, fPeak);
}

int WriteStereo(CWriter& w, const std::string& strName, CStereo wave, double fPeak)
{
    return WriteSound(w, strName, {std::move(wave.l), std::move(wave.r)}, fPeak);
}

// A murmuring crowd: band-limited noise with slow swells and many voices.
CWave Crowd(double fSeconds, double fExcite, int nSeed)
{
    CRandom rnd(nSeed);
    CWave w = Noise(fSeconds, rnd);
    BandPass(w, 900, 0.7);
    LowPass(w, 2500);
    Gain(w, 0.5);
    for (size_t i = 0; i < w.size(); ++i)
    {
        double t = (double)i / kRate;
        w[i] *= (float)(0.7 + 0.2 * sin(t * 1.3) + 0.1 * sin(t * 3.1 + 1));
    }
    int nVoices = (int)(fSeconds * (6 + 14 * fExcite));
    for (int i = 0; i < nVoices; ++i)
    {
        double fLen = rnd.Range(0.15, 0.5);
        double f0 = rnd.Range(140, 320) * (1 + 0.4 * fExcite);
        CWave v = Voice(fLen, f0, f0 * rnd.Range(0.8, 1.25), rnd.Range(0, 4), rnd.Range(0, 4), rnd);
        EnvASR(v, 0.05, 0.1);
        MixInto(w, v, rnd.Range(0, fSeconds - fLen), 0.12 + 0.1 * fExcite);
    }
    w.resize((size_t)(fSeconds * kRate));
    return w;
}

CWave Applause(double fSeconds, double fDensity, int nSeed)
{
    CRandom rnd(nSeed);
    CWave w = Silence(fSeconds);
    int nClaps = (int)(fSeconds * fDensity);
    for (int i = 0; i < nClaps; ++i)
    {
        double fAt = rnd.Range(0, fSeconds - 0.05);
        CWave c = Noise(0.03, rnd);
        BandPass(c, rnd.Range(900, 2200), 1.2);
        EnvAD(c, 0.001, 0.008);
        double fEnv = std::min(1.0, fAt * 4) * std::min(1.0, (fSeconds - fAt) * 1.2);
        MixInto(w, c, fAt, fEnv * rnd.Range(0.5, 1.0));
    }
    w.resize((size_t)(fSeconds * kRate));
    return w;
}

CWave Cheer(double fSeconds, int nSeed)
{
    CRandom rnd(nSeed);
    CWave w = Crowd(fSeconds, 1.0, nSeed);
    EnvASR(w, 0.3, fSeconds * 0.5);
    CWave a = Applause(fSeconds, 260, nSeed + 1);
    MixInto(w, a, 0, 1.2);
    for (int i = 0; i < 3; ++i)
    {
        // Whistles from the stands.
        double fAt = rnd.Range(0.1, fSeconds * 0.5);
        // Two glides, each faded where they meet so the turn does not click.
        CWave t = Tone(0.5, 1800, 2600, 0);
        CWave t2 = Tone(0.4, 2600, 1700, 0);
        FadeEnds(t, 0.01, 0.02);
        FadeEnds(t2, 0.02, 0.01);
        MixInto(t, t2, 0.48);
        EnvASR(t, 0.03, 0.1);
        MixInto(w, t, fAt, 0.12);
    }
    w.resize((size_t)(fSeconds * kRate));
    return w;
}

// Many voices together saying "oh" or "aww", falling in pitch.
CWave Groan(double fSeconds, double f0, double f1, double fVowelA, double fVowelB, int nSeed)
{
    CRandom rnd(nSeed);
    CWave w = Silence(fSeconds);
    for (int i = 0; i < 24; ++i)
    {
        double fDetune = rnd.Range(0.8, 1.3);
        double fStart = rnd.Range(0, 0.15);
        CWave v = Voice(fSeconds - fStart, f0 * fDetune, f1 * fDetune, fVowelA, fVowelB, rnd);
        EnvASR(v, 0.12, fSeconds * 0.5);
        MixInto(w, v, fStart, 0.2);
    }
    w.resize((size_t)(fSeconds * kRate));
    return w;
}

CWave Thud(double fSeconds, double f0, double fNoise, int nSeed)
{
    CRandom rnd(nSeed);
    CWave w = Tone(fSeconds, f0, f0 * 0.45, 0);
    EnvAD(w, 0.002, fSeconds * 0.3);
    CWave n = Noise(fSeconds, rnd);
    LowPass(n, 700);
    EnvAD(n, 0.001, 0.04);
    MixInto(w, n, 0, fNoise);
    Saturate(w, 2);
    FadeEnds(w, 0, std::min(0.04, fSeconds * 0.3)); // no click where the tail is cut
    return w;
}

CWave Swish(double fSeconds, double f0, double f1, int nSeed)
{
    CRandom rnd(nSeed);
    CWave w = Noise(fSeconds, rnd);
    SweepBandPass(w, f0, f1, 2.5);
    SweepBandPass(w, f0, f1, 2.5);
    for (size_t i = 0; i < w.size(); ++i)
    {
        double t = (double)i / w.size();
        w[i] *= (float)pow(sin(M_PI * t), 2);
    }
    return w;
}

// The pig's own noises: grunts and little oinks.
CWave Oink(double fSeconds, double f0, double f1, double fVowelA, double fVowelB, int nSeed)
{
    CRandom rnd(nSeed);
    CWave w = Voice(fSeconds, f0, f1, fVowelA, fVowelB, rnd);
    CWave g = Noise(fSeconds, rnd);
    BandPass(g, 500, 2);
    for (size_t i = 0; i < w.size(); ++i)
    {
        // A rough, snorting edge.
        double t = (double)i / kRate;
        w[i] = (float)(w[i] * (0.75 + 0.25 * sin(2 * M_PI * 32 * t)) + g[i] * 0.08);
    }
    EnvASR(w, 0.02, fSeconds * 0.4);
    return w;
}

CWave Jingle(const double* pNotes, int nNotes, double fStep, int nShape)
{
    CWave w = Silence(fStep * nNotes + 0.6);
    for (int i = 0; i < nNotes; ++i)
    {
        if (pNotes[i] <= 0)
            continue;
        double f = 440.0 * pow(2.0, (pNotes[i] - 69) / 12.0);
        CWave t = Tone(0.5, f, f, nShape);
        CWave o = Tone(0.5, f * 2, f * 2, 0);
        MixInto(t, o, 0, 0.3);
        EnvAD(t, 0.005, 0.15);
        FadeEnds(t, 0, 0.05); // the note's tail would stop with a click
        MixInto(w, t, i * fStep, 1.0);
    }
    FadeEnds(w, 0.002, 0.1);
    return w;
}

// A loop of strained breathing and grunts for the weights; fEffort 0..1.
CWave StrainLoop(double fSeconds, double fEffort, double fPitch, int nSeed)
{
    CRandom rnd(nSeed);
    double fLen = fSeconds + 0.3;
    CWave w = Silence(fLen);
    int nBreaths = (int)(fLen * (1.2 + fEffort * 1.5));
    for (int i = 0; i < nBreaths; ++i)
    {
        double fAt = i * fLen / nBreaths;
        double fDur = fLen / nBreaths * 0.8;
        CWave b = Noise(fDur, rnd);
        BandPass(b, 1200 + 600 * fEffort, 1.5);
        EnvASR(b, fDur * 0.3, fDur * 0.5);
        MixInto(w, b, fAt, 0.25);
        if (fEffort > 0.3)
        {
            CWave v =
                Oink(fDur * 0.7, fPitch * rnd.Range(0.95, 1.1), fPitch * 0.9, 1, 0.5, nSeed + i);
            MixInto(w, v, fAt + 0.05, 0.5 * fEffort);
        }
    }
    // A low trembling hum of effort.
    CWave hum = Tone(fLen, fPitch * 0.5, fPitch * 0.5, 2);
    LowPass(hum, 400);
    for (size_t i = 0; i < hum.size(); ++i)
        hum[i] *= (float)(0.5 + 0.5 * sin(2 * M_PI * 7 * i / kRate));
    MixInto(w, hum, 0, 0.1 * fEffort);
    LoopCrossfade(w, 0.3);
    return w;
}

// The crowd in the stands as a loop: people talking, each a run of syllables
// with pauses, at their own pitch and place; a few clapping in bursts, now
// and then a whistle or a "woo". Every part is mixed round the loop's end, so
// the loop has no seam, and the slow swells fit the loop a whole number of
// times.
CStereo CrowdLoop(double fSeconds, int nSeed)
{
    CRandom rnd(nSeed);
    CStereo loop = StereoSilence(fSeconds);
    const int nTalkers = 22;
    for (int k = 0; k < nTalkers; ++k)
    {
        // Grown-ups low, children high; further away is quieter.
        double fPitch = k % 4 == 3 ? rnd.Range(260, 360) : rnd.Range(105, 230);
        double fPan = rnd.Range(-0.85, 0.85);
        double fGain = rnd.Range(0.35, 1.0);
        double t = rnd.Range(0, fSeconds);
        double fEnd = t + fSeconds;
        while (t < fEnd)
        {
            int nSyllables = 2 + rnd.Int(6);
            for (int i = 0; i < nSyllables && t < fEnd; ++i)
            {
                double fLen = rnd.Range(0.09, 0.24);
                double f0 = fPitch * rnd.Range(0.92, 1.15);
                CWave v = Voice(fLen, f0, f0 * rnd.Range(0.85, 1.1), rnd.Range(0, 4),
                                rnd.Range(0, 4), rnd);
                EnvASR(v, 0.025, fLen * 0.45);
                MixPanned(loop, v, fmod(t, fSeconds), 0.08 * fGain, fPan, true);
                t += fLen + rnd.Range(0.0, 0.06);
            }
            t += rnd.Range(0.25, 1.6);
        }
    }
    LowPassLooped(loop.l, 3200);
    LowPassLooped(loop.r, 3200);
    // Bursts of clapping from different blocks of the stands.
    for (int b = 0; b < 5; ++b)
    {
        double fAt = b * fSeconds / 5 + rnd.Range(0, fSeconds / 10);
        double fLen = rnd.Range(1.2, 2.6);
        double fCentre = rnd.Range(-0.6, 0.6);
        int nClaps = (int)(fLen * rnd.Range(25, 55));
        for (int i = 0; i < nClaps; ++i)
        {
            double fOff = rnd.Range(0, fLen);
            double fEnv = sin(M_PI * fOff / fLen);
            CWave c = Noise(0.03, rnd);
            BandPass(c, rnd.Range(900, 2200), 1.2);
            EnvAD(c, 0.001, 0.008);
            MixPanned(loop, c, fmod(fAt + fOff, fSeconds), 0.25 * fEnv * rnd.Range(0.4, 1.0),
                      fCentre + rnd.Range(-0.3, 0.3), true);
        }
    }
    for (int i = 0; i < 4; ++i)
    {
        double fAt = rnd.Range(0, fSeconds);
        if (i % 2 == 0)
        {
            CWave t = Tone(0.35, 1900, 2500, 0);
            MixInto(t, Tone(0.3, 2500, 1800, 0), 0.33);
            EnvASR(t, 0.03, 0.12);
            MixPanned(loop, t, fAt, 0.03, rnd.Range(-0.8, 0.8), true);
        }
        else
        {
            double f = rnd.Range(280, 380);
            CWave v = Voice(0.55, f, f * 1.3, 2, 0, rnd);
            EnvASR(v, 0.06, 0.3);
            MixPanned(loop, v, fAt, 0.1, rnd.Range(-0.8, 0.8), true);
        }
    }
    for (size_t i = 0; i < loop.l.size(); ++i)
    {
        double u = (double)i / loop.l.size();
        double fSwell = 0.85 + 0.1 * sin(2 * M_PI * 2 * u) + 0.05 * sin(2 * M_PI * 5 * u + 1);
        loop.l[i] *= (float)fSwell;
        loop.r[i] *= (float)fSwell;
    }
    // A soft limit on the few loud claps and calls, so that the murmur itself
    // can sit higher under the same peak (sample by sample: no seam).
    double fMax = 0;
    for (size_t i = 0; i < loop.l.size(); ++i)
        fMax = std::max(fMax, (double)std::max(std::fabs(loop.l[i]), std::fabs(loop.r[i])));
    for (CWave* pSide : {&loop.l, &loop.r})
    {
        Gain(*pSide, 1 / fMax);
        Saturate(*pSide, 2.2);
    }
    return loop;
}

// Two takes of a crowd sound, one to each side with a little of the other:
// a wide crowd instead of one point.
CStereo Widen(const CWave& a, const CWave& b)
{
    CStereo s{a, b};
    size_t n = std::min(a.size(), b.size());
    s.l.resize(n);
    s.r.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        s.l[i] = (float)(a[i] + 0.35 * b[i]);
        s.r[i] = (float)(b[i] + 0.35 * a[i]);
    }
    return s;
}

// The stay bonus comes every few seconds in the long events: short, soft, and
// one of four little figures, which the game takes turns with.
CWave BonusJingle(int nVariant)
{
    static const double kNotes[4][4] = {
        {84, 88, 91, 0}, {91, 88, 96, 0}, {86, 91, 86, 95}, {88, 93, 0, 0}};
    static const double kSteps[4] = {0.055, 0.05, 0.045, 0.07};
    int nNotes = kNotes[nVariant][3] > 0 ? 4 : (kNotes[nVariant][2] > 0 ? 3 : 2);
    CWave w = Silence(kSteps[nVariant] * nNotes + 0.25);
    for (int i = 0; i < nNotes; ++i)
    {
        double f = 440.0 * pow(2.0, (kNotes[nVariant][i] - 69) / 12.0);
        CWave t = Tone(0.25, f, f, 0);
        CWave o = Tone(0.25, f * 3, f * 3, 0);
        EnvAD(o, 0.002, 0.03);
        MixInto(t, o, 0, 0.2);
        EnvAD(t, 0.003, 0.07);
        FadeEnds(t, 0, 0.04);
        MixInto(w, t, i * kSteps[nVariant], 1.0);
    }
    FadeEnds(w, 0.002, 0.06);
    return w;
}
} // namespace

int GenerateMusic(CWriter& w);

int GenerateSounds(CWriter& w)
{
    int bOk = 1;
    const std::string a = "Data/Sounds/All/";
    bOk &= WriteStereo(w, a + "AS_Amb-N.ogg", CrowdLoop(24.0, 1), kCrowdPeak);
    // The ten-second warning: an impatient murmur rising in the stands.
    CWave warn = Groan(1.6, 180, 260, 0, 1, 2);
    MixInto(warn, Crowd(1.6, 0.6, 3), 0, 0.6);
    FadeEnds(warn, 0.05, 0.3);
    bOk &= Write(w, a + "AS_Amb-A.ogg", warn, kCheerPeak);
    CWave excite = Cheer(3.0, 4), excite2 = Cheer(3.0, 14);
    FadeEnds(excite, 0.1, 0.6);
    FadeEnds(excite2, 0.1, 0.6);
    bOk &= WriteStereo(w, a + "AS_Amb-E.ogg", Widen(excite, excite2), kCheerPeak);
    CWave shock = Groan(1.4, 260, 150, 1, 0, 5);
    FadeEnds(shock, 0.03, 0.3);
    bOk &= Write(w, a + "AS_Amb-S.ogg", shock, kReactionPeak);
    CWave neutral = Applause(2.5, 120, 6), neutral2 = Applause(2.5, 120, 16);
    MixInto(neutral, Crowd(2.5, 0.3, 7), 0, 0.5);
    MixInto(neutral2, Crowd(2.5, 0.3, 17), 0, 0.5);
    FadeEnds(neutral, 0.05, 0.6);
    FadeEnds(neutral2, 0.05, 0.6);
    bOk &= WriteStereo(w, a + "AS_Amb-RN.ogg", Widen(neutral, neutral2), kReactionPeak * 0.9);
    CWave good = Cheer(3.5, 8), good2 = Cheer(3.5, 18);
    FadeEnds(good, 0.05, 0.8);
    FadeEnds(good2, 0.05, 0.8);
    bOk &= WriteStereo(w, a + "AS_Amb-RG.ogg", Widen(good, good2), kReactionPeak);
    CWave bad = Groan(1.8, 230, 140, 2, 1, 9);
    FadeEnds(bad, 0.05, 0.5);
    bOk &= Write(w, a + "AS_Amb-RB.ogg", bad, kReactionPeak * 0.9);
    bOk &= Write(w, a + "AS_Bonus.ogg", BonusJingle(0), kBonusPeak);
    for (int i = 1; i < 4; ++i)
        bOk &=
            Write(w, a + "AS_Bonus" + std::to_string(i + 1) + ".ogg", BonusJingle(i), kBonusPeak);
    {
        // A buzzer, but a soft one for children: the edge filtered off.
        CWave buzz = Tone(0.9, 110, 104, 3);
        CWave buzz2 = Tone(0.9, 165, 156, 2);
        MixInto(buzz, buzz2, 0, 0.6);
        LowPass(buzz, 1200);
        LowPass(buzz, 1200);
        EnvASR(buzz, 0.02, 0.15);
        bOk &= Write(w, a + "AS_Defaulted.ogg", buzz, kThudPeak);
    }
    {
        CWave blink = Tone(0.12, 1900, 2600, 0);
        EnvAD(blink, 0.002, 0.03);
        bOk &= Write(w, a + "AS_Blink.ogg", blink, kSmallPeak);
    }

    const std::string r = "Data/Sounds/Run/";
    {
        CRandom rnd(20);
        CWave shot = Noise(0.9, rnd);
        LowPass(shot, 3500);
        EnvAD(shot, 0.001, 0.09);
        CWave boom = Thud(0.5, 90, 0.0, 21);
        MixInto(shot, boom, 0, 0.8);
        Saturate(shot, 3);
        bOk &= Write(w, r + "RUN_Starter.ogg", shot, kStarterPeak);
    }
    {
        CWave step = Thud(0.12, 140, 1.2, 22);
        HighPass(step, 80);
        bOk &= Write(w, r + "RUN_FStep.ogg", step, kStepPeak);
    }

    const std::string h = "Data/Sounds/Hammer/";
    bOk &= Write(w, h + "HA_Hammer.ogg", Swish(0.35, 400, 2200, 30), kSwishPeak);
    {
        CWave t = Swish(0.5, 2500, 500, 31);
        MixInto(t, Oink(0.3, 320, 260, 2, 1, 32), 0, 0.8);
        bOk &= Write(w, h + "HA_Throw.ogg", t, kThudPeak);
    }
    {
        CWave hit = Thud(0.45, 80, 1.0, 33);
        MixInto(hit, Oink(0.35, 300, 180, 1, 0, 34), 0.02, 0.6);
        bOk &= Write(w, h + "HA_Hit.ogg", hit, kThudPeak);
    }
    bOk &= Write(w, h + "HA_Hammer_Land.ogg", Thud(0.5, 70, 1.4, 35), kThudPeak);
    {
        // A happy little whistle while waiting.
        static const double kTune[] = {79, 83, 86, 83, 79, 0, 81, 79};
        CWave t = Jingle(kTune, 8, 0.13, 0);
        HighPass(t, 300);
        bOk &= Write(w, h + "HA_IDLE1.ogg", t, kIdlePeak);
    }

    const std::string s = "Data/Sounds/Rope/";
    {
        CWave step = Thud(0.1, 170, 1.0, 40);
        HighPass(step, 100);
        bOk &= Write(w, s + "RS_FStep.ogg", step, kSmallPeak);
    }
    bOk &= Write(w, s + "RS_Rope-N.ogg", Swish(0.22, 600, 3000, 41), kSmallPeak);
    bOk &= Write(w, s + "RS_Rope-F.ogg", Swish(0.12, 1000, 4000, 42), kSmallPeak);
    {
        CWave slip = Swish(0.35, 1500, 400, 43);
        MixInto(slip, Oink(0.35, 420, 620, 1, 4, 44), 0.05, 0.9);
        bOk &= Write(w, s + "RS_Fall-S.ogg", slip, kThudPeak);
    }
    {
        CWave bump = Thud(0.5, 65, 1.3, 45);
        CWave boing = Tone(0.5, 300, 150, 1);
        EnvAD(boing, 0.005, 0.15);
        MixInto(bump, boing, 0.02, 0.3);
        bOk &= Write(w, s + "RS_Fall-I.ogg", bump, kThudPeak);
    }
    {
        static const double kHum[] = {67, 69, 71, 67, 64, 0};
        CWave t = Jingle(kHum, 6, 0.16, 1);
        LowPass(t, 1500);
        bOk &= Write(w, s + "RS_IDLE1.ogg", t, kIdlePeak);
    }
    {
        CRandom rnd(46);
        CWave yawn = Voice(1.2, 260, 170, 2, 0, rnd);
        EnvASR(yawn, 0.2, 0.5);
        bOk &= Write(w, s + "RS_IDLE2.ogg", yawn, kIdlePeak);
    }
    {
        CWave pant = Silence(0.6);
        CRandom rnd(47);
        for (int i = 0; i < 2; ++i)
        {
            CWave b = Noise(0.22, rnd);
            BandPass(b, 1600 - 500 * i, 1.5);
            EnvASR(b, 0.04, 0.12);
            MixInto(pant, b, i * 0.28, 1.0);
        }
        bOk &= Write(w, s + "RS_BLess.ogg", pant, kIdlePeak);
    }

    const std::string u = "Data/Sounds/UI/";
    {
        CWave blip = Tone(0.15, 660, 990, 1);
        EnvAD(blip, 0.005, 0.05);
        bOk &= Write(w, u + "UI_Load.ogg", blip, kIdlePeak);
    }
    bOk &= GenerateMusic(w);

    const std::string l = "Data/Sounds/Weight/";
    bOk &= Write(w, l + "WL_Red.ogg", StrainLoop(4.0, 1.0, 170, 50), kStrainPeak);
    bOk &= Write(w, l + "WL_Yellow.ogg", StrainLoop(4.0, 0.6, 200, 51), kStrainPeak);
    bOk &= Write(w, l + "WL_Green.ogg", StrainLoop(4.0, 0.2, 240, 52), kStrainPeak);
    {
        CWave up = Oink(0.7, 180, 330, 1, 2, 53);
        MixInto(up, Swish(0.4, 300, 1200, 54), 0.2, 0.4);
        bOk &= Write(w, l + "WL_Trans1.ogg", up, kThudPeak);
    }
    {
        // The drop: a cry as the weight goes, the crash on the boards when the
        // bar lands and the knock of its bounce, timed to the drop's frames 9
        // and 12 at 12 frames a second.
        CWave drop = Oink(0.6, 300, 150, 2, 0, 55);
        CWave crash = Thud(0.6, 60, 1.5, 56);
        static const double kPartials[] = {523, 811, 1187, 1663, 2211};
        for (double f : kPartials)
        {
            CWave p = Tone(0.6, f, f * 0.98, 0);
            EnvAD(p, 0.002, 0.2);
            FadeEnds(p, 0, 0.05);
            MixInto(crash, p, 0.0, 0.12);
        }
        MixInto(drop, crash, 9 / 12.0, 1.0);
        MixInto(drop, Thud(0.35, 75, 1.0, 57), 12 / 12.0, 0.45);
        FadeEnds(drop, 0.002, 0.05);
        bOk &= Write(w, l + "WL_Drop.ogg", drop, kReactionPeak);
    }
    {
        // When the drop is over the plates rattle to rest: quick small knocks
        // coming closer together, each with a little metal ring.
        CWave rattle = Silence(0.9);
        double t = 0;
        for (int k = 0; k < 7; ++k)
        {
            double fGain = 0.8 * pow(0.72, k);
            MixInto(rattle, Thud(0.12, 110 + 9 * k, 1.2, 58 + k), t, fGain);
            CWave ring = Tone(0.3, 1187 + 40 * k, 1180 + 40 * k, 0);
            EnvAD(ring, 0.002, 0.06);
            FadeEnds(ring, 0, 0.05);
            MixInto(rattle, ring, t, fGain * 0.25);
            t += 0.16 * pow(0.75, k);
        }
        FadeEnds(rattle, 0.002, 0.1);
        bOk &= Write(w, l + "WL_Drop_Dumbbell.ogg", rattle, kThudPeak);
    }
    return bOk;
}
