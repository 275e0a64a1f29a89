#pragma once

#include "Synth.h"

#include <string>
#include <vector>

// Encodes one (mono) or two (left, right) channels of equal length as Ogg
// Vorbis with fixed settings and a fixed stream serial number, so the bytes
// are the same on every run. Samples beyond [-1, 1] are clipped.
std::vector<unsigned char> EncodeVorbis(const std::vector<const CWave*>& channels, float fQuality);
inline std::vector<unsigned char> EncodeVorbis(const CWave& wave, float fQuality)
{
    return EncodeVorbis(std::vector<const CWave*>{&wave}, fQuality);
}

// The highest sample magnitude of an encoded stream as a player decodes it
// (full scale 1); -1 when the stream does not decode.
double DecodedPeak(const std::vector<unsigned char>& data);

// Encodes so that the decoded stream peaks at fPeak at most: the lossy
// coding overshoots a normalised wave by up to a decibel on sharp attacks,
// so the wave is scaled down and encoded again until it fits.
std::vector<unsigned char> EncodeWithPeak(std::vector<CWave> channels, double fPeak,
                                          float fQuality);

class CWriter;
// Encodes the channels (one or two) at the quality every sound of the game
// uses, peaking at fPeak as decoded, and writes them; 1 on success.
int WriteSound(CWriter& writer, const std::string& strName, std::vector<CWave> channels,
               double fPeak);
