// The menu tune: 24 bars at 120 beats a minute, exactly 48 seconds before it
// repeats, in C major. A tune to hum (a marimba doubled by a soft flute),
// held chords and off-beat plucks for the harmony, a bouncing bass and light
// drums for the rhythm, in the order A A' B B' A A'' of four-bar phrases.
// The parts sit at their own places left and right. Every note is mixed into
// a circular buffer, so the tails of the last bar ring on into the first and
// the loop has no seam.
#include "Synth.h"
#include "Vorbis.h"
#include "Writer.h"

#include <algorithm>
#include <cmath>

namespace
{
const double kBeat = 0.5;
const double kEighth = kBeat / 2;
const int kBars = 24;
const double kMusicPeak = 0.4;

double Freq(int nMidi)
{
    return 440.0 * pow(2.0, (nMidi - 69) / 12.0);
}

CWave Note(double fSeconds, int nMidi, int nShape, double fDecay)
{
    double f = Freq(nMidi);
    CWave w = Tone(fSeconds, f, f, nShape);
    EnvAD(w, 0.006, fDecay);
    FadeEnds(w, 0.0, 0.02);
    return w;
}

CWave Marimba(int nMidi, double fSeconds)
{
    double f = Freq(nMidi);
    CWave w = Tone(fSeconds + 0.3, f, f, 0);
    CWave h = Tone(fSeconds + 0.3, f * 4, f * 4, 0);
    EnvAD(h, 0.004, 0.04);
    MixInto(w, h, 0, 0.25);
    EnvAD(w, 0.003, 0.18 + 0.1 * fSeconds);
    FadeEnds(w, 0, 0.05);
    return w;
}

// A soft flute on the melody: a sine with a little breath and a slow vibrato
// that starts after the attack, held for the note's length.
CWave Flute(int nMidi, double fSeconds, CRandom& rnd)
{
    double f = Freq(nMidi);
    CWave w((size_t)((fSeconds + 0.08) * kRate));
    double fPhase = 0;
    for (size_t i = 0; i < w.size(); ++i)
    {
        double t = (double)i / kRate;
        double fVibrato = 1 + 0.004 * std::min(1.0, t / 0.25) * sin(2 * M_PI * 5.5 * t);
        fPhase += f * fVibrato / kRate;
        fPhase -= floor(fPhase);
        w[i] = (float)(sin(2 * M_PI * fPhase) + 0.15 * sin(4 * M_PI * fPhase) +
                       0.03 * (rnd.Unit() * 2 - 1));
    }
    EnvASR(w, 0.04, 0.1);
    return w;
}

// A held chord: three triangle voices, slow in and out.
CWave Pad(const int* pNotes, double fSeconds)
{
    CWave w = Silence(fSeconds);
    for (int k = 0; k < 3; ++k)
    {
        double f = Freq(pNotes[k]);
        CWave t = Tone(fSeconds, f, f * 1.001, 1);
        MixInto(w, t, 0, 1.0 / 3);
    }
    LowPass(w, 1800);
    EnvASR(w, 0.25, 0.4);
    return w;
}

struct SNote
{
    int nMidi; // 0: a rest
    int nEighths;
};

// The four-bar phrases, each bar eight eighths long.
const SNote kA[] = {{79, 1}, {79, 1}, {81, 1}, {79, 1}, {76, 2}, {72, 2}, // C
                    {77, 1}, {77, 1}, {81, 1}, {77, 1}, {76, 2}, {74, 2}, // F
                    {74, 1}, {76, 1}, {77, 1}, {74, 1}, {71, 2}, {67, 2}, // G
                    {72, 1}, {76, 1}, {79, 1}, {76, 1}, {72, 4}};         // C
const SNote kA2[] = {{79, 1}, {79, 1}, {81, 1}, {79, 1}, {76, 2}, {72, 2}, {77, 1},
                     {77, 1}, {81, 1}, {77, 1}, {76, 2}, {74, 2}, {74, 1}, {76, 1},
                     {77, 1}, {79, 1}, {81, 2}, {83, 2}, {84, 4}, {0, 2},  {79, 2}};
const SNote kB[] = {{81, 2}, {81, 1}, {79, 1}, {81, 2}, {76, 2}, // Am
                    {77, 2}, {77, 1}, {76, 1}, {77, 2}, {81, 2}, // F
                    {79, 2}, {76, 1}, {72, 1}, {76, 2}, {79, 2}, // C
                    {74, 2}, {76, 1}, {77, 1}, {79, 4}};         // G
const SNote kB2[] = {{81, 2}, {81, 1}, {79, 1}, {81, 2}, {76, 2}, {77, 2}, {77, 1},
                     {76, 1}, {77, 2}, {81, 2}, {79, 2}, {76, 1}, {72, 1}, {76, 2},
                     {79, 2}, {74, 1}, {76, 1}, {77, 1}, {79, 1}, {77, 2}, {74, 2}};
const SNote kA3[] = {{79, 1}, {79, 1}, {81, 1}, {79, 1}, {76, 2}, {72, 2}, {77, 1},
                     {77, 1}, {81, 1}, {77, 1}, {76, 2}, {74, 2}, {74, 1}, {76, 1},
                     {77, 1}, {74, 1}, {71, 2}, {74, 2}, {72, 6}, {0, 2}};

struct SPhrase
{
    const SNote* pNotes;
    int nCount;
    int aChords[4]; // 0 C, 1 F, 2 G, 3 Am
};

const SPhrase kSong[] = {
    {kA, sizeof(kA) / sizeof(SNote), {0, 1, 2, 0}},
    {kA2, sizeof(kA2) / sizeof(SNote), {0, 1, 2, 0}},
    {kB, sizeof(kB) / sizeof(SNote), {3, 1, 0, 2}},
    {kB2, sizeof(kB2) / sizeof(SNote), {3, 1, 0, 2}},
    {kA, sizeof(kA) / sizeof(SNote), {0, 1, 2, 0}},
    {kA3, sizeof(kA3) / sizeof(SNote), {0, 1, 2, 0}},
};

// Root, third and fifth of each chord, around middle C.
const int kChordNotes[4][3] = {{60, 64, 67}, {65, 69, 72}, {67, 71, 74}, {69, 72, 76}};
} // namespace

