#pragma once

// Every player's pig in its own colours. The pictures are drawn once, in the
// first player's shirt, stripe and shorts; for the other players they are
// repainted as they load: each pixel that is one of those three colours, or
// a blend of it with the outline (the anti-aliased edges) or the shirt's own
// shade, takes the player's colour at the same share. The eight sets differ
// in their pattern as well as in their hues (a light, a dark or no stripe;
// light, dark or the shirt's own shorts), so that players who cannot tell
// the hues apart still tell the pigs apart.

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
    // A small singlet in the player's colours with its top left corner at
    // (x, y), BADGE_WIDTH x BADGE_HEIGHT: beside names in a party's screens.
    static const int BADGE_WIDTH = 26, BADGE_HEIGHT = 30;
    static void StaticDrawBadge(CRenderDevice* pDevice, int x, int y, int nPlayer);
};
