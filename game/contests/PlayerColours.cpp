#include "game/contests/PlayerColours.h"

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"

#include <cmath>

namespace
{
// The art's outline, which every coloured part is edged with.
const uint32_t kOutline = 0x3A1A22;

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

// Where a pixel lies on the line from the outline to a colour: its share a
// (0 outline .. 1 the colour) and how far it is off the line.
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
    const PLAYERCOLOURS& to = StaticGet(nPlayer);
    const PLAYERCOLOURS& from = StaticSource();
    if (pBitmap == nullptr || &to == &from)
        return 0;
    int nStep = pBitmap->GetFormat() == CBitmap::FORMAT_R8G8B8     ? 3
                : pBitmap->GetFormat() == CBitmap::FORMAT_A8R8G8B8 ? 4
                                                                   : 0;
    if (nStep == 0 || pBitmap->GetPixels() == nullptr)
        return 0;
    const SRgb o = Split(kOutline);
    const SRgb aFrom[3] = {Split(from.nShirt), Split(from.nStripe), Split(from.nShorts)};
    const SRgb aTo[3] = {Split(to.nShirt), Split(to.nStripe), Split(to.nShorts)};
    int nChanged = 0;
    uint8_t* p = pBitmap->GetPixels();
    size_t nPixels = static_cast<size_t>(pBitmap->GetWidth()) * pBitmap->GetHeight();
    for (size_t i = 0; i < nPixels; ++i, p += nStep)
    {
        SRgb px = {double(p[2]), double(p[1]), double(p[0])};
        for (int k = 0; k < 3; ++k)
        {
            double fOff;
            double a = ShareOf(px, o, aFrom[k], &fOff);
            // Mostly the part's colour (edges and shade included), and close
            // to its line: other colours of the pig lie far off it.
            if (a < 0.45 || a > 1.06 || fOff > 14)
                continue;
            a = a > 1 ? 1 : a;
            p[2] = Clamp(o.r + a * (aTo[k].r - o.r));
            p[1] = Clamp(o.g + a * (aTo[k].g - o.g));
            p[0] = Clamp(o.b + a * (aTo[k].b - o.b));
            ++nChanged;
            break;
        }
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

void CPlayerColours::StaticDrawBadge(CRenderDevice* pDevice, int x, int y, int nPlayer)
{
    if (pDevice == nullptr)
        return;
    const PLAYERCOLOURS& c = StaticGet(nPlayer);
    auto rect = [pDevice](int l, int t, int w, int h, uint32_t nRgb)
    { pDevice->DrawRect(l, t, w, h, pDevice->ColorToBBColor(0xFF000000u | nRgb)); };
    // Outline, shirt with its stripe, shorts, and the neck cut out of the top.
    rect(x, y, BADGE_WIDTH, BADGE_HEIGHT, kOutline);
    rect(x + 2, y + 2, BADGE_WIDTH - 4, 15, c.nShirt);
    rect(x + 2, y + 8, BADGE_WIDTH - 4, 4, c.nStripe);
    rect(x + 2, y + 18, BADGE_WIDTH - 4, BADGE_HEIGHT - 20, c.nShorts);
    rect(x + 9, y, BADGE_WIDTH - 18, 5, kOutline);
}
