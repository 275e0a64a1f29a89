#pragma once

#include "Random.h"

#include <vector>

// Sound building blocks: every sound of the game is mixed from these, in
// floating point at 44100 samples a second, mono or as a left and right pair.
const int kRate = 44100;
using CWave = std::vector<float>;
struct CStereo
{
    CWave l, r;
};
CStereo StereoSilence(double fSeconds);
// Adds src placed at fPan (-1 left .. 1 right, equal power) at fAt seconds;
// wraps round the end of dst when bWrap (a loop), else grows dst.
void MixPanned(CStereo& dst, const CWave& src, double fAt, double fGain, double fPan, bool bWrap);

CWave Silence(double fSeconds);
// Adds src into dst starting at fAt seconds, scaled by fGain; grows dst.
void MixInto(CWave& dst, const CWave& src, double fAt, double fGain = 1.0);
// Adds src into a loop of dst's length, wrapping round at the end.
void MixWrapped(CWave& dst, const CWave& src, double fAt, double fGain = 1.0);
// Scales so that the highest peak is fPeak.
void Normalize(CWave& wave, double fPeak);
// Blends the last fSeconds over the first ones and drops them, so the wave
// loops without a seam.
void LoopCrossfade(CWave& wave, double fSeconds);
// Short fades at both ends against clicks.
void FadeEnds(CWave& wave, double fIn, double fOut);

// Sources.
CWave Noise(double fSeconds, CRandom& rnd);
// A tone whose pitch glides from f0 to f1 (exponentially); nShape 0 sine,
// 1 triangle, 2 soft square, 3 saw.
CWave Tone(double fSeconds, double f0, double f1, int nShape);
// A voice-like buzz through vowel formants: pitch glides f0 to f1, the vowel
// from a to b (0 "oo", 1 "oh", 2 "ah", 3 "eh", 4 "ee").
CWave Voice(double fSeconds, double f0, double f1, double fVowelA, double fVowelB, CRandom& rnd);

// Shapes.
// Attack-decay envelope: rises in fAttack seconds, then decays exponentially
// with time constant fDecay.
void EnvAD(CWave& wave, double fAttack, double fDecay);
// Attack-sustain-release over the whole length.
void EnvASR(CWave& wave, double fAttack, double fRelease);
// Simple filters (one pass each; run twice for steeper slopes).
void LowPass(CWave& wave, double fCutoff);
// The same for a loop: the filter starts as if it had just played the end,
// so the start joins the end without a step.
void LowPassLooped(CWave& wave, double fCutoff);
void HighPass(CWave& wave, double fCutoff);
void BandPass(CWave& wave, double fCentre, double fQ);
// Varying band pass sweeping from f0 to f1 over the wave.
void SweepBandPass(CWave& wave, double f0, double f1, double fQ);
void Gain(CWave& wave, double fGain);
// Soft saturation for punch.
void Saturate(CWave& wave, double fDrive);