int GenerateMusic(CWriter& writer)
{
    CStereo music = StereoSilence(kBars * 4 * kBeat);
    CRandom rnd(77);
    CRandom noise(78);
    // Drums with soft attacks, so every beat is a thump, not a click.
    CWave kick = Tone(0.25, 120, 45, 0);
    EnvAD(kick, 0.003, 0.07);
    FadeEnds(kick, 0, 0.03);
    CWave snare = Noise(0.2, noise);
    BandPass(snare, 2200, 0.8);
    LowPass(snare, 6000);
    MixInto(snare, Tone(0.2, 210, 180, 0), 0, 0.4);
    EnvAD(snare, 0.003, 0.05);
    FadeEnds(snare, 0, 0.03);
    CWave hat = Noise(0.08, noise);
    HighPass(hat, 7000);
    HighPass(hat, 7000);
    EnvAD(hat, 0.002, 0.015);

    int nBar = 0;
    for (const SPhrase& phrase : kSong)
    {
        double tPhrase = nBar * 4 * kBeat;
        // The melody, doubled an octave down by the flute in the B phrases.
        double t = tPhrase;
        for (int i = 0; i < phrase.nCount; ++i)
        {
            const SNote& n = phrase.pNotes[i];
            double fLen = n.nEighths * kEighth;
            if (n.nMidi > 0)
            {
                MixPanned(music, Marimba(n.nMidi, fLen), t, 0.32, 0.0, true);
                MixPanned(music,
                          Flute(n.nMidi - (phrase.pNotes == kB || phrase.pNotes == kB2 ? 12 : 0),
                                fLen * 0.95, rnd),
                          t, 0.11, 0.1, true);
            }
            t += fLen;
        }
        for (int b = 0; b < 4; ++b, ++nBar)
        {
            const int* pChord = kChordNotes[phrase.aChords[b]];
            double t0 = nBar * 4 * kBeat;
            MixPanned(music, Pad(pChord, 4 * kBeat + 0.3), t0, 0.1, -0.35, true);
            for (int beat = 0; beat < 4; ++beat)
            {
                double tb = t0 + beat * kBeat;
                MixPanned(music, kick, tb, beat % 2 == 0 ? 0.5 : 0.0, 0.0, true);
                MixPanned(music, snare, tb, beat % 2 == 1 ? 0.3 : 0.0, 0.1, true);
                MixPanned(music, hat, tb + kEighth, 0.22, 0.45, true);
                MixPanned(music, hat, tb, 0.1, 0.45, true);
                // Bass: root and fifth, bouncing.
                int nBass = (beat % 2 == 0) ? pChord[0] - 24 : pChord[0] - 17;
                MixPanned(music, Note(0.45, nBass, 1, 0.18), tb, 0.5, 0.0, true);
                // Off-beat plucks of the chord on the other side.
                for (int k = 0; k < 3; ++k)
                    MixPanned(music, Note(0.22, pChord[k] + 12, 2, 0.05), tb + kEighth, 0.06, 0.4,
                              true);
            }
        }
    }
    return WriteSound(writer, "Data/Sounds/UI/UI_Music.ogg",
                      {std::move(music.l), std::move(music.r)}, kMusicPeak);
}
