#pragma once

// Every player's pig in its own colours. The pictures are drawn once, in the
// first player's shirt, stripe and shorts; for the other players they are
// repainted as they load: each pixel that is one of those three colours, its
// shade, or a blend of it with the outline, the skin or another of the three
// (the anti-aliased edges), takes the player's colours at the same share.
// The gold of stars, handles and trophies stays gold. The eight sets differ
// in their pattern as well as in their hues (a light, a dark or no stripe;
// light, dark or the shirt's own shorts), so that players who cannot tell
// the hues apart still tell the pigs apart.

#include "engine/core/Rect.h"

#include <cstdint>

class CBitmap;
class CRenderDevice;
class CSprite;
class CSurface;

struct PLAYERCOLOURS
{
    uint32_t nShirt, nStripe, nShorts; // 0xRRGGBB
};

class CPlayerColours
{
public:
    static const int COUNT = 8;
    // The colours the pictures are drawn in: the first player's.
    static const PLAYERCOLOURS& StaticSource();
    // Player nPlayer's colours (0 to 7; others wrap round).
    static const PLAYERCOLOURS& StaticGet(int nPlayer);
    // Repaints a 24- or 32-bit picture for the player; the number of pixels
    // changed (none for the first player or another format).
    static int StaticRecolour(CBitmap* pBitmap, int nPlayer);
    static int StaticRecolour(CSurface* pSurface, int nPlayer);
    static int StaticRecolour(CSprite* pSprite, int nPlayer);
    // Only the pixels inside rcPixels of the picture.
    static int StaticRecolour(CBitmap* pBitmap, int nPlayer, const RECT& rcPixels);
    // Only what the sprite's frames draw inside rcScreen (a picture with
    // more than the pig in it, whose other parts may share the colours).
    static int StaticRecolour(CSprite* pSprite, int nPlayer, const RECT& rcScreen);
    // A small singlet in the player's colours with its top left corner at
    // (x, y), BADGE_WIDTH x BADGE_HEIGHT unless given smaller: beside names
    // in a party's screens.
    static const int BADGE_WIDTH = 26, BADGE_HEIGHT = 30;
    static void StaticDrawBadge(CRenderDevice* pDevice, int x, int y, int nPlayer,
                                int nWidth = BADGE_WIDTH, int nHeight = BADGE_HEIGHT);
};
