#include "game/contests/PlayerColours.h"

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"

#include <cmath>

namespace
{
// The art's outline, which every coloured part is edged with, and the
// pig's skin, which the clothes meet at the arms and the legs.
const uint32_t kOutline = 0x3A1A22;
const uint32_t kSkin = 0xFFA8BE;
// The gold of the stars, the rope's handles and the trophies lies close to
// the shorts' yellow and is no part of the clothes.
const uint32_t kGold = 0xFFC93C;

const PLAYERCOLOURS kSets[CPlayerColours::COUNT] = {
    {0x2E7BE6, 0xBFE3FF, 0xFFD23F}, // blue, light stripe, yellow shorts
    {0xE53935, 0xE53935, 0x1A237E}, // red, plain, navy shorts
    {0x43A047, 0x1B5E20, 0xF5F5F5}, // green, dark stripe, white shorts
    {0xFDD835, 0x212121, 0xFDD835}, // yellow, black stripe, all yellow
    {0x8E24AA, 0xF3E5F5, 0x212121}, // purple, light stripe, black shorts
    {0xFB8C00, 0xFB8C00, 0xF5F5F5}, // orange, plain, white shorts
    {0x00BCD4, 0xFFFFFF, 0x00BCD4}, // cyan, white stripe, all cyan
    {0x37474F, 0x37474F, 0x37474F}, // charcoal all over
};

struct SRgb
{
    double r, g, b;
};

SRgb Split(uint32_t n)
{
    return SRgb{double((n >> 16) & 0xFF), double((n >> 8) & 0xFF), double(n & 0xFF)};
}

// Where a pixel lies on the line from colour o to colour c: its share a
// (0 o .. 1 c) and how far it is off the line.
double ShareOf(const SRgb& p, const SRgb& o, const SRgb& c, double* pOff)
{
    SRgb d = {c.r - o.r, c.g - o.g, c.b - o.b};
    double fLen2 = d.r * d.r + d.g * d.g + d.b * d.b;
    double a = ((p.r - o.r) * d.r + (p.g - o.g) * d.g + (p.b - o.b) * d.b) / fLen2;
    double er = p.r - o.r - a * d.r, eg = p.g - o.g - a * d.g, eb = p.b - o.b - a * d.b;
    *pOff = sqrt(er * er + eg * eg + eb * eb);
    return a;
}

uint8_t Clamp(double f)
{
    return static_cast<uint8_t>(f < 0 ? 0 : (f > 255 ? 255 : f + 0.5));
}

// The lines a pixel of the clothes can lie on, for one repainting.
struct SRecolour
{
    SRecolour(const PLAYERCOLOURS& from, const PLAYERCOLOURS& to)
        : aFrom{Split(from.nShirt), Split(from.nStripe), Split(from.nShorts)},
          aTo{Split(to.nShirt), Split(to.nStripe), Split(to.nShorts)}, aPartner{Split(kOutline),
                                                                                Split(kSkin),
                                                                                aFrom[0], aFrom[1],
                                                                                aFrom[2]},
          aPartnerTo{aPartner[0], aPartner[1], aTo[0], aTo[1], aTo[2]}, gold(Split(kGold))
    {
    }

    // Repaints one pixel (blue, green, red first); 1 when it changed.
    int Pixel(uint8_t* p) const
    {
        // Most of a sprite is its see-through key green: no need to measure.
        if (p[0] == 0 && p[1] == 0xFF && p[2] == 0)
            return 0;
        SRgb px = {double(p[2]), double(p[1]), double(p[0])};
        double fBest = 14, fShare = 0;
        int nBest = -1, nBestPartner = 0;
        // Each part meets the outline and some of the others: the shirt the
        // skin, the stripe and the shorts, the stripe only the shirt, the
        // shorts the skin and the shirt. An anti-aliased edge is a blend on
        // the line between the two; the pixel takes the line it lies
        // closest to. Only the lines that occur count: the pale colours
        // between the stripe and the skin or the shorts belong to walls
        // and skies.
        static const int s_anMeets[3][5] = {{1, 1, 0, 1, 1}, {1, 0, 1, 0, 0}, {1, 1, 1, 0, 0}};
        for (int k = 0; k < 3; ++k)
        {
            for (int m = 0; m < 5; ++m)
            {
                if (!s_anMeets[k][m])
                    continue;
                double fOff;
                double a = ShareOf(px, aPartner[m], aFrom[k], &fOff);
                // Mostly the part's colour (edges and shade included), and
                // close to its line: other colours of the pig lie far off.
                if (a < 0.45 || a > 1.06 || fOff >= fBest)
                    continue;
                fBest = fOff;
                fShare = a > 1 ? 1 : a;
                nBest = k;
                nBestPartner = m;
            }
        }
        for (int m = 0; m < 2 && nBest >= 0; ++m)
        {
            double fOff;
            double a = ShareOf(px, aPartner[m], gold, &fOff);
            if (a >= 0.45 && a <= 1.06 && fOff < fBest)
                nBest = -1;
        }
        if (nBest < 0)
            return 0;
        const SRgb& o = aPartnerTo[nBestPartner];
        const SRgb& c = aTo[nBest];
        p[2] = Clamp(o.r + fShare * (c.r - o.r));
        p[1] = Clamp(o.g + fShare * (c.g - o.g));
        p[0] = Clamp(o.b + fShare * (c.b - o.b));
        return 1;
    }

    SRgb aFrom[3], aTo[3], aPartner[5], aPartnerTo[5], gold;
};
} // namespace

