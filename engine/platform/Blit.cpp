#include "engine/platform/Blit.h"

#include "engine/platform/DisplayInternal.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace
{
PLAT_RECT WholeOf(const PLAT_SURFACE* pSurface)
{
    return PLAT_RECT{0, 0, static_cast<int32_t>(pSurface->nWidth),
                     static_cast<int32_t>(pSurface->nHeight)};
}

// Non-empty and inside the surface.
int IsValidRect(const PLAT_RECT& r, const PLAT_SURFACE* pSurface)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           r.right <= static_cast<int32_t>(pSurface->nWidth) &&
           r.bottom <= static_cast<int32_t>(pSurface->nHeight);
}

uint32_t CheckPair(const PLAT_SURFACE* pDest, const PLAT_SURFACE* pSrc)
{
    if (pDest == nullptr || pSrc == nullptr || pDest->nBytesPerPixel != pSrc->nBytesPerPixel)
        return PLAT_DISPLAY_INVALIDPARAMS;
    if (pDest->bLost || pSrc->bLost)
        return PLAT_DISPLAY_SURFACELOST;
    return PLAT_DISPLAY_OK;
}

// Up to 16 bytes: two overlapping word copies, or bytes below 4.
inline void CopyShortRun(uint8_t* pDest, const uint8_t* pSource, size_t nBytes)
{
    if (nBytes >= 8)
    {
        uint64_t a, b;
        memcpy(&a, pSource, 8);
        memcpy(&b, pSource + nBytes - 8, 8);
        memcpy(pDest, &a, 8);
        memcpy(pDest + nBytes - 8, &b, 8);
    }
    else if (nBytes >= 4)
    {
        uint32_t a, b;
        memcpy(&a, pSource, 4);
        memcpy(&b, pSource + nBytes - 4, 4);
        memcpy(pDest, &a, 4);
        memcpy(pDest + nBytes - 4, &b, 4);
    }
    else
    {
        for (size_t i = 0; i < nBytes; ++i)
            pDest[i] = pSource[i];
    }
}

// Runs are mostly short (glyph strokes, the edges of round shapes): small
// ones are moved with a pair of overlapping word copies instead of a call.
inline void CopyRun(uint8_t* pDest, const uint8_t* pSource, size_t nBytes)
{
    if (nBytes > 16)
    {
        memcpy(pDest, pSource, nBytes);
        return;
    }
    CopyShortRun(pDest, pSource, nBytes);
}

#if defined(__x86_64__) || defined(__i386__)
// With AVX2 the runs of a tile or sprite row (a few hundred bytes) are moved
// inline in 32-byte words, the last word overlapping the one before: a call
// to memcpy and its choice of method cost as much as the copy at that size.
// Ordinary stores, so the destination stays in the cache for what is drawn
// over it next.
__attribute__((target("avx2"))) inline void CopyRunAvx2(uint8_t* pDest, const uint8_t* pSource,
                                                        size_t nBytes)
{
    if (nBytes >= 32)
    {
        size_t i = 0;
        for (; i + 128 <= nBytes; i += 128)
        {
            __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pSource + i));
            __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pSource + i + 32));
            __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pSource + i + 64));
            __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pSource + i + 96));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDest + i), a);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDest + i + 32), b);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDest + i + 64), c);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDest + i + 96), d);
        }
        for (; i + 32 <= nBytes; i += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDest + i),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pSource + i)));
        if (i < nBytes)
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(pDest + nBytes - 32),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pSource + nBytes - 32)));
        return;
    }
    if (nBytes >= 16)
    {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSource));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSource + nBytes - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDest), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDest + nBytes - 16), b);
        return;
    }
    CopyShortRun(pDest, pSource, nBytes);
}
#endif

uint32_t KeyMask(unsigned int nBytes)
{
    return nBytes >= 4 ? 0xFFFFFFFFu : (1u << (nBytes * 8)) - 1;
}

