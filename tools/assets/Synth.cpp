/*
 * Sources such as Tone, Noise and Voice return a new wave, the shaping functions rewrite a wave in
 * place, and the mixers add the result onto a destination. Times in seconds become sample counts
 * by multiplying with kRate and dropping the fraction. The filters run on SBiquad, whose history
 * lives only for one call, so no state passes between calls. Mixing does not limit the sum, so
 * levels may pass 1 until Normalize or Gain brings them down.
 */
#include "Synth.h"

#include <cmath>

CWave Silence(double fSeconds)
{
    return CWave((size_t)(fSeconds * kRate), 0.0f);
}

// The start must not be negative, since it is converted to an unsigned index; 0.5 seconds gives
// sample 22050.
void MixInto(CWave& dst, const CWave& src, double fAt, double fGain)
{
    size_t nAt = (size_t)(fAt * kRate);
    if (dst.size() < nAt + src.size())
        dst.resize(nAt + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[nAt + i] += (float)(src[i] * fGain);
}

void MixWrapped(CWave& dst, const CWave& src, double fAt, double fGain)
{
    // An empty loop has no position to wrap to, and the modulo below would divide by zero.
    if (dst.empty())
        return;
    size_t nAt = (size_t)(fAt * kRate);
    for (size_t i = 0; i < src.size(); ++i)
        dst[(nAt + i) % dst.size()] += (float)(src[i] * fGain);
}

CStereo StereoSilence(double fSeconds)
{
    return CStereo{Silence(fSeconds), Silence(fSeconds)};
}

void MixPanned(CStereo& dst, const CWave& src, double fAt, double fGain, double fPan, bool bWrap)
{
    // Maps the pan to a quarter circle, so the squares of the two gains add up to 1: -1 gives left
    // 1 and right 0, the middle gives about 0.707 each.
    double fAngle = (fPan + 1) * M_PI / 4;
    if (bWrap)
    {
        MixWrapped(dst.l, src, fAt, fGain * cos(fAngle));
        MixWrapped(dst.r, src, fAt, fGain * sin(fAngle));
    }
    else
    {
        MixInto(dst.l, src, fAt, fGain * cos(fAngle));
        MixInto(dst.r, src, fAt, fGain * sin(fAngle));
        // Each channel grows on its own, so channels of unequal length are padded here to match.
        if (dst.l.size() < dst.r.size())
            dst.l.resize(dst.r.size(), 0.0f);
        if (dst.r.size() < dst.l.size())
            dst.r.resize(dst.l.size(), 0.0f);
    }
}

void Normalize(CWave& wave, double fPeak)
{
    double fMax = 0;
    for (float f : wave)
        fMax = std::fabs(f) > fMax ? std::fabs(f) : fMax;
    // A silent or empty wave has no peak to divide by and stays as it is.
    if (fMax > 0)
        Gain(wave, fPeak / fMax);
}

void LoopCrossfade(CWave& wave, double fSeconds)
{
    size_t n = (size_t)(fSeconds * kRate);
    if (n * 2 >= wave.size())
        return;
    // The first sample becomes the old sample nBody, which directly followed the new last one.
    // With 10 samples and n = 3, the loop ends on sample 6 and restarts on what was sample 7.
    size_t nBody = wave.size() - n;
    for (size_t i = 0; i < n; ++i)
    {
        double t = (double)i / n;
        // Equal power keeps the noise level even across the blend.
        wave[i] = (float)(wave[i] * sin(t * M_PI / 2) + wave[nBody + i] * cos(t * M_PI / 2));
    }
    wave.resize(nBody);
}

void FadeEnds(CWave& wave, double fIn, double fOut)
{
    size_t nIn = (size_t)(fIn * kRate), nOut = (size_t)(fOut * kRate);
    for (size_t i = 0; i < nIn && i < wave.size(); ++i)
        wave[i] *= (float)i / nIn;
    for (size_t i = 0; i < nOut && i < wave.size(); ++i)
        wave[wave.size() - 1 - i] *= (float)i / nOut;
}

CWave Noise(double fSeconds, CRandom& rnd)
{
    CWave w((size_t)(fSeconds * kRate));
    for (float& f : w)
        f = (float)(rnd.Unit() * 2 - 1);
    return w;
}

// The phase is summed step by step rather than computed from the time, so it stays continuous
// while the pitch moves. Neither frequency may be zero, because the glide is a ratio.
CWave Tone(double fSeconds, double f0, double f1, int nShape)
{
    CWave w((size_t)(fSeconds * kRate));
    double fPhase = 0;
    // The exponential glide as one factor a sample.
    double fStep = w.empty() ? 1 : pow(f1 / f0, 1.0 / w.size());
    double f = f0;
    for (size_t i = 0; i < w.size(); ++i)
    {
        fPhase += f / kRate;
        f *= fStep;
        fPhase -= floor(fPhase);
        double v;
        switch (nShape)
        {
        case 1:
            v = 4 * fabs(fPhase - 0.5) - 1;
            break;
        case 2:
            v = tanh(4 * sin(2 * M_PI * fPhase)) * 0.8;
            break;
        case 3:
            v = 2 * fPhase - 1;
            break;
        default:
            v = sin(2 * M_PI * fPhase);
        }
        w[i] = (float)v;
    }
    return w;
}

namespace
{
// Second-order filter with its last two inputs and outputs. The history starts at zero but the
// coefficients have no default, so one of the Make functions must fill them before Run.
struct SBiquad
{
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

SBiquad MakeBandPass(double fCentre, double fQ)
{
    double w0 = 2 * M_PI * fCentre / kRate;
    double alpha = sin(w0) / (2 * fQ);
    double a0 = 1 + alpha;
    SBiquad b;
    b.b0 = alpha / a0;
    b.b1 = 0;
    b.b2 = -alpha / a0;
    b.a1 = -2 * cos(w0) / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
}

// Frequencies must lie between 0 and half of kRate for a stable filter, here and in the other two
// Make functions.
SBiquad MakeLowPass(double fCutoff)
{
    double w0 = 2 * M_PI * fCutoff / kRate;
    double alpha = sin(w0) / (2 * 0.7071);
    double a0 = 1 + alpha;
    SBiquad b;
    b.b0 = (1 - cos(w0)) / 2 / a0;
    b.b1 = (1 - cos(w0)) / a0;
    b.b2 = b.b0;
    b.a1 = -2 * cos(w0) / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
}

SBiquad MakeHighPass(double fCutoff)
{
    double w0 = 2 * M_PI * fCutoff / kRate;
    double alpha = sin(w0) / (2 * 0.7071);
    double a0 = 1 + alpha;
    SBiquad b;
    b.b0 = (1 + cos(w0)) / 2 / a0;
    b.b1 = -(1 + cos(w0)) / a0;
    b.b2 = b.b0;
    b.a1 = -2 * cos(w0) / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
}

// Formant centres of five vowels (first three formants).
const double kFormants[5][3] = {
    {300, 870, 2240}, {500, 900, 2400}, {750, 1200, 2500}, {550, 1800, 2500}, {300, 2200, 3000}};
} // namespace

CWave Voice(double fSeconds, double f0, double f1, double fVowelA, double fVowelB, CRandom& rnd)
{
    CWave src = Tone(fSeconds, f0, f1, 3);
    for (float& f : src)
        f += (float)((rnd.Unit() * 2 - 1) * 0.08);
    CWave out(src.size(), 0.0f);
    const size_t nBlock = 256;
    SBiquad aFilters[3];
    for (size_t nStart = 0; nStart < src.size(); nStart += nBlock)
    {
        double t = (double)nStart / src.size();
        double v = fVowelA + (fVowelB - fVowelA) * t;
        int a = (int)floor(v);
        // Stops at 3 because row a + 1 is read too. Vowel 4 thus becomes a = 3 with u = 1, while
        // 1.5 gives a first formant halfway between 500 and 750, which is 625.
        a = a < 0 ? 0 : (a > 3 ? 3 : a);
        double u = v - a;
        u = u < 0 ? 0 : (u > 1 ? 1 : u);
        for (int k = 0; k < 3; ++k)
        {
            double fc = kFormants[a][k] + (kFormants[a + 1][k] - kFormants[a][k]) * u;
            SBiquad fresh = MakeBandPass(fc, 6 + 2 * k);
            // Only the coefficients change from block to block; carrying the history over avoids a
            // click every 256 samples.
            fresh.x1 = aFilters[k].x1;
            fresh.x2 = aFilters[k].x2;
            fresh.y1 = aFilters[k].y1;
            fresh.y2 = aFilters[k].y2;
            aFilters[k] = fresh;
        }
        for (size_t i = nStart; i < nStart + nBlock && i < src.size(); ++i)
        {
            double x = src[i];
            out[i] = (float)(aFilters[0].Run(x) * 1.0 + aFilters[1].Run(x) * 0.6 +
                             aFilters[2].Run(x) * 0.3);
        }
    }
    return out;
}

void EnvAD(CWave& wave, double fAttack, double fDecay)
{
    size_t nAttack = (size_t)(fAttack * kRate);
    double fFall = exp(-1.0 / (fDecay * kRate)), e = 1;
    for (size_t i = 0; i < wave.size(); ++i)
    {
        if (i < nAttack)
            wave[i] *= (float)((double)i / kRate / fAttack);
        else
        {
            // The decay counts from the end of the attack, at full level, and is down to about
            // 0.37 after fDecay seconds.
            wave[i] *= (float)e;
            e *= fFall;
        }
    }
}

void EnvASR(CWave& wave, double fAttack, double fRelease)
{
    double fLen = (double)wave.size() / kRate;
    for (size_t i = 0; i < wave.size(); ++i)
    {
        double t = (double)i / kRate;
        double e = 1;
        if (t < fAttack)
            e = t / fAttack;
        // Multiplied, not assigned, so attack and release may overlap in a short wave, which then
        // stays below full level.
        if (fLen - t < fRelease)
            e *= (fLen - t) / fRelease;
        wave[i] *= (float)e;
    }
}

void LowPass(CWave& wave, double fCutoff)
{
    SBiquad b = MakeLowPass(fCutoff);
    for (float& f : wave)
        f = (float)b.Run(f);
}

void LowPassLooped(CWave& wave, double fCutoff)
{
    SBiquad b = MakeLowPass(fCutoff);
    size_t nPrime = wave.size() < 8192 ? wave.size() : 8192;
    // Runs the tail only to fill the filter's history; the outputs are dropped so that the main
    // pass still reads unfiltered samples.
    for (size_t i = wave.size() - nPrime; i < wave.size(); ++i)
        b.Run(wave[i]);
    for (float& f : wave)
        f = (float)b.Run(f);
}

void HighPass(CWave& wave, double fCutoff)
{
    SBiquad b = MakeHighPass(fCutoff);
    for (float& f : wave)
        f = (float)b.Run(f);
}

void BandPass(CWave& wave, double fCentre, double fQ)
{
    SBiquad b = MakeBandPass(fCentre, fQ);
    for (float& f : wave)
        f = (float)b.Run(f);
}

void SweepBandPass(CWave& wave, double f0, double f1, double fQ)
{
    SBiquad b = MakeBandPass(f0, fQ);
    for (size_t i = 0; i < wave.size(); ++i)
    {
        if (i % 128 == 0)
        {
            // Equal times give equal pitch ratios: a sweep from 200 to 800 passes 400 halfway.
            double fc = f0 * pow(f1 / f0, (double)i / wave.size());
            SBiquad fresh = MakeBandPass(fc, fQ);
            fresh.x1 = b.x1;
            fresh.x2 = b.x2;
            fresh.y1 = b.y1;
            fresh.y2 = b.y2;
            b = fresh;
        }
        wave[i] = (float)b.Run(wave[i]);
    }
}

void Gain(CWave& wave, double fGain)
{
    for (float& f : wave)
        f = (float)(f * fGain);
}

// Dividing by tanh(fDrive) keeps an input of 1 at 1 while quieter samples are raised: with a drive
// of 2, 0.5 becomes about 0.79. The drive must not be zero.
void Saturate(CWave& wave, double fDrive)
{
    for (float& f : wave)
        f = (float)(tanh(f * fDrive) / tanh(fDrive));
}