const PLAYERCOLOURS& CPlayerColours::StaticSource()
{
    return kSets[0];
}

const PLAYERCOLOURS& CPlayerColours::StaticGet(int nPlayer)
{
    return kSets[((nPlayer % COUNT) + COUNT) % COUNT];
}

int CPlayerColours::StaticRecolour(CBitmap* pBitmap, int nPlayer)
{
    return pBitmap ? StaticRecolour(pBitmap, nPlayer,
                                    RECT{0, 0, static_cast<int32_t>(pBitmap->GetWidth()),
                                         static_cast<int32_t>(pBitmap->GetHeight())})
                   : 0;
}

int CPlayerColours::StaticRecolour(CBitmap* pBitmap, int nPlayer, const RECT& rcPixels)
{
    const PLAYERCOLOURS& to = StaticGet(nPlayer);
    const PLAYERCOLOURS& from = StaticSource();
    if (pBitmap == nullptr || &to == &from || pBitmap->GetPixels() == nullptr)
        return 0;
    int nStep = pBitmap->GetFormat() == CBitmap::FORMAT_R8G8B8     ? 3
                : pBitmap->GetFormat() == CBitmap::FORMAT_A8R8G8B8 ? 4
                                                                   : 0;
    int nWidth = static_cast<int>(pBitmap->GetWidth());
    int nHeight = static_cast<int>(pBitmap->GetHeight());
    int l = rcPixels.left < 0 ? 0 : rcPixels.left, t = rcPixels.top < 0 ? 0 : rcPixels.top;
    int r = rcPixels.right > nWidth ? nWidth : rcPixels.right;
    int b = rcPixels.bottom > nHeight ? nHeight : rcPixels.bottom;
    if (nStep == 0 || l >= r || t >= b)
        return 0;
    SRecolour recolour(from, to);
    int nChanged = 0;
    for (int y = t; y < b; ++y)
    {
        uint8_t* p = pBitmap->GetPixels() + (static_cast<size_t>(y) * nWidth + l) * nStep;
        for (int x = l; x < r; ++x, p += nStep)
            nChanged += recolour.Pixel(p);
    }
    return nChanged;
}

int CPlayerColours::StaticRecolour(CSurface* pSurface, int nPlayer)
{
    return pSurface ? StaticRecolour(pSurface->GetBitmap(), nPlayer) : 0;
}

int CPlayerColours::StaticRecolour(CSprite* pSprite, int nPlayer)
{
    int nChanged = 0;
    for (unsigned int i = 0; pSprite && i < pSprite->GetSurfaceCount(); ++i)
        nChanged += StaticRecolour(pSprite->GetSurface(i), nPlayer);
    return nChanged;
}

int CPlayerColours::StaticRecolour(CSprite* pSprite, int nPlayer, const RECT& rcScreen)
{
    int nChanged = 0;
    for (unsigned int i = 0; pSprite && i < pSprite->GetFrameCount(); ++i)
    {
        const CSprite::Frame* pFrame = pSprite->GetFrame(i);
        CSurface* pSurface = pFrame ? pSprite->GetSurface(pFrame->nSurface) : nullptr;
        if (pSurface == nullptr)
            continue;
        // The part of the frame's source that is drawn inside rcScreen.
        const RECT& rc = pFrame->rcSource;
        int dx = rc.left - pFrame->x, dy = rc.top - pFrame->y;
        RECT rcPixels = {rcScreen.left + dx, rcScreen.top + dy, rcScreen.right + dx,
                         rcScreen.bottom + dy};
        rcPixels.left = rcPixels.left > rc.left ? rcPixels.left : rc.left;
        rcPixels.top = rcPixels.top > rc.top ? rcPixels.top : rc.top;
        rcPixels.right = rcPixels.right < rc.right ? rcPixels.right : rc.right;
        rcPixels.bottom = rcPixels.bottom < rc.bottom ? rcPixels.bottom : rc.bottom;
        nChanged += StaticRecolour(pSurface->GetBitmap(), nPlayer, rcPixels);
    }
    return nChanged;
}

void CPlayerColours::StaticDrawBadge(CRenderDevice* pDevice, int x, int y, int nPlayer, int nWidth,
                                     int nHeight)
{
    if (pDevice == nullptr)
        return;
    const PLAYERCOLOURS& c = StaticGet(nPlayer);
    auto rect = [pDevice](int l, int t, int w, int h, uint32_t nRgb)
    { pDevice->DrawRect(l, t, w, h, pDevice->ColorToBBColor(0xFF000000u | nRgb)); };
    // Outline, shirt with its stripe, shorts, and the neck cut out of the top,
    // in the proportions of the full-sized badge.
    int nShirt = nHeight * 15 / BADGE_HEIGHT, nNeck = nWidth * 9 / BADGE_WIDTH;
    int nStripe = nHeight * 4 / BADGE_HEIGHT;
    rect(x, y, nWidth, nHeight, kOutline);
    rect(x + 2, y + 2, nWidth - 4, nShirt, c.nShirt);
    rect(x + 2, y + 2 + nShirt * 6 / 15, nWidth - 4, nStripe < 2 ? 2 : nStripe, c.nStripe);
    rect(x + 2, y + 3 + nShirt, nWidth - 4, nHeight - 5 - nShirt, c.nShorts);
    rect(x + nNeck, y, nWidth - 2 * nNeck, nHeight * 5 / BADGE_HEIGHT, kOutline);
}
