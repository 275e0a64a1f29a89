/*
 * Turns drawing callbacks into TGA pictures and sprite text files, and keeps the surfaces in
 * memory afterwards. Each frame is painted on its own cairo canvas, cropped or kept whole, and
 * queued with a position. Write then packs the queue into one sheet, so frames must be added
 * before it runs. WriteSprite and WriteImage write the output first and then give ownership to a
 * process-wide store, where later code looks things up by name.
 */
#include "SpriteSheet.h"

#include "Writer.h"

#include <cstdio>

namespace
{
cairo_surface_t* NewCanvas(int nWidth, int nHeight)
{
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, nWidth, nHeight);
    return pSurface;
}

// The flush finishes pending drawing, so that the pixels can then be read straight from memory as
// AddCropped does.
void Paint(cairo_surface_t* pCanvas, const FDraw& draw)
{
    cairo_t* cr = cairo_create(pCanvas);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(pCanvas);
}

const int kSheetWidth = 1024;
} // namespace

CSpriteSheet::CSpriteSheet(const std::string& strName, double fFps, EKey eKey)
    : m_strName(strName), m_fFps(fFps), m_eKey(eKey), m_pSheet(nullptr)
{
}

CSpriteSheet::~CSpriteSheet()
{
    for (SFrame& frame : m_Frames)
        cairo_surface_destroy(frame.pImage);
    if (m_pSheet)
        cairo_surface_destroy(m_pSheet);
}

// Swaps the last four characters, so the name must end in a dot and three letters:
// "SP_Track_Tiles.spr" gives "SP_Track_Tiles.tga".
std::string CSpriteSheet::GetImageName() const
{
    return m_strName.substr(0, m_strName.size() - 4) + ".tga";
}

// Copies the covered part of the canvas into a new surface owned by the frame; the caller still
// has to destroy pCanvas. Fainter pixels outside the box are cut off.
void CSpriteSheet::AddCropped(cairo_surface_t* pCanvas, int nOffX, int nOffY, bool bHotspot,
                              double fHotX, double fHotY)
{
    int nWidth = cairo_image_surface_get_width(pCanvas);
    int nHeight = cairo_image_surface_get_height(pCanvas);
    int nStride = cairo_image_surface_get_stride(pCanvas);
    const unsigned char* pData = cairo_image_surface_get_data(pCanvas);
    int nMinX = nWidth, nMinY = nHeight, nMaxX = -1, nMaxY = -1;
    for (int y = 0; y < nHeight; ++y)
    {
        const unsigned int* pRow =
            reinterpret_cast<const unsigned int*>(pData + (size_t)y * nStride);
        for (int x = 0; x < nWidth; ++x)
        {
            // Only what the key will not swallow counts as covered.
            if ((pRow[x] >> 24) >= 128)
            {
                nMinX = x < nMinX ? x : nMinX;
                nMaxX = x > nMaxX ? x : nMaxX;
                nMinY = y < nMinY ? y : nMinY;
                nMaxY = y > nMaxY ? y : nMaxY;
            }
        }
    }
    // Nothing was covered, so the frame becomes a single pixel. It still takes its place in the
    // list and later frame numbers do not shift.
    if (nMaxX < 0)
    {
        nMinX = nMinY = 0;
        nMaxX = nMaxY = 0;
    }
    int nCropW = nMaxX - nMinX + 1;
    int nCropH = nMaxY - nMinY + 1;
    cairo_surface_t* pImage = NewCanvas(nCropW, nCropH);
    cairo_t* cr = cairo_create(pImage);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, pCanvas, -nMinX, -nMinY);
    cairo_paint(cr);
    cairo_destroy(cr);
    SFrame frame{};
    frame.pImage = pImage;
    frame.bHotspot = bHotspot;
    if (bHotspot)
    {
        // The anchor is rounded and made relative to the crop: a hotspot at x 110 with the first
        // covered column at 60 gives nX 50.
        frame.nX = (int)(fHotX + 0.5) - nMinX;
        frame.nY = (int)(fHotY + 0.5) - nMinY;
    }
    else
    {
        frame.nX = nOffX + nMinX;
        frame.nY = nOffY + nMinY;
    }
    m_Frames.push_back(frame);
}

void CSpriteSheet::AddHotspot(int nWidth, int nHeight, double fHotX, double fHotY,
                              const FDraw& draw)
{
    cairo_surface_t* pCanvas = NewCanvas(nWidth, nHeight);
    Paint(pCanvas, draw);
    AddCropped(pCanvas, 0, 0, true, fHotX, fHotY);
    cairo_surface_destroy(pCanvas);
}

void CSpriteSheet::AddScreen(int nScreenX, int nScreenY, int nWidth, int nHeight, const FDraw& draw)
{
    cairo_surface_t* pCanvas = NewCanvas(nWidth, nHeight);
    Paint(pCanvas, draw);
    AddCropped(pCanvas, nScreenX, nScreenY, false, 0, 0);
    cairo_surface_destroy(pCanvas);
}

