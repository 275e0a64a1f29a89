#pragma once

// Fakes for the widget and console tests: an input device whose tick events
// a test scripts, a render device that records what it is asked to draw, and
// a font whose glyph for code c lies at x = 8 c on its surface, so that every
// recorded glyph tells which character it was.

#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Surface.h"
#include "engine/input/InputDevice.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace uitest
{
class CScriptedInput : public CInputDevice
{
public:
    // Replaces the tick's events, as the device's Update would.
    void SetEvents(std::initializer_list<Event> events)
    {
        m_Events.RemoveAll();
        for (const Event& e : events)
            m_Events.AddTail(e);
    }
    void Clear() { m_Events.RemoveAll(); }
    void SetMouse(int x, int y) { m_Mouse = POINT{x, y}; }

    int Init(void*) override { return 1; }
    void Exit() override {}
    void Update(const int64_t&) override {}
    int IsKeyboardPresent() override { return 1; }
    int IsKeyPressed(unsigned int) override { return 0; }
    int IsMousePresent() override { return 1; }
    int IsMouseButtonPressed(unsigned int) override { return 0; }
    POINT GetMousePosition() override { return m_Mouse; }
    unsigned int GetMouseButtonCount() override { return 3; }

private:
    POINT m_Mouse = {0, 0};
};

inline CInputDevice::Event Char(int c)
{
    return CInputDevice::Event{CInputDevice::EVENT_CHAR, c, 0};
}
inline CInputDevice::Event KeyDown(int nKey, int nRepeat = 0)
{
    return CInputDevice::Event{CInputDevice::EVENT_KEYDOWN, nKey, nRepeat};
}
inline CInputDevice::Event MouseDown(int nButton)
{
    return CInputDevice::Event{CInputDevice::EVENT_MOUSEDOWN, nButton, 0};
}

class CRecordingDevice : public CRenderDevice
{
public:
    struct GLYPH
    {
        char c;
        int x;
        int y;
    };
    struct FILL
    {
        int x, y;
        unsigned int w, h;
        unsigned long nColor;
    };

    void Reset()
    {
        m_aGlyphs.clear();
        m_aFills.clear();
        m_aStretched.clear();
    }
    // The recorded characters in drawing order.
    std::string Text() const
    {
        std::string s;
        for (const GLYPH& g : m_aGlyphs)
            s += g.c;
        return s;
    }

    int Init(PLAT_WINDOW*, unsigned int, unsigned int, unsigned int, int, int,
             CTextOutDevice*) override
    {
        return 1;
    }
    void Exit() override {}
    int SetResolution(unsigned int, unsigned int, unsigned int, int) override { return 1; }
    int GetResolution(unsigned int& w, unsigned int& h, unsigned int& d, int& f) override
    {
        w = 800;
        h = 600;
        d = 32;
        f = 0;
        return 1;
    }
    void Present() override {}
    void BeginScene() override {}
    void EndScene() override {}
    void Clear(unsigned long, unsigned long, float, unsigned long) override {}
    void GetCaps(DEVICE_CAPS*) override {}
    void DrawRect(int x, int y, unsigned int w, unsigned int h, unsigned long nColor) override
    {
        m_aFills.push_back(FILL{x, y, w, h, nColor});
    }
    void DrawSurface(const RECT* pDest, CSurface*, unsigned int, const RECT*) override
    {
        m_aStretched.push_back(*pDest);
    }
    void DrawSurface(int x, int y, CSurface*, unsigned int, const RECT* pSource) override
    {
        m_aGlyphs.push_back(GLYPH{static_cast<char>(pSource->left / 8), x, y});
    }
    unsigned long ColorToBBColor(unsigned long n) override { return n; }
    int AddLight(LIGHT*, int) override { return -1; }
    void RemoveLight(int) override {}
    int GetLight(int, LIGHT*) override { return 0; }
    int SetLight(int, LIGHT*) override { return 0; }
    int LightEnable(int, int) override { return 0; }
    int GetLightEnable(int) override { return 0; }
    int IsLightUsed(int) override { return 0; }
    int GetLightCount() override { return 0; }

    std::vector<GLYPH> m_aGlyphs;
    std::vector<FILL> m_aFills;
    std::vector<RECT> m_aStretched;
};

// Every code from 32 to 255, nWidth pixels wide and nHeight high.
class CFixedFont : public CFont
{
public:
    void Build(unsigned int nWidth, unsigned int nHeight)
    {
        m_nHeight = nHeight;
        m_Surfaces.Add(new CSurface);
        for (unsigned int c = 32; c < 256; ++c)
        {
            Glyph* pGlyph = new Glyph;
            pGlyph->nCode = c;
            pGlyph->nSurface = 0;
            pGlyph->x = static_cast<uint16_t>(c * 8);
            pGlyph->y = 0;
            pGlyph->nWidth = static_cast<uint16_t>(nWidth);
            pGlyph->pNext = m_apGlyphs[c & (GLYPH_BUCKETS - 1)];
            m_apGlyphs[c & (GLYPH_BUCKETS - 1)] = pGlyph;
        }
    }
};

// A font built in a test and freed with it.
struct TestFont
{
    TestFont(unsigned int nWidth = 7, unsigned int nHeight = 10) : m_pFont(new CFixedFont)
    {
        m_pFont->Build(nWidth, nHeight);
    }
    ~TestFont() { m_pFont->Release(); }
    CFixedFont* m_pFont;
};
} // namespace uitest