// Records the runs of non-key pixels of every row, once per content and key.
void PrepareRuns(PLAT_SURFACE* pSurface)
{
    uint32_t nKey = pSurface->nColorKey & KeyMask(pSurface->nBytesPerPixel);
    if (pSurface->bRunsValid && pSurface->nRunsKey == nKey)
        return;
    std::vector<uint8_t>& a = pSurface->aRuns;
    a.clear();
    pSurface->anRowRuns.assign(pSurface->nHeight, 0);
    unsigned int nBytes = pSurface->nBytesPerPixel;
    auto PutWord = [&a](unsigned int n)
    {
        a.push_back(static_cast<uint8_t>(n));
        a.push_back(static_cast<uint8_t>(n >> 8));
    };
    for (unsigned int y = 0; y < pSurface->nHeight; ++y)
    {
        pSurface->anRowRuns[y] = static_cast<uint32_t>(a.size());
        const uint8_t* pRow = pSurface->pPixels + static_cast<size_t>(y) * pSurface->nPitch;
        unsigned int x = 0;
        while (x < pSurface->nWidth)
        {
            while (x < pSurface->nWidth && Plat_ReadPixel(pRow + x * nBytes, nBytes) == nKey)
                ++x;
            unsigned int nStart = x;
            while (x < pSurface->nWidth && Plat_ReadPixel(pRow + x * nBytes, nBytes) != nKey)
                ++x;
            if (x > nStart)
            {
                PutWord(nStart);
                PutWord(x - nStart);
            }
        }
        PutWord(RUNS_ROW_END);
    }
    pSurface->nRunsKey = nKey;
    pSurface->bRunsValid = 1;
}

// One keyed copy, clipped and checked: the rows of the source's run stream
// from the first row to draw, that row's pixels (from column 0), and the
// source columns to keep.
struct KEYEDCOPY
{
    uint8_t* pDestRow;
    unsigned int nDestPitch;
    const uint8_t* pRuns;
    const uint8_t* pSrcRow;
    unsigned int nSrcPitch;
    unsigned int nBytes;
    int nLeft, nRight;
    int nRows;
    int bWholeWidth;
};

// CUT: runs are cut to the source columns kept. Without it (a copy of the
// whole width, the common case) the test is left out of the loop.
template <void (*COPYRUN)(uint8_t*, const uint8_t*, size_t), bool CUT>
inline void CopyKeyedRowsOf(const KEYEDCOPY& c)
{
    const uint8_t* p = c.pRuns;
    uint8_t* pDestRow = c.pDestRow;
    const uint8_t* pSrcRow = c.pSrcRow;
    const size_t nBytes = c.nBytes;
    // The rows to copy follow each other in the stream.
    for (int y = 0; y < c.nRows; ++y)
    {
        for (;;)
        {
            uint16_t nRunStart, nLength;
            memcpy(&nRunStart, p, 2);
            if (nRunStart == RUNS_ROW_END)
                break;
            memcpy(&nLength, p + 2, 2);
            p += 4;
            const uint8_t* pPixels = pSrcRow + static_cast<size_t>(nRunStart) * nBytes;
            int nStart = nRunStart;
            int nStop = nStart + nLength;
            if (CUT)
            {
                if (nStop <= c.nLeft || nStart >= c.nRight)
                    continue;
                if (nStart < c.nLeft)
                    nStart = c.nLeft;
                if (nStop > c.nRight)
                    nStop = c.nRight;
            }
            COPYRUN(pDestRow + static_cast<size_t>(nStart - c.nLeft) * nBytes,
                    pPixels + static_cast<size_t>(nStart - nRunStart) * nBytes,
                    static_cast<size_t>(nStop - nStart) * nBytes);
        }
        p += 2;
        pDestRow += c.nDestPitch;
        pSrcRow += c.nSrcPitch;
    }
}

template <void (*COPYRUN)(uint8_t*, const uint8_t*, size_t)>
inline void CopyKeyedRows(const KEYEDCOPY& c)
{
    if (c.bWholeWidth)
        CopyKeyedRowsOf<COPYRUN, false>(c);
    else
        CopyKeyedRowsOf<COPYRUN, true>(c);
}

