/*
 * Turns a cairo image into the bytes of a 24-bit TGA. EncodeTga walks the rows from the bottom up,
 * has KeyPixel reduce each pixel to three BGR bytes in a row buffer, then packs that buffer into
 * run and raw packets. Keying comes before packing, so the packets compare final colours and
 * keyed-out areas collapse into long runs.
 */
#include "Tga.h"

#include <cstddef>
#include <cstdint>

namespace
{
void KeyPixel(const uint8_t* pSrc, EKey eKey, uint8_t* pBgr)
{
    // cairo stores premultiplied 0xAARRGGBB in native (little-endian) order.
    uint32_t v = *reinterpret_cast<const uint32_t*>(pSrc);
    int a = (v >> 24) & 255;
    int r = (v >> 16) & 255;
    int g = (v >> 8) & 255;
    int b = v & 255;
    if (eKey != EKey::None && a < 128)
    {
        pBgr[0] = 0;
        pBgr[1] = eKey == EKey::Green ? 255 : 0;
        pBgr[2] = 0;
        return;
    }
    // Undoes the premultiplication, rounding to nearest: a = 128 and r = 64 give (16320 + 64) /
    // 128 = 128. Zero alpha must stay out, as it would divide by zero.
    if (a > 0 && a < 255)
    {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
        r = r > 255 ? 255 : r;
        g = g > 255 ? 255 : g;
        b = b > 255 ? 255 : b;
    }
    // IsNearGreen answers false for the key itself, hence the separate test. A green of 176 lies
    // below its limit of 192, so the result no longer counts as near.
    if (eKey == EKey::Green && (IsNearGreen(r, g, b) || (r == 0 && g == 255 && b == 0)))
        g = 176;
    if (eKey == EKey::Black && r < 12 && g < 12 && b < 12)
        r = g = b = 12;
    pBgr[0] = (uint8_t)b;
    pBgr[1] = (uint8_t)g;
    pBgr[2] = (uint8_t)r;
}
} // namespace

std::vector<unsigned char> EncodeTga(cairo_surface_t* pSurface, EKey eKey)
{
    // Completes any pending drawing before the pixels are read directly.
    cairo_surface_flush(pSurface);
    int nWidth = cairo_image_surface_get_width(pSurface);
    int nHeight = cairo_image_surface_get_height(pSurface);
    int nStride = cairo_image_surface_get_stride(pSurface);
    const uint8_t* pData = cairo_image_surface_get_data(pSurface);

    std::vector<unsigned char> out(18, 0);
    out[2] = 10; // run-length encoded true colour
    out[12] = nWidth & 255;
    out[13] = (nWidth >> 8) & 255;
    out[14] = nHeight & 255;
    out[15] = (nHeight >> 8) & 255;
    out[16] = 24;
    out[17] = 0; // bottom-up rows, as the loader expects anyway

    std::vector<uint8_t> row(nWidth * 3);
    for (int y = nHeight - 1; y >= 0; --y)
    {
        const uint8_t* pSrc = pData + (size_t)y * nStride;
        for (int x = 0; x < nWidth; ++x)
            KeyPixel(pSrc + x * 4, eKey, &row[x * 3]);
        // Packets never cross rows: simpler, and every reader handles it.
        int x = 0;
        while (x < nWidth)
        {
            int nRun = 1;
            while (x + nRun < nWidth && nRun < 128 && row[(x + nRun) * 3] == row[x * 3] &&
                   row[(x + nRun) * 3 + 1] == row[x * 3 + 1] &&
                   row[(x + nRun) * 3 + 2] == row[x * 3 + 2])
                ++nRun;
            if (nRun >= 2)
            {
                // The high bit marks a run and the low seven bits hold the length minus one, hence
                // the limit of 128: five equal pixels give 0x84 and one colour.
                out.push_back((unsigned char)(0x80 | (nRun - 1)));
                out.insert(out.end(), &row[x * 3], &row[x * 3] + 3);
                x += nRun;
                continue;
            }
            int nRaw = 1;
            // Collects pixels until one equals its right neighbour, which starts the next run. A B
            // C C gives a raw packet of two, then a run of two.
            while (x + nRaw < nWidth && nRaw < 128)
            {
                int i = x + nRaw;
                if (i + 1 < nWidth && row[i * 3] == row[(i + 1) * 3] &&
                    row[i * 3 + 1] == row[(i + 1) * 3 + 1] &&
                    row[i * 3 + 2] == row[(i + 1) * 3 + 2])
                    break;
                ++nRaw;
            }
            out.push_back((unsigned char)(nRaw - 1));
            out.insert(out.end(), &row[x * 3], &row[x * 3] + nRaw * 3);
            x += nRaw;
        }
    }
    return out;
}
