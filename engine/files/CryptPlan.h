#pragma once

// The unscrambling of full encrypted blocks, prepared once per open file.
// Unscrambling is affine over bytes: the rolling adds only add constants, so
// all of them fold into one table for the block size, and what is left is a
// short chain of reversals and differences. The common chains (every key
// whose pairs give at most one difference and one reversal, among them the
// default key) run as one pass from the raw block into the caller's buffer;
// any other key takes the step-by-step path. Both give the same bytes.

#include <cstdint>

class CCryptPlan
{
public:
    CCryptPlan();
    ~CCryptPlan();
    CCryptPlan(const CCryptPlan&) = delete;
    CCryptPlan& operator=(const CCryptPlan&) = delete;

    void Init(const char* pszKey, signed char nFinal, unsigned int nBlockSize);
    // Unscrambles nBytes of pSource into pDest (distinct buffers).
    void Unscramble(const unsigned char* pSource, unsigned char* pDest, unsigned int nBytes) const;

private:
    char m_szKey[65];
    signed char m_nFinal;
    unsigned int m_nBlockSize;
    int m_nShape; // SHAPE_* of CryptPlan.cpp, or -1 for the step-by-step path
    unsigned char* m_pConstants;
};