void CopyKeyedPortable(const KEYEDCOPY& c)
{
    CopyKeyedRows<CopyRun>(c);
}

typedef void (*KEYEDCOPIER)(const KEYEDCOPY&);
// Copies the narrow rows it takes (1 when it did) without the runs.
typedef int (*NARROWCOPIER)(uint8_t* pDestRow, unsigned int nDestPitch, const uint8_t* pSrcRow,
                            unsigned int nSrcPitch, size_t nRowBytes, int nRows,
                            unsigned int nBytes, uint32_t nKey);

struct COPIERS
{
    KEYEDCOPIER pKeyed;
    NARROWCOPIER pNarrow; // null: none
    int nWidth;           // 0 portable, 1 AVX2, 2 AVX-512
};

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"), flatten)) void CopyKeyedAvx2(const KEYEDCOPY& c)
{
    CopyKeyedRows<CopyRunAvx2>(c);
}

// Narrow copies (glyphs: rows of 32 to 128 bytes) compare the pixels with
// the key in 32-byte words and blend them over the destination instead of
// walking runs: a row of a glyph is two or three short runs, and their
// headers and branches cost more than the words (a 16 x 24 glyph in half the
// time at 32 bits). Key pixels are written back with the destination's own
// value; the last word overlaps the one before, which is harmless for the
// same reason. A row's words are all read before any is written: read over
// the store of the word before, the last word cannot be forwarded from that
// store and waits for it (a 40-pixel row at 16 bits took twice as long).
// Wider rows are slower this way (a 40-pixel piece of a disc took half as
// long again as by runs): every pixel is read and written.
template <bool WORDS16>
__attribute__((target("avx2"))) inline __m256i BlendWord(const uint8_t* pSrc, const uint8_t* pDest,
                                                         __m256i key)
{
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pSrc));
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pDest));
    __m256i bKey = WORDS16 ? _mm256_cmpeq_epi16(v, key) : _mm256_cmpeq_epi32(v, key);
    return _mm256_blendv_epi8(v, d, bKey);
}

// WORDS: the row's 1 to 4 words, the last at nRowBytes - 32; held in
// registers, all read before any is written.
template <bool WORDS16, int WORDS>
__attribute__((target("avx2"))) void BlendKeyedRows(uint8_t* pDestRow, unsigned int nDestPitch,
                                                    const uint8_t* pSrcRow, unsigned int nSrcPitch,
                                                    size_t nRowBytes, int nRows, uint32_t nKey)
{
    const __m256i key = WORDS16 ? _mm256_set1_epi16(static_cast<int16_t>(nKey))
                                : _mm256_set1_epi32(static_cast<int32_t>(nKey));
    const size_t nLast = nRowBytes - 32;
    const size_t n1 = WORDS == 2 ? nLast : 32, n2 = WORDS == 3 ? nLast : 64, n3 = nLast;
    for (int y = 0; y < nRows; ++y, pDestRow += nDestPitch, pSrcRow += nSrcPitch)
    {
        __m256i w0 = BlendWord<WORDS16>(pSrcRow, pDestRow, key), w1, w2, w3;
        if (WORDS > 1)
            w1 = BlendWord<WORDS16>(pSrcRow + n1, pDestRow + n1, key);
        if (WORDS > 2)
            w2 = BlendWord<WORDS16>(pSrcRow + n2, pDestRow + n2, key);
        if (WORDS > 3)
            w3 = BlendWord<WORDS16>(pSrcRow + n3, pDestRow + n3, key);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDestRow), w0);
        if (WORDS > 1)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDestRow + n1), w1);
        if (WORDS > 2)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDestRow + n2), w2);
        if (WORDS > 3)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDestRow + n3), w3);
    }
}

