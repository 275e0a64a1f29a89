#pragma once

#include "Synth.h"

#include <vector>

// Encodes a mono wave as Ogg Vorbis with fixed settings and a fixed stream
// serial number, so the bytes are the same on every run. Samples beyond
// [-1, 1] are clipped.
std::vector<unsigned char> EncodeVorbis(const CWave& wave, float fQuality);