// The canvas itself becomes the frame, so it is not destroyed here; the destructor releases it.
void CSpriteSheet::AddWhole(int nX, int nY, int nWidth, int nHeight, const FDraw& draw)
{
    cairo_surface_t* pCanvas = NewCanvas(nWidth, nHeight);
    Paint(pCanvas, draw);
    SFrame frame{};
    frame.pImage = pCanvas;
    frame.nX = nX;
    frame.nY = nY;
    frame.bHotspot = false;
    m_Frames.push_back(frame);
}

int CSpriteSheet::Write(CWriter& writer)
{
    // Shelf packing in frame order, one pixel of key between frames.
    int nX = 0, nY = 0, nShelf = 0, nUsedW = 1;
    // The limit grows to fit the widest frame, so a single frame can never be wider than a shelf.
    int nWidthLimit = kSheetWidth;
    for (SFrame& frame : m_Frames)
    {
        int w = cairo_image_surface_get_width(frame.pImage);
        if (w + 1 > nWidthLimit)
            nWidthLimit = w + 1;
    }
    for (SFrame& frame : m_Frames)
    {
        int w = cairo_image_surface_get_width(frame.pImage);
        int h = cairo_image_surface_get_height(frame.pImage);
        // Eight frames of 230 x 90 start at x 0, 231, 462 and 693; the fifth would end at 924 +
        // 230 = 1154, past 1024, so it opens a new shelf at y 91. The sheet comes out 924 x 181.
        if (nX + w > nWidthLimit)
        {
            nX = 0;
            nY += nShelf + 1;
            nShelf = 0;
        }
        frame.nLeft = nX;
        frame.nTop = nY;
        nX += w + 1;
        nShelf = h > nShelf ? h : nShelf;
        nUsedW = nX > nUsedW ? nX : nUsedW;
    }
    int nSheetW = nUsedW;
    int nSheetH = nY + nShelf;
    if (nSheetH < 1)
        nSheetH = 1;
    m_pSheet = NewCanvas(nSheetW, nSheetH);
    cairo_t* cr = cairo_create(m_pSheet);
    for (SFrame& frame : m_Frames)
    {
        cairo_set_source_surface(cr, frame.pImage, frame.nLeft, frame.nTop);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(m_pSheet);

    // If the picture fails, the sprite text is not written either.
    if (!writer.WriteFile(GetImageName(), EncodeTga(m_pSheet, m_eKey)))
        return 0;

    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole name is kept.
    std::string strBase = m_strName.substr(m_strName.rfind('/') + 1);
    strBase = strBase.substr(0, strBase.size() - 4);
    char szLine[160];
    std::string strText = "sprite " + strBase + " ";
    snprintf(szLine, sizeof(szLine), "%g\n{\n", m_fFps);
    strText += szLine;
    strText += "    surface " + GetImageName() + "\n    {\n";
    for (SFrame& frame : m_Frames)
    {
        snprintf(szLine, sizeof(szLine), "        %d %d %d %d %d %d\n", frame.nLeft, frame.nTop,
                 cairo_image_surface_get_width(frame.pImage),
                 cairo_image_surface_get_height(frame.pImage), frame.nX, frame.nY);
        strText += szLine;
    }
    strText += "    }\n}\n";
    return writer.WriteTextCrLf(m_strName, strText);
}

CSpriteStore& CSpriteStore::StaticGet()
{
    static CSpriteStore store;
    return store;
}

CSpriteStore::~CSpriteStore()
{
    for (auto& image : m_Images)
        cairo_surface_destroy(image.second);
}

// The name is copied before the sheet is moved away. A second sheet of the same name replaces and
// destroys the first, which ends any pointer Find gave out for it.
void CSpriteStore::Add(std::unique_ptr<CSpriteSheet> pSheet)
{
    std::string strName = pSheet->GetName();
    m_Sheets[strName] = std::move(pSheet);
}

const CSpriteSheet* CSpriteStore::Find(const std::string& strName) const
{
    auto it = m_Sheets.find(strName);
    return it == m_Sheets.end() ? nullptr : it->second.get();
}

// Takes ownership of pImage and releases the picture previously held under that name. FindImage
// only lends the surface, so its callers must not destroy it.
void CSpriteStore::AddImage(const std::string& strName, cairo_surface_t* pImage)
{
    auto it = m_Images.find(strName);
    if (it != m_Images.end())
        cairo_surface_destroy(it->second);
    m_Images[strName] = pImage;
}

cairo_surface_t* CSpriteStore::FindImage(const std::string& strName) const
{
    auto it = m_Images.find(strName);
    return it == m_Images.end() ? nullptr : it->second;
}

// The sheet goes into the store even when writing fails; only the return value tells.
int WriteSprite(CWriter& writer, std::unique_ptr<CSpriteSheet> pSheet)
{
    int bOk = pSheet->Write(writer);
    CSpriteStore::StaticGet().Add(std::move(pSheet));
    return bOk;
}

int WriteImage(CWriter& writer, const std::string& strName, int nWidth, int nHeight,
               const FDraw& draw, EKey eKey)
{
    cairo_surface_t* pCanvas = NewCanvas(nWidth, nHeight);
    Paint(pCanvas, draw);
    int bOk = writer.WriteFile(strName, EncodeTga(pCanvas, eKey));
    // The store now owns the canvas, which is why it is not destroyed here.
    CSpriteStore::StaticGet().AddImage(strName, pCanvas);
    return bOk;
}