template <bool WORDS16>
void BlendKeyedRowsOf(uint8_t* pDestRow, unsigned int nDestPitch, const uint8_t* pSrcRow,
                      unsigned int nSrcPitch, size_t nRowBytes, int nRows, uint32_t nKey)
{
    switch ((nRowBytes + 31) / 32)
    {
    case 1:
        BlendKeyedRows<WORDS16, 1>(pDestRow, nDestPitch, pSrcRow, nSrcPitch, nRowBytes, nRows,
                                   nKey);
        break;
    case 2:
        BlendKeyedRows<WORDS16, 2>(pDestRow, nDestPitch, pSrcRow, nSrcPitch, nRowBytes, nRows,
                                   nKey);
        break;
    case 3:
        BlendKeyedRows<WORDS16, 3>(pDestRow, nDestPitch, pSrcRow, nSrcPitch, nRowBytes, nRows,
                                   nKey);
        break;
    default:
        BlendKeyedRows<WORDS16, 4>(pDestRow, nDestPitch, pSrcRow, nSrcPitch, nRowBytes, nRows,
                                   nKey);
        break;
    }
}

// With AVX-512 the narrow rows need no blend: the pixels that are not the
// key are stored under a mask, the destination is never read, and a row of
// 1 to 128 bytes is one or two words whatever its length (masks cut the
// loads and stores to the row, so nothing beyond it is touched). A 40 x 40
// piece of a disc at 16 bits took 0.6 of the blend's time.
template <bool WORDS16>
__attribute__((target("avx512f,avx512bw"))) void
MaskKeyedRows(uint8_t* pDestRow, unsigned int nDestPitch, const uint8_t* pSrcRow,
              unsigned int nSrcPitch, size_t nRowBytes, int nRows, uint32_t nKey)
{
    // Lanes of 2 or 4 bytes; a mask bit per lane.
    const unsigned int nLaneBytes = WORDS16 ? 2 : 4;
    const unsigned int nLanes = static_cast<unsigned int>(nRowBytes / nLaneBytes);
    const unsigned int nPerWord = 64 / nLaneBytes;
    const unsigned int nFirst = nLanes < nPerWord ? nLanes : nPerWord;
    const unsigned int nSecond = nLanes - nFirst;
    const uint32_t m0 = nFirst >= 32 ? 0xFFFFFFFFu : (1u << nFirst) - 1;
    const uint32_t m1 = nSecond >= 32 ? 0xFFFFFFFFu : (1u << nSecond) - 1;
    if (WORDS16)
    {
        const __m512i key = _mm512_set1_epi16(static_cast<int16_t>(nKey));
        for (int y = 0; y < nRows; ++y, pDestRow += nDestPitch, pSrcRow += nSrcPitch)
        {
            __m512i v0 = _mm512_maskz_loadu_epi16(m0, pSrcRow);
            _mm512_mask_storeu_epi16(pDestRow, _mm512_mask_cmpneq_epi16_mask(m0, v0, key), v0);
            if (m1)
            {
                __m512i v1 = _mm512_maskz_loadu_epi16(m1, pSrcRow + 64);
                _mm512_mask_storeu_epi16(pDestRow + 64, _mm512_mask_cmpneq_epi16_mask(m1, v1, key),
                                         v1);
            }
        }
    }
    else
    {
        const __m512i key = _mm512_set1_epi32(static_cast<int32_t>(nKey));
        for (int y = 0; y < nRows; ++y, pDestRow += nDestPitch, pSrcRow += nSrcPitch)
        {
            __m512i v0 = _mm512_maskz_loadu_epi32(static_cast<__mmask16>(m0), pSrcRow);
            _mm512_mask_storeu_epi32(
                pDestRow, _mm512_mask_cmpneq_epi32_mask(static_cast<__mmask16>(m0), v0, key), v0);
            if (m1)
            {
                __m512i v1 = _mm512_maskz_loadu_epi32(static_cast<__mmask16>(m1), pSrcRow + 64);
                _mm512_mask_storeu_epi32(
                    pDestRow + 64,
                    _mm512_mask_cmpneq_epi32_mask(static_cast<__mmask16>(m1), v1, key), v1);
            }
        }
    }
}

