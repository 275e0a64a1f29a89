// The game's three bitmap fonts, rendered from DejaVu Sans Bold through
// FreeType: each glyph is filled in the font's colours with a bold dark outline
// so that it reads on every background, packed into one picture, and listed
// in the font file with its place and width.
#include "Fonts.h"

#include "Cp1252.h"
#include "Generators.h"
#include "Paint.h"
#include "SpriteSheet.h"
#include "Writer.h"

#include <cairo-ft.h>
#include <cstdio>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <map>
#include <string>
#include <vector>

namespace
{
struct SFontStyle
{
    const char* pszName;
    double fSize;    // pixel size of the letters
    int nHeight;     // line height of the font
    double fOutline; // outline width on each side
    SColor top, bottom, line;
    EKey eKey;
};

const SFontStyle kStyles[] = {
    // Big friendly messages: warm yellow to orange, for every background.
    {"IngMsg", 30, 40, 3.2, Rgb(0xFFF6B0), Rgb(0xFFB52E), Rgb(0x3A1A22), EKey::Green},
    // Tables, names and help pages: white with a dark edge.
    {"IngNorm", 17, 24, 2.2, Rgb(0xFFFFFF), Rgb(0xFFE9D6), Rgb(0x3A1A22), EKey::Green},
    // The display's digits, keyed with black: no pure black in the letters.
    {"IngScore", 22, 28, 2.4, Rgb(0xFFF27A), Rgb(0xFF9A1F), Rgb(0x5A1E0A), EKey::Black},
    // The labels on the yellow item buttons, drawn over them by the game in
    // the player's language: dark letters with a light edge.
    {"IngButton", 20, 26, 1.2, Rgb(0x3A1A22), Rgb(0x3A1A22), Rgb(0xFFF4D6), EKey::Green},
    // The names on the mode cards: white with a bold dark edge.
    {"IngCard", 24, 32, 3, Rgb(0xFFFFFF), Rgb(0xFFFFFF), Rgb(0x3A1A22), EKey::Green},
    // The cries on the help pages: pink with a dark edge.
    {"IngCry", 28, 36, 2, Rgb(0xFF5FA0), Rgb(0xFF5FA0), Rgb(0x3A1A22), EKey::Green},
    // The line under the title on the main screen, in the same style.
    {"IngTitle", 30.7, 40, 3, Rgb(0xFFFFFF), Rgb(0xFFFFFF), Rgb(0x3A1A22), EKey::Green},
    // The big gold words of the loading and end screens.
    {"IngBanner", 40, 52, 3.5, Rgb(0xFFD23F), Rgb(0xFFD23F), Rgb(0x3A1A22), EKey::Green},
};

// A glyph's cell in the atlas: its top left corner and its width. The height is the font's line
// height for every glyph.
struct SGlyph
{
    int x, y, w;
};

struct SFontPicture
{
    int nHeight;
    std::map<unsigned, SGlyph> glyphs;
    cairo_surface_t* pAtlas = nullptr;
};

// The atlases live until the preview has drawn with them, that is to the end.
struct SFontPictures : std::map<std::string, SFontPicture>
{
    // The map owns the atlases. WriteFont only stores them, and they are released here when the
    // program exits.
    ~SFontPictures()
    {
        for (auto& font : *this)
            cairo_surface_destroy(font.second.pAtlas);
    }
};

// Filled by WriteFont and read by DrawFontText, with the font's name, such as IngMsg, as the key.
std::map<std::string, SFontPicture>& Fonts()
{
    static SFontPictures fonts;
    return fonts;
}

// Every printable character of Windows-1252, so that any text the language
// tables can hold has its glyph in every font.
std::vector<unsigned> Codes()
{
    std::vector<unsigned> codes;
    for (unsigned c = 0x20; c <= 0xFF; ++c)
    {
        if (c != 0x7F && c != 0xAD && Cp1252ToUnicode(c) != 0)
            codes.push_back(c);
    }
    return codes;
}

int WriteFont(CWriter& writer, FT_Face face, const SFontStyle& style)
{
    cairo_font_face_t* pFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_font_options_t* pOptions = cairo_font_options_create();
    cairo_font_options_set_antialias(pOptions, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(pOptions, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(pOptions, CAIRO_HINT_METRICS_OFF);

    // Measure: each glyph's cell is its advance plus the outline.
    cairo_surface_t* pProbe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(pProbe);
    cairo_set_font_face(cr, pFace);
    cairo_set_font_size(cr, style.fSize);
    cairo_set_font_options(cr, pOptions);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    std::vector<unsigned> codes = Codes();
    std::vector<int> widths;
    std::vector<unsigned long> indexes;
    for (unsigned c : codes)
    {
        unsigned long nIndex = FT_Get_Char_Index(face, Cp1252ToUnicode(c));
        cairo_glyph_t g{nIndex, 0, 0};
        cairo_text_extents_t te;
        cairo_glyph_extents(cr, &g, 1, &te);
        int w = (int)(te.x_advance + style.fOutline * 0.4 + 0.5);
        widths.push_back(w);
        indexes.push_back(nIndex);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(pProbe);

    const int nAtlasW = 512;
    int x = 0, y = 0;
    std::vector<SGlyph> places;
    for (int w : widths)
    {
        if (x + w > nAtlasW)
        {
            x = 0;
            y += style.nHeight + 1;
        }
        places.push_back(SGlyph{x, y, w});
        x += w + 1;
    }
    int nAtlasH = y + style.nHeight;
    cairo_surface_t* pAtlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, nAtlasW, nAtlasH);
    cr = cairo_create(pAtlas);
    cairo_set_font_face(cr, pFace);
    cairo_set_font_size(cr, style.fSize);
    cairo_set_font_options(cr, pOptions);
    double fBaseline = (style.nHeight - (fe.ascent + fe.descent)) / 2 + fe.ascent;
    for (size_t i = 0; i < codes.size(); ++i)
    {
        const SGlyph& p = places[i];
        cairo_save(cr);
        cairo_rectangle(cr, p.x, p.y, p.w, style.nHeight);
        cairo_clip(cr);
        cairo_glyph_t g{indexes[i], p.x + style.fOutline * 0.3, p.y + fBaseline};
        cairo_new_path(cr);
        cairo_glyph_path(cr, &g, 1);
        SetColor(cr, style.line);
        cairo_set_line_width(cr, style.fOutline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* pGrad =
            cairo_pattern_create_linear(0, p.y + fBaseline - fe.ascent * 0.8, 0, p.y + fBaseline);
        cairo_pattern_add_color_stop_rgb(pGrad, 0, style.top.r, style.top.g, style.top.b);
        cairo_pattern_add_color_stop_rgb(pGrad, 1, style.bottom.r, style.bottom.g, style.bottom.b);
        cairo_set_source(cr, pGrad);
        cairo_fill(cr);
        cairo_pattern_destroy(pGrad);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(pAtlas);
    cairo_font_options_destroy(pOptions);
    cairo_font_face_destroy(pFace);

    std::string strImage = std::string("Data/Fonts/") + style.pszName + ".tga";
    int bOk = writer.WriteFile(strImage, EncodeTga(pAtlas, style.eKey));
    std::string strText = std::string("font ") + style.pszName + " " +
                          std::to_string(style.nHeight) + "\n{\n    surface " + strImage +
                          "\n    {\n";
    SFontPicture& pic = Fonts()[style.pszName];
    pic.nHeight = style.nHeight;
    pic.pAtlas = pAtlas;
    for (size_t i = 0; i < codes.size(); ++i)
    {
        char szLine[80];
        snprintf(szLine, sizeof(szLine), "        %02X %d %d %d\n", codes[i], places[i].x,
                 places[i].y, places[i].w);
        strText += szLine;
        pic.glyphs[codes[i]] = places[i];
    }
    strText += "    }\n}\n";
    bOk &= writer.WriteTextCrLf(std::string("Data/Fonts/") + style.pszName + ".fnt", strText);
    return bOk;
}
} // namespace

namespace
{
std::string TypefaceFile()
{
    return std::string(TROTTERS_FONT_DIR) + "/DejaVuSans-Bold.ttf";
}
} // namespace

// Opens the typeface on the first call and returns the same pointer afterwards, so callers must
// not destroy it. It returns null on failure and tries again at the next call, keeping a library
// that did start.
cairo_font_face_t* GameTypeface()
{
    static FT_Library s_library = nullptr;
    static FT_Face s_face = nullptr;
    static cairo_font_face_t* s_pFace = nullptr;
    if (s_pFace)
        return s_pFace;
    if (!s_library && FT_Init_FreeType(&s_library))
        return nullptr;
    if (FT_New_Face(s_library, TypefaceFile().c_str(), 0, &s_face))
        return nullptr;
    // Kept for the whole run: the pictures are drawn until the program ends.
    s_pFace = cairo_ft_font_face_create_for_ft_face(s_face, 0);
    return s_pFace;
}

// Has to run before DrawFontText, which draws nothing until a font is registered. A font that
// fails to write does not stop the others.
int GenerateFonts(CWriter& writer)
{
    FT_Library library;
    if (FT_Init_FreeType(&library))
    {
        fprintf(stderr, "assets: FreeType does not start\n");
        return 0;
    }
    std::string strFile = TypefaceFile();
    FT_Face face;
    if (FT_New_Face(library, strFile.c_str(), 0, &face))
    {
        fprintf(stderr, "assets: cannot open the font %s\n", strFile.c_str());
        FT_Done_FreeType(library);
        return 0;
    }
    int bOk = 1;
    for (const SFontStyle& style : kStyles)
        bOk &= WriteFont(writer, face, style);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return bOk;
}

// The flags, as used below: 0x40 keeps the text on one line, 4 aligns right, 2 centres across and
// 0x10 centres the block of lines in height. Without them text starts at the top left.
void DrawFontText(cairo_t* cr, const char* pszFont, const char* pszText, int nLeft, int nTop,
                  int nRight, int nBottom, int nFlags)
{
    auto it = Fonts().find(pszFont);
    if (it == Fonts().end() || !pszText)
        return;
    const SFontPicture& pic = it->second;
    std::vector<std::string> lines;
    std::string strText = pszText;
    if (nFlags & 0x40)
        lines.push_back(strText);
    else
    {
        size_t nStart = 0;
        for (;;)
        {
            size_t n = strText.find('\n', nStart);
            // A line break at the very end adds an empty last line, which counts when the block is
            // centred in height.
            lines.push_back(strText.substr(nStart, n == std::string::npos ? n : n - nStart));
            if (n == std::string::npos)
                break;
            nStart = n + 1;
        }
    }
    cairo_save(cr);
    cairo_rectangle(cr, nLeft, nTop, nRight - nLeft, nBottom - nTop);
    cairo_clip(cr);
    for (size_t nLine = 0; nLine < lines.size(); ++nLine)
    {
        const std::string& s = lines[nLine];
        int nWidth = 0;
        // The byte is read as unsigned, so that accented letters match the codes from C0 up
        // instead of turning negative.
        for (unsigned char c : s)
        {
            auto g = pic.glyphs.find(c);
            // A character without a glyph takes no width here and is skipped when drawing, so both
            // loops agree on the line's length.
            if (g != pic.glyphs.end())
                nWidth += g->second.w;
        }
        int x = nLeft;
        // Right alignment wins if both flags are set.
        if (nFlags & 4)
            x = nRight - nWidth;
        else if (nFlags & 2)
            x = nLeft + (nRight - nLeft) / 2 - nWidth / 2;
        int y = nTop + (int)nLine * pic.nHeight;
        // Half of the whole block goes above the middle: two lines of 24 in a box from 0 to 100
        // start at 26 and 50.
        if (nFlags & 0x10)
            y = nTop + (nBottom - nTop) / 2 - pic.nHeight * (int)lines.size() / 2 +
                (int)nLine * pic.nHeight;
        for (unsigned char c : s)
        {
            auto g = pic.glyphs.find(c);
            if (g == pic.glyphs.end())
                continue;
            cairo_save(cr);
            cairo_rectangle(cr, x, y, g->second.w, pic.nHeight);
            cairo_clip(cr);
            // Shifts the whole atlas so that the glyph's cell lands on (x, y): a cell at 100 drawn
            // at 30 puts the atlas at -70. The clip hides all other glyphs.
            cairo_set_source_surface(cr, pic.pAtlas, x - g->second.x, y - g->second.y);
            cairo_paint(cr);
            cairo_restore(cr);
            x += g->second.w;
        }
    }
    cairo_restore(cr);
}
