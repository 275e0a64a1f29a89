// The desktop's icons of the game: the pig's face on the red of the game's
// screens, as PNG in the sizes the icon theme asks for and as SVG for every
// other size. They land at the top of the data tree ("icons/hicolor/...",
// the layout of the icon theme), from where the install copies them.

#include "Generators.h"
#include "Paint.h"
#include "Pig.h"
#include "Writer.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <string>
#include <vector>

namespace
{
const char* const kIconName = "org.trotters.Trotters";
const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon in a square of fSize units: a rounded tile, the happy pig in
// front view scaled so that its head fills the tile's upper part, and the
// body cut off by the tile's edge.
void DrawIcon(cairo_t* cr, double fSize)
{
    double fRadius = fSize * 0.2;
    PathRoundRect(cr, 0, 0, fSize, fSize, fRadius);
    cairo_clip_preserve(cr);
    cairo_pattern_t* pGradient = cairo_pattern_create_linear(0, 0, 0, fSize);
    SColor top = Rgb(0xE74605), bottom = Rgb(0xC40109);
    cairo_pattern_add_color_stop_rgb(pGradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(pGradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, pGradient);
    cairo_fill(cr);
    cairo_pattern_destroy(pGradient);

    SPigPose pose;
    pose.eView = EView::Front;
    pose.fSmile = 1;
    pose.fArmRaiseL = pose.fArmRaiseR = 2.4; // cheering
    double fHeadX = 0, fHeadY = 0;
    PigHeadCentre(pose, &fHeadX, &fHeadY);
    // The head is about 38 units across; at small sizes it takes more room.
    double fScale = fSize * (fSize <= 24 ? 0.021 : 0.0155);
    DrawPig(cr, pose, fSize / 2 - fHeadX * fScale,
            fSize * (fSize <= 24 ? 0.5 : 0.42) - fHeadY * fScale, fScale);
    cairo_reset_clip(cr);
}

cairo_status_t Collect(void* pClosure, const unsigned char* pData, unsigned int nLength)
{
    std::vector<unsigned char>* pOut = static_cast<std::vector<unsigned char>*>(pClosure);
    pOut->insert(pOut->end(), pData, pData + nLength);
    return CAIRO_STATUS_SUCCESS;
}

int WritePng(CWriter& writer, int nSize)
{
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, nSize, nSize);
    cairo_t* cr = cairo_create(pSurface);
    DrawIcon(cr, nSize);
    cairo_destroy(cr);
    std::vector<unsigned char> data;
    int bOk = cairo_surface_write_to_png_stream(pSurface, Collect, &data) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pSurface);
    std::string strSize = std::to_string(nSize);
    return bOk &&
           writer.WriteFile(
               "icons/hicolor/" + strSize + "x" + strSize + "/apps/" + kIconName + ".png", data);
}

int WriteSvg(CWriter& writer)
{
    const double fSize = 256;
    std::vector<unsigned char> data;
    cairo_surface_t* pSurface = cairo_svg_surface_create_for_stream(Collect, &data, fSize, fSize);
    cairo_t* cr = cairo_create(pSurface);
    DrawIcon(cr, fSize);
    cairo_destroy(cr);
    cairo_surface_finish(pSurface);
    int bOk = cairo_surface_status(pSurface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pSurface);
    return bOk &&
           writer.WriteFile(std::string("icons/hicolor/scalable/apps/") + kIconName + ".svg", data);
}
} // namespace

int GenerateIcons(CWriter& writer)
{
    int bOk = 1;
    for (int nSize : kSizes)
        bOk &= WritePng(writer, nSize);
    bOk &= WriteSvg(writer);
    return bOk;
}