typedef void (*ROWCOPIER)(uint8_t* pDestRow, unsigned int nDestPitch, const uint8_t* pSrcRow,
                          unsigned int nSrcPitch, size_t nRowBytes, int nRows, uint32_t nKey);

// The narrow copier of rows of nMinBytes to 128 bytes at 16 and 32 bits.
template <ROWCOPIER ROWS16, ROWCOPIER ROWS32, size_t MINBYTES>
int CopyKeyedNarrow(uint8_t* pDestRow, unsigned int nDestPitch, const uint8_t* pSrcRow,
                    unsigned int nSrcPitch, size_t nRowBytes, int nRows, unsigned int nBytes,
                    uint32_t nKey)
{
    if (nRowBytes < MINBYTES || nRowBytes > 128 || (nBytes != 2 && nBytes != 4))
        return 0;
    (nBytes == 2 ? ROWS16 : ROWS32)(pDestRow, nDestPitch, pSrcRow, nSrcPitch, nRowBytes, nRows,
                                    nKey);
    return 1;
}

COPIERS ChooseCopiers(int nWidest)
{
    // Also runs from the library's static initialisation, possibly before
    // the runtime has looked at the processor.
    __builtin_cpu_init();
    if (nWidest >= 2 && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512bw"))
        return COPIERS{CopyKeyedAvx2, CopyKeyedNarrow<MaskKeyedRows<true>, MaskKeyedRows<false>, 1>,
                       2};
    if (nWidest >= 1 && __builtin_cpu_supports("avx2"))
        return COPIERS{CopyKeyedAvx2,
                       CopyKeyedNarrow<BlendKeyedRowsOf<true>, BlendKeyedRowsOf<false>, 32>, 1};
    return COPIERS{CopyKeyedPortable, nullptr, 0};
}
#else
COPIERS ChooseCopiers(int)
{
    return COPIERS{CopyKeyedPortable, nullptr, 0};
}
#endif

// Chosen once, when the library is loaded.
COPIERS g_Copiers = ChooseCopiers(2);

// Only the first row is written pixel by pixel; the others are copies of it,
// which memcpy moves in wide words (a frame's clear is 600 such rows).
template <class T> void FillFirstRow(uint8_t* pFirst, int nWidth, T value)
{
    T* p = reinterpret_cast<T*>(pFirst);
    for (int x = 0; x < nWidth; ++x)
        p[x] = value;
}

void RepeatFirstRow(uint8_t* pFirst, unsigned int nPitch, size_t nRowBytes, int nHeight)
{
    for (int y = 1; y < nHeight; ++y)
        memcpy(pFirst + static_cast<size_t>(y) * nPitch, pFirst, nRowBytes);
}

// Nearest-pixel stretch; source columns and rows are stepped in 16.16 fixed
// point from the centre of each destination pixel.
template <class T>
void StretchRows(PLAT_SURFACE* pDest, const PLAT_RECT& d, const PLAT_SURFACE* pSrc,
                 const PLAT_RECT& s, int bKey)
{
    int nDestW = d.right - d.left, nDestH = d.bottom - d.top;
    int64_t nStepX = (static_cast<int64_t>(s.right - s.left) << 16) / nDestW;
    int64_t nStepY = (static_cast<int64_t>(s.bottom - s.top) << 16) / nDestH;
    T key = static_cast<T>(pSrc->nColorKey);
    int64_t fy = nStepY / 2;
    for (int y = 0; y < nDestH; ++y, fy += nStepY)
    {
        const T* pSrcRow =
            reinterpret_cast<const T*>(pSrc->pPixels +
                                       static_cast<size_t>(s.top + (fy >> 16)) * pSrc->nPitch) +
            s.left;
        T* pDestRow =
            reinterpret_cast<T*>(pDest->pPixels + static_cast<size_t>(d.top + y) * pDest->nPitch) +
            d.left;
        int64_t fx = nStepX / 2;
        for (int x = 0; x < nDestW; ++x, fx += nStepX)
        {
            T value = pSrcRow[fx >> 16];
            if (!bKey || value != key)
                pDestRow[x] = value;
        }
    }
}

// Three-byte pixels have no integer type; they go byte by byte.
void StretchRows24(PLAT_SURFACE* pDest, const PLAT_RECT& d, const PLAT_SURFACE* pSrc,
                   const PLAT_RECT& s, int bKey)
{
    int nDestW = d.right - d.left, nDestH = d.bottom - d.top;
    int64_t nStepX = (static_cast<int64_t>(s.right - s.left) << 16) / nDestW;
    int64_t nStepY = (static_cast<int64_t>(s.bottom - s.top) << 16) / nDestH;
    uint32_t nKey = pSrc->nColorKey & 0xFFFFFFu;
    int64_t fy = nStepY / 2;
    for (int y = 0; y < nDestH; ++y, fy += nStepY)
    {
        const uint8_t* pSrcRow =
            pSrc->pPixels + static_cast<size_t>(s.top + (fy >> 16)) * pSrc->nPitch + s.left * 3;
        uint8_t* pDestRow =
            pDest->pPixels + static_cast<size_t>(d.top + y) * pDest->nPitch + d.left * 3;
        int64_t fx = nStepX / 2;
        for (int x = 0; x < nDestW; ++x, fx += nStepX)
        {
            const uint8_t* p = pSrcRow + (fx >> 16) * 3;
            if (!bKey || Plat_ReadPixel(p, 3) != nKey)
                memcpy(pDestRow + x * 3, p, 3);
        }
    }
}
} // namespace

