#pragma once

// The unscrambling of full encrypted blocks, prepared once per open file.
// Unscrambling is affine over bytes: the rolling adds only add constants, so
// all of them fold into one table for the block size, and what is left is a
// short chain of reversals and differences. The common chains (every key
// whose pairs give at most one difference and one reversal, among them the
// default key) run as one pass from the raw block into the caller's buffer;
// any other key takes the step-by-step path. Both give the same bytes.
//
// A plan is shared by the open files that use the same key and final
// constant; it is reference counted and never changes once made.

#include <cstdint>

class CCryptPlan
{
public:
    CCryptPlan();
    ~CCryptPlan();
    CCryptPlan(const CCryptPlan&) = delete;
    CCryptPlan& operator=(const CCryptPlan&) = delete;

    void Init(const char* pszKey, signed char nFinal, unsigned int nBlockSize);
    int Matches(const char* pszKey, signed char nFinal) const;
    void AddRef() { ++m_nRefs; }
    // Deletes the plan with its last reference.
    void Release();
    // Unscrambles nBytes of pSource into pDest (distinct buffers).
    void Unscramble(const unsigned char* pSource, unsigned char* pDest, unsigned int nBytes) const;

private:
    int m_nRefs;
    char m_szKey[65];
    signed char m_nFinal;
    unsigned int m_nBlockSize;
    int m_nShape; // SHAPE_* of CryptPlan.cpp, or -1 for the step-by-step path
    unsigned char* m_pConstants;
    // Away from the block's ends the constants are c0 + j * dc (mod 256) for
    // every key of a prepared shape; the pass then computes them instead of
    // loading them, which also keeps a third memory stream (and its address
    // aliasing against the destination) out of the loop.
    int m_bLinearConstants;
    unsigned char m_nConstantBase;
    unsigned char m_nConstantStep;
};
