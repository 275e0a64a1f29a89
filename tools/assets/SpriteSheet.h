#pragma once

#include "Tga.h"

#include <cairo.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CWriter;

// A drawing callback: paints one frame on a cleared, transparent canvas.
using FDraw = std::function<void(cairo_t*)>;

// One finished frame: its cropped picture and the position the sprite file
// carries with it (a hotspot or a screen position, as the user of the sprite
// reads it).
struct SFrame
{
    cairo_surface_t* pImage;
    int nX, nY;
    int nLeft, nTop; // place in the packed sheet, set by Write
    bool bHotspot;
};

// Builds one sprite: frames are drawn one by one, cropped to what they cover,
// packed into one picture of the same name (".tga" for ".spr") and described
// in the sprite file.
class CSpriteSheet
{
public:
    CSpriteSheet(const std::string& strName, double fFps, EKey eKey = EKey::Green);
    ~CSpriteSheet();

    // A figure frame: the canvas is nWidth x nHeight, and (fHotX, fHotY) on it
    // is the anchor point that the game subtracts the frame's position from.
    void AddHotspot(int nWidth, int nHeight, double fHotX, double fHotY, const FDraw& draw);
    // A frame at its own screen position: the canvas covers the screen
    // rectangle starting at (nScreenX, nScreenY); the frame is cropped and its
    // position is where the crop lies on the screen.
    void AddScreen(int nScreenX, int nScreenY, int nWidth, int nHeight, const FDraw& draw);
    // A frame kept whole (no crop), at the given position.
    void AddWhole(int nX, int nY, int nWidth, int nHeight, const FDraw& draw);

    // Packs, encodes and writes the picture and the sprite file; 1 on success.
    int Write(CWriter& writer);

    const std::string& GetName() const { return m_strName; }
    std::string GetImageName() const;
    const std::vector<SFrame>& GetFrames() const { return m_Frames; }
    double GetFps() const { return m_fFps; }
    cairo_surface_t* GetSheet() const { return m_pSheet; }

private:
    void AddCropped(cairo_surface_t* pCanvas, int nOffX, int nOffY, bool bHotspot, double fHotX,
                    double fHotY);

    std::string m_strName;
    double m_fFps;
    EKey m_eKey;
    std::vector<SFrame> m_Frames;
    cairo_surface_t* m_pSheet;
};

// Every sprite written in this run, by data name, for the preview.
class CSpriteStore
{
public:
    static CSpriteStore& StaticGet();
    ~CSpriteStore();
    void Add(std::unique_ptr<CSpriteSheet> pSheet);
    const CSpriteSheet* Find(const std::string& strName) const;
    const std::map<std::string, std::unique_ptr<CSpriteSheet>>& GetAll() const { return m_Sheets; }

    // Plain pictures (".tga" without a sprite), kept for the screen mock-ups.
    void AddImage(const std::string& strName, cairo_surface_t* pImage);
    cairo_surface_t* FindImage(const std::string& strName) const;

private:
    std::map<std::string, std::unique_ptr<CSpriteSheet>> m_Sheets;
    std::map<std::string, cairo_surface_t*> m_Images;
};

// Writes the sheet and hands it to the store; 1 on success.
int WriteSprite(CWriter& writer, std::unique_ptr<CSpriteSheet> pSheet);

// Writes a plain picture as TGA and keeps it in the store; 1 on success.
int WriteImage(CWriter& writer, const std::string& strName, int nWidth, int nHeight,
               const FDraw& draw, EKey eKey);