int Plat_SetWideCopies(int nWidest)
{
    g_Copiers = ChooseCopiers(nWidest);
    return g_Copiers.nWidth;
}

uint32_t Plat_BltFast(PLAT_SURFACE* pDest, int nX, int nY, PLAT_SURFACE* pSrc,
                      const PLAT_RECT* pSrcRect, int bSrcColorKey)
{
    uint32_t nResult = CheckPair(pDest, pSrc);
    if (nResult != PLAT_DISPLAY_OK)
        return nResult;
    PLAT_RECT s = pSrcRect ? *pSrcRect : WholeOf(pSrc);
    if (!IsValidRect(s, pSrc))
        return PLAT_DISPLAY_INVALIDRECT;
    // The source lies inside its surface, so only the position can be far out.
    int64_t nRight = static_cast<int64_t>(nX) + (s.right - s.left);
    int64_t nBottom = static_cast<int64_t>(nY) + (s.bottom - s.top);
    if (nX < 0 || nY < 0 || nRight > pDest->nWidth || nBottom > pDest->nHeight)
        return PLAT_DISPLAY_INVALIDRECT;
    pDest->bRunsValid = 0;

    unsigned int nBytes = pSrc->nBytesPerPixel;
    size_t nRowBytes = static_cast<size_t>(s.right - s.left) * nBytes;
    const uint8_t* pSrcRow = pSrc->pPixels + static_cast<size_t>(s.top) * pSrc->nPitch +
                             static_cast<size_t>(s.left) * nBytes;
    uint8_t* pDestRow =
        pDest->pPixels + static_cast<size_t>(nY) * pDest->nPitch + static_cast<size_t>(nX) * nBytes;
    int nRows = s.bottom - s.top;
    if (!bSrcColorKey)
    {
        // Whole rows of equal pitch on both sides are one block.
        if (nRowBytes == pSrc->nPitch && nRowBytes == pDest->nPitch)
        {
            memcpy(pDestRow, pSrcRow, nRowBytes * static_cast<size_t>(nRows));
            return PLAT_DISPLAY_OK;
        }
        for (int y = 0; y < nRows; ++y)
        {
            memcpy(pDestRow, pSrcRow, nRowBytes);
            pSrcRow += pSrc->nPitch;
            pDestRow += pDest->nPitch;
        }
        return PLAT_DISPLAY_OK;
    }

    if (g_Copiers.pNarrow &&
        g_Copiers.pNarrow(pDestRow, pDest->nPitch, pSrcRow, pSrc->nPitch, nRowBytes, nRows, nBytes,
                          pSrc->nColorKey & KeyMask(nBytes)))
        return PLAT_DISPLAY_OK;
    PrepareRuns(pSrc);
    const uint8_t* pRuns = pSrc->aRuns.data() + pSrc->anRowRuns[s.top];
    KEYEDCOPY copy = {pDestRow,     pDest->nPitch,
                      pRuns,        pSrc->pPixels + static_cast<size_t>(s.top) * pSrc->nPitch,
                      pSrc->nPitch, nBytes,
                      s.left,       s.right,
                      nRows,        s.left == 0 && s.right == static_cast<int32_t>(pSrc->nWidth)};
    g_Copiers.pKeyed(copy);
    return PLAT_DISPLAY_OK;
}

