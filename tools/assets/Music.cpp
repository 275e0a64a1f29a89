// The menu tune: 16 bars at 120 beats a minute, exactly 32 seconds, in C
// major with a bouncy bass, off-beat chords, a marimba melody and light
// drums. Every note is mixed into a circular buffer, so the tails of the last
// bar ring on into the first and the loop has no seam.
#include "Synth.h"
#include "Vorbis.h"
#include "Writer.h"

#include <cmath>

namespace
{
const double kBeat = 0.5;
const int kBars = 16;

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

CWave Marimba(int nMidi)
{
    double f = Freq(nMidi);
    CWave w = Tone(0.6, f, f, 0);
    CWave h = Tone(0.6, f * 4, f * 4, 0);
    EnvAD(h, 0.004, 0.04);
    MixInto(w, h, 0, 0.25);
    EnvAD(w, 0.003, 0.22);
    FadeEnds(w, 0, 0.05);
    return w;
}
} // namespace

int GenerateMusic(CWriter& writer)
{
    CWave music = Silence(kBars * 4 * kBeat);
    CRandom rnd(77);
    // Chords as MIDI roots with their triads: C, G, Am, F; the middle part
    // goes F, G, C, Am.
    static const int kRoots[2][4] = {{48, 43, 45, 41}, {41, 43, 48, 45}};
    static const int kThirds[2][4] = {{4, 4, 3, 4}, {4, 4, 4, 3}};
    // Two melody phrases (scale steps of C major, -1 is a rest), eight eighths
    // a bar, for a bar on each chord.
    static const int kPhrase[2][4][8] = {{{4, -1, 4, 5, 7, -1, 5, 4},
                                          {2, -1, 2, 4, 5, 4, 2, -1},
                                          {0, 2, 4, -1, 5, 4, 2, 0},
                                          {1, -1, 3, 5, 7, 5, 3, 1}},
                                         {{5, 5, 7, -1, 8, 7, 5, -1},
                                          {4, 5, 7, -1, 9, 8, 7, 5},
                                          {7, -1, 9, 7, 5, 4, 2, -1},
                                          {0, 2, 4, 2, 0, -1, -1, -1}}};
    static const int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17};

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

    for (int nBar = 0; nBar < kBars; ++nBar)
    {
        int nPart = (nBar >= 8 && nBar < 12) ? 1 : 0;
        int nChord = nBar % 4;
        int nRoot = kRoots[nPart][nChord];
        int nThird = kThirds[nPart][nChord];
        double t0 = nBar * 4 * kBeat;
        for (int b = 0; b < 4; ++b)
        {
            double t = t0 + b * kBeat;
            MixWrapped(music, kick, t, b % 2 == 0 ? 0.6 : 0.0);
            MixWrapped(music, snare, t, b % 2 == 1 ? 0.35 : 0.0);
            MixWrapped(music, hat, t + kBeat / 2, 0.25);
            MixWrapped(music, hat, t, 0.12);
            // Bass: root and fifth, bouncing.
            int nBass = (b % 2 == 0) ? nRoot - 12 : nRoot - 5;
            MixWrapped(music, Note(0.45, nBass, 1, 0.18), t, 0.55);
            // Off-beat chord.
            for (int k = 0; k < 3; ++k)
            {
                int nNote = nRoot + 12 + (k == 0 ? 0 : (k == 1 ? nThird : 7));
                MixWrapped(music, Note(0.25, nNote, 2, 0.06), t + kBeat / 2, 0.08);
            }
        }
        // The melody: the first phrase in bars 0-7 and 12-15, the second in 8-11;
        // the repeats vary a little.
        const int* pSteps = kPhrase[nPart][nChord];
        for (int e = 0; e < 8; ++e)
        {
            int s = pSteps[e];
            if (s < 0)
                continue;
            if (nBar >= 4 && nBar < 8 && e == 7 && rnd.Unit() < 0.6)
                s += 2;
            int nMidi = 72 + kScale[s < 10 ? s : 10];
            MixWrapped(music, Marimba(nMidi), t0 + e * kBeat / 2, 0.3);
        }
    }
    Normalize(music, 0.45);
    std::vector<unsigned char> data = EncodeVorbis(music, 0.3f);
    return !data.empty() && writer.WriteFile("Data/Sounds/UI/UI_Music.ogg", data);
}
