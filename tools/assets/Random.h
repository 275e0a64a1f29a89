#pragma once

#include <cstdint>

// A small seeded generator, so every picture and sound comes out the same on
// every run and every machine.
class CRandom
{
public:
    explicit CRandom(uint32_t nSeed) : m_nState(nSeed * 2654435761u + 1) {}
    uint32_t Next()
    {
        m_nState ^= m_nState << 13;
        m_nState ^= m_nState >> 17;
        m_nState ^= m_nState << 5;
        return m_nState;
    }
    // Uniform in [0, 1).
    double Unit() { return (Next() >> 8) / 16777216.0; }
    double Range(double a, double b) { return a + (b - a) * Unit(); }
    int Int(int n) { return (int)(Unit() * n); }

private:
    uint32_t m_nState;
};