uint32_t Plat_Blt(PLAT_SURFACE* pDest, const PLAT_RECT* pDestRect, PLAT_SURFACE* pSrc,
                  const PLAT_RECT* pSrcRect, int bSrcColorKey)
{
    uint32_t nResult = CheckPair(pDest, pSrc);
    if (nResult != PLAT_DISPLAY_OK)
        return nResult;
    PLAT_RECT s = pSrcRect ? *pSrcRect : WholeOf(pSrc);
    PLAT_RECT d = pDestRect ? *pDestRect : WholeOf(pDest);
    if (!IsValidRect(s, pSrc) || !IsValidRect(d, pDest))
        return PLAT_DISPLAY_INVALIDRECT;
    if (s.right - s.left == d.right - d.left && s.bottom - s.top == d.bottom - d.top)
        return Plat_BltFast(pDest, d.left, d.top, pSrc, &s, bSrcColorKey);
    pDest->bRunsValid = 0;
    switch (pSrc->nBytesPerPixel)
    {
    case 1:
        StretchRows<uint8_t>(pDest, d, pSrc, s, bSrcColorKey);
        break;
    case 2:
        StretchRows<uint16_t>(pDest, d, pSrc, s, bSrcColorKey);
        break;
    case 3:
        StretchRows24(pDest, d, pSrc, s, bSrcColorKey);
        break;
    default:
        StretchRows<uint32_t>(pDest, d, pSrc, s, bSrcColorKey);
        break;
    }
    return PLAT_DISPLAY_OK;
}

uint32_t Plat_ColorFill(PLAT_SURFACE* pDest, const PLAT_RECT* pRect, uint32_t nColor)
{
    if (pDest == nullptr)
        return PLAT_DISPLAY_INVALIDPARAMS;
    if (pDest->bLost)
        return PLAT_DISPLAY_SURFACELOST;
    PLAT_RECT r = pRect ? *pRect : WholeOf(pDest);
    if (!IsValidRect(r, pDest))
        return PLAT_DISPLAY_INVALIDRECT;
    pDest->bRunsValid = 0;
    unsigned int nBytes = pDest->nBytesPerPixel;
    uint8_t* pFirst = pDest->pPixels + static_cast<size_t>(r.top) * pDest->nPitch +
                      static_cast<size_t>(r.left) * nBytes;
    int nWidth = r.right - r.left, nHeight = r.bottom - r.top;
    switch (nBytes)
    {
    case 1:
        FillFirstRow<uint8_t>(pFirst, nWidth, static_cast<uint8_t>(nColor));
        break;
    case 2:
        FillFirstRow<uint16_t>(pFirst, nWidth, static_cast<uint16_t>(nColor));
        break;
    case 3:
        for (int x = 0; x < nWidth; ++x)
        {
            pFirst[x * 3] = static_cast<uint8_t>(nColor);
            pFirst[x * 3 + 1] = static_cast<uint8_t>(nColor >> 8);
            pFirst[x * 3 + 2] = static_cast<uint8_t>(nColor >> 16);
        }
        break;
    default:
        FillFirstRow<uint32_t>(pFirst, nWidth, nColor);
        break;
    }
    RepeatFirstRow(pFirst, pDest->nPitch, static_cast<size_t>(nWidth) * nBytes, nHeight);
    return PLAT_DISPLAY_OK;
}
