#pragma once

// The in-game command console: a text sink that keeps everything written to
// it, and an edit line whose command goes down the command chain on Enter,
// with completion over the whole chain on Tab and scrolling back with the
// page keys. A program hands it the input device every tick (Update) and
// draws it into a rectangle every frame (Draw).
//
// HandleInput and DrawOverlay are the way a program shows it: the toggle key
// (the grave accent key by default) opens and closes it; while it is open it
// takes the tick's input, and DrawOverlay draws it over the top of the frame
// on a filled panel. The text only grows for the life of the console.

#include "engine/Export.h"
#include "engine/core/Rect.h"
#include "engine/core/TextOutDevice.h"

#include <cstddef>
#include <cstdint>

class CCommandExec;
class CFont;
class CInputDevice;
class CRenderDevice;

class ENGINE_API CConsole : public CTextOutDevice
{
public:
    enum
    {
        LINE_SIZE = 1024,
        KEY_PRIOR = 201, // page up: one line further back
        KEY_NEXT = 209,  // page down: one line nearer the newest
        KEY_GRAVE = 41,  // the default toggle key
    };

    explicit CConsole(CCommandExec* pExec);
    ~CConsole() override;
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    // Appends the text whatever its format.
    void Serialize(FORMAT eFormat, const char* pszText) override;
    const char* GetText() const { return m_pszText; }
    const char* GetLine() const { return m_szLine; }
    int GetScroll() const { return m_nScroll; }
    int GetLineCount() const { return m_nLines; }

    // This tick's events: page keys, typed characters, Enter, Tab, backspace.
    void Update(CInputDevice* pInput);
    // The newest lines that fit, the prompt with the edit line on the
    // console's last line, and a cursor blinking every half second.
    void Draw(CRenderDevice* pDevice, CFont* pFont, RECT rect, const int64_t& nTime);

    // Opens or closes on the toggle key; while open, feeds the tick to
    // Update. 1 when the console took the tick (the program should then not
    // run its own key bindings).
    int HandleInput(CInputDevice* pInput);
    // When open, a panel of the colour (ARGB) across the top of the screen,
    // as high as the console's lines, with the console drawn on it.
    void DrawOverlay(CRenderDevice* pDevice, CFont* pFont, const int64_t& nTime,
                     int nScreenWidth = 800);
    int IsOpen() const { return m_bOpen; }
    void SetOpen(int bOpen) { m_bOpen = bOpen; }
    void SetToggleKey(unsigned int nKey) { m_nToggleKey = nKey; }
    void SetPanelColor(unsigned long nARGB) { m_nPanelColor = nARGB; }

private:
    void Append(const char* pszText);
    void Writef(const char* pszFormat, const char* pszText);
    void OnEnter();
    void OnTab();

    char* m_pszText;
    size_t m_nTextLength;
    size_t m_nTextCapacity;
    CCommandExec* m_pExec;
    int m_nLines;
    int m_nScroll;
    char m_szLine[LINE_SIZE];
    int m_bOpen;
    unsigned int m_nToggleKey;
    unsigned long m_nPanelColor;
};
