// The screens that are no menu scripts: the pre-loading screen while the
// shell loads, the loading screen while a contest loads (the contest reports
// its progress), and the end screen with its two links and its close button.

#include "engine/app/Desktop.h"
#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Folders.h"
#include "engine/files/Resource.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"
#include "engine/input/InputDevice.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDevice.h"
#include "engine/ui/Language.h"
#include "game/contests/PlayerColours.h"
#include "game/shell/Hogathlon.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
// Takes the pointer by reference so that the caller's own member ends up null. The unload methods
// can therefore run after a load that stopped halfway, or run twice, without releasing anything a
// second time.
template <class T> void ReleaseResource(T*& pResource)
{
    if (pResource)
        pResource->Release();
    pResource = nullptr;
}
} // namespace

// Draws and presents one whole picture per call, so a loader can call it between its steps without
// a running frame loop. With bContest 0 it shows the pre-loading picture and returns early:
// fProgress, the sound and the pause belong to the contest's screen alone.
void CHogathlon::DrawLoading(float fProgress, int bContest)
{
    CRenderDevice* pDevice = m_pRenderDevice;
    if (!bContest)
    {
        pDevice->Clear(0, pDevice->ColorToBBColor(COLOR_SCREEN), 0.0f, 0);
        pDevice->BeginScene();
        DrawSpriteFrames(m_pPreLoading, 1);
        // The language may not be loaded yet while the shell starts, so the pointer is tested
        // before a text is looked up.
        DrawText(m_pFontMsg, m_pLanguage ? m_pLanguage->FindTextA("loading") : nullptr,
                 static_cast<int>(m_pConfig->GetVarFloat("g_PreLoadingTextRectLeft")),
                 static_cast<int>(m_pConfig->GetVarFloat("g_PreLoadingTextRectTop")),
                 static_cast<int>(m_pConfig->GetVarFloat("g_PreLoadingTextRectRight")),
                 static_cast<int>(m_pConfig->GetVarFloat("g_PreLoadingTextRectBottom")),
                 TEXT_MIDDLE);
        pDevice->EndScene();
        pDevice->Present();
        return;
    }

    pDevice->Clear(0, pDevice->ColorToBBColor(COLOR_LOADING), 0.0f, 0);
    pDevice->BeginScene();
    pDevice->DrawRect(0, 65, 800, 412, pDevice->ColorToBBColor(COLOR_LOADING_PANEL));
    if (m_pLoadBackground)
        pDevice->DrawSurface(0, 477, m_pLoadBackground, 0, nullptr);
    // Flips between 0 and 1 on each contest draw. The value picks one of two frames, which
    // animates the picture, and further down it lets the sound start on every second draw only.
    m_nLoadingToggle = 1 - m_nLoadingToggle;
    CSprite::Frame* pFrame =
        m_pLoadingSprite ? m_pLoadingSprite->GetFrame(static_cast<unsigned int>(m_nLoadingToggle))
                         : nullptr;
    if (pFrame && m_pLoadingSprite->GetSurface(pFrame->nSurface))
        pDevice->DrawSurface(pFrame->x, pFrame->y, m_pLoadingSprite->GetSurface(pFrame->nSurface),
                             1, &pFrame->rcSource);
    if (m_pLanguage)
    {
        DrawText(m_pFontBanner, m_pLanguage->FindTextA("loading_warm_up"), 0, 4, 800, 64,
                 TEXT_MIDDLE);
        DrawText(m_pFontBanner, m_pLanguage->FindTextA("loading_get_ready"), 0, 512, 800, 596,
                 TEXT_MIDDLE);
        // The cheer on the poster on the wall, one word to a line.
        DrawText(m_pFontCry, m_pLanguage->FindTextA("loading_poster"), 54, 140, 166, 270,
                 TEXTBOX_HCENTER | TEXTBOX_VCENTER);
    }
    if (m_pBottle && m_pBottle->GetFrameCount() > 0)
    {
        // Progress picks the frame, rounded down: with 11 frames, 0 gives frame 0, 0.55 gives 5
        // and 1 gives 10, the last. The test above keeps the unsigned count from wrapping below
        // zero; fProgress itself is not clamped here and has to lie between 0 and 1.
        unsigned int nFrame = static_cast<unsigned int>(
            static_cast<float>(m_pBottle->GetFrameCount() - 1) * fProgress);
        pFrame = m_pBottle->GetFrame(nFrame);
        if (pFrame && m_pBottle->GetSurface(pFrame->nSurface))
            pDevice->DrawSurface(pFrame->x, pFrame->y, m_pBottle->GetSurface(pFrame->nSurface), 1,
                                 &pFrame->rcSource);
    }
    pDevice->EndScene();
    pDevice->Present();
    // Without the loop setting the sound is started afresh each time the toggle comes back to 0.
    // With it, LoadLoadingScreen has already started the sound once and nothing is played here.
    if (m_pConfig->GetVarFloat("g_LoadingSoundLoop") == 0.0f && m_nLoadingToggle == 0 &&
        m_pLoadSound)
        m_pSoundDevice->PlaySoundA(CSoundDevice::CHANNEL_ANY, m_pLoadSound, 0);
    // Each picture stays up for at least a tenth of a second, and the calling thread waits that
    // long. A sleep may overrun, so the time really spent is measured and added to the sum instead
    // of a flat 0.1.
    auto pauseStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::chrono::duration<float> paused = std::chrono::steady_clock::now() - pauseStart;
    m_fLoadingPauseSeconds += paused.count();
}

// The part of the loading sprite that is recoloured, as left, top, right and bottom: 190 wide and
// 337 high. The rectangle is static, so the reference stays valid after the call.
const RECT& CHogathlon::StaticLoadingPig()
{
    static const RECT s_rc = {150, 140, 340, 477};
    return s_rc;
}

// Returns 0 at the first resource that fails and leaves those already loaded in their members for
// UnloadLoadingScreen to release. The members are overwritten without a release, so a second load
// needs an unload before it.
int CHogathlon::LoadLoadingScreen()
{
    if ((m_pLoadBackground = LoadSurface("Data/Surfaces/Loading/LOAD_Backgrd.tga")) == nullptr)
        return 0;
    if ((m_pLoadingSprite = LoadSprite("Data/Surfaces/Loading/Loading.spr")) == nullptr)
        return 0;
    // In a party the warming-up pig wears the colours of the player whose
    // turn is coming; only the pig, since the bunting shares the shorts'
    // yellow.
    if (m_nMode == MODE_MULTIPLAYER)
        CPlayerColours::StaticRecolour(m_pLoadingSprite, m_nCurrentPlayer, StaticLoadingPig());
    if ((m_pBottle = LoadSprite("Data/Surfaces/Loading/Bottle.spr")) == nullptr)
        return 0;
    m_pLoadSound = static_cast<CSound*>(CResource::StaticConstructResource(
        CSound::StaticGetClass(), m_pFileSys, "Data/Sounds/UI/UI_Load.ogg", nullptr));
    if (m_pLoadSound == nullptr)
        return 0;
    // The channel is kept because a looping sound does not end by itself: UnloadLoadingScreen
    // needs it to stop the loop.
    if (m_pConfig->GetVarFloat("g_LoadingSoundLoop") != 0.0f)
        m_nLoadChannel = m_pSoundDevice->PlaySoundA(CSoundDevice::CHANNEL_ANY, m_pLoadSound,
                                                    CSoundDevice::PLAY_LOOPING);
    return 1;
}

void CHogathlon::UnloadLoadingScreen()
{
    // The loop is stopped before its sound is released below. The setting is read again here, so
    // it must not change between load and unload, or the loop would play on.
    if (m_pConfig && m_pConfig->GetVarFloat("g_LoadingSoundLoop") != 0.0f && m_nLoadChannel >= 0 &&
        m_pSoundDevice)
        m_pSoundDevice->StopSound(m_nLoadChannel, 0);
    m_nLoadChannel = -1;
    ReleaseResource(m_pLoadSound);
    ReleaseResource(m_pBottle);
    ReleaseResource(m_pLoadingSprite);
    ReleaseResource(m_pLoadBackground);
}

int CHogathlon::LoadEndScreen()
{
    if ((m_pEndBackground = LoadSprite("Data/Surfaces/Versions/Kip/END_Bgrnd.spr")) == nullptr)
        return 0;
    // The order matters to DrawEndScreen: 0 is the normal look, 1 the hovered and 2 the pressed
    // one.
    const char* const apszButtons[3] = {
        "Data/Surfaces/Versions/Kip/END_Btn_NM.spr",
        "Data/Surfaces/Versions/Kip/END_Btn_MO.spr",
        "Data/Surfaces/Versions/Kip/END_Btn_PR.spr",
    };
    for (int i = 0; i < 3; ++i)
    {
        if ((m_pEndButton[i] = LoadSprite(apszButtons[i])) == nullptr)
            return 0;
    }
    // -1 stands for no button, since 0 is the first link.
    m_nHoveredButton = -1;
    m_nPressedButton = -1;
    m_fEndDelay = m_pConfig->GetVarFloat("g_EndScreenExitDelay");
    return 1;
}

void CHogathlon::UnloadEndScreen()
{
    ReleaseResource(m_pEndButton[2]);
    ReleaseResource(m_pEndButton[1]);
    ReleaseResource(m_pEndButton[0]);
    ReleaseResource(m_pEndBackground);
}

// One frame of the normal sprite is one button. With three frames this gives 2 while the delay
// runs and 3 afterwards; as only the last is held back, the other buttons keep their numbers.
int CHogathlon::GetVisibleEndButtons() const
{
    if (m_pEndButton[0] == nullptr)
        return 0;
    int n = static_cast<int>(m_pEndButton[0]->GetFrameCount());
    // The close button, the last frame, waits for the delay.
    if (m_fEndDelay > 0.0f && n > 0)
        --n;
    return n;
}

void CHogathlon::DrawEndScreen(const Frame&)
{
    if (m_pEndBackground == nullptr)
        return;
    m_pRenderDevice->Clear(0, m_pRenderDevice->ColorToBBColor(COLOR_SCREEN), 0.0f, 0);
    m_pRenderDevice->DrawRect(0, 0, 800, 133, m_pRenderDevice->ColorToBBColor(COLOR_BAND));
    m_pRenderDevice->DrawRect(0, 461, 800, 139, m_pRenderDevice->ColorToBBColor(COLOR_BAND));
    DrawSpriteFrames(m_pEndBackground, 1);
    DrawText(m_pFontBanner, m_pLanguage->FindTextA("end_title"), 0, 30, 800, 120, TEXT_MIDDLE);
    int n = GetVisibleEndButtons();
    for (int k = 0; k < n; ++k)
    {
        // Pressed wins over hovered, as a button held down is usually under the mouse as well. The
        // same frame number is used in all three sprites, so their frames must come in the same
        // order.
        CSprite* pSprite = k == m_nPressedButton   ? m_pEndButton[2]
                           : k == m_nHoveredButton ? m_pEndButton[1]
                                                   : m_pEndButton[0];
        CSprite::Frame* pFrame = pSprite->GetFrame(static_cast<unsigned int>(k));
        CSurface* pSurface = pFrame ? pSprite->GetSurface(pFrame->nSurface) : nullptr;
        if (pSurface == nullptr)
            continue;
        m_pRenderDevice->DrawSurface(pFrame->x, pFrame->y, pSurface, 1, &pFrame->rcSource);
        // The label on the card's face, which goes down when pressed.
        char szKey[32];
        snprintf(szKey, sizeof(szKey), "end_button_%d", k);
        int nDown = k == m_nPressedButton ? 4 : 0;
        // The source rectangle's width gives the label its box, 4 pixels in from either side: a
        // frame at x 100 that is 200 wide gets a label from 104 to 296.
        DrawText(m_pFontButton, m_pLanguage->FindTextA(szKey), pFrame->x + 4,
                 pFrame->y + 14 + nDown,
                 pFrame->x + pFrame->rcSource.right - pFrame->rcSource.left - 4,
                 pFrame->y + 44 + nDown, TEXT_CENTRED);
    }
}

void CHogathlon::OpenLink(const char* pszVariable)
{
    // An unset variable gives null, which StaticHasScheme could not read a first character from.
    const char* pszLink = m_pConfig->GetVarString(pszVariable);
    if (pszLink == nullptr)
        pszLink = "";
    // A document named without a scheme is a file of the player's folder or,
    // as shipped, of the data folder; the opener gets its absolute path, which
    // it can never take for one of its options.
    char szPath[4096];
    if (!StaticHasScheme(pszLink) && ResolveDocument(pszLink, szPath, sizeof(szPath)))
        pszLink = szPath;
    // The desktop's opener gets the link as its one argument; no shell ever
    // reads it.
    if (!CDesktop::StaticOpenLink(pszLink) && m_pLog)
        m_pLog->Logf(CTextOutDevice::FORMAT_WARNING,
                     "Could not start \"xdg-open\" for the link \"%s\".\n", pszLink);
}

// "mailto:x" has a scheme. "docs/a.html" has none, because the scan stops at the slash, and
// neither has "readme.txt", where it stops at the end of the text. The casts are needed because
// the character tests are undefined for negative values.
int CHogathlon::StaticHasScheme(const char* pszLink)
{
    // RFC 3986: a letter, then letters, digits, "+", "-" or ".", then ":".
    if (!isalpha(static_cast<unsigned char>(pszLink[0])))
        return 0;
    const char* p = pszLink + 1;
    while (isalnum(static_cast<unsigned char>(*p)) || *p == '+' || *p == '-' || *p == '.')
        ++p;
    return *p == ':';
}

// Builds the path in pszDest and returns 1 if it is to be used. A name that is empty or starts
// with a slash, a path too long for the buffer, or having neither folder gives 0, and the caller
// then keeps the link as it was.
int CHogathlon::ResolveDocument(const char* pszName, char* pszDest, unsigned int nSize)
{
    if (pszName[0] == '/' || pszName[0] == 0)
        return 0;
    char aszDirs[2][4096];
    int bBase = m_pFileSys->GetBaseDir(aszDirs[0], sizeof(aszDirs[0])) &&
                CFolders::StaticGetFullPath(aszDirs[0], aszDirs[0], sizeof(aszDirs[0]));
    int bData = m_pFileSys->GetArchiveDir(aszDirs[1], sizeof(aszDirs[1]));
    int nLast = -1;
    // Entry 0 is the base folder and entry 1 the data folder; the bounds skip whichever could not
    // be had. With only the data folder i runs over 1 alone, and with neither the loop has no
    // pass. The base folder comes first, so a file there hides one of the same name in the data
    // folder.
    for (int i = bBase ? 0 : 1; i < (bData ? 2 : 1); ++i)
    {
        // snprintf returns the length the whole path needs, so a value of nSize or more means it
        // was cut short.
        if (snprintf(pszDest, nSize, "%s/%s", aszDirs[i], pszName) >= static_cast<int>(nSize))
            return 0;
        if (CFolders::StaticFileExists(pszDest))
            return 1;
        // pszDest still holds this path after the loop, so the last folder tried is the one handed
        // back when no file exists.
        nLast = i;
    }
    // Nowhere to be found: the opener says so about the shipped place.
    return nLast >= 0;
}

void CHogathlon::TickEndScreen()
{
    if (m_pEndBackground == nullptr)
        return;
    m_fEndDelay -= m_fTickDuration;
    int n = GetVisibleEndButtons();
    POINT pt = m_pInputDevice->GetMousePosition();
    // The hover test takes in the close button even while it waits. That does not show it early:
    // drawing and clicks go only as far as the n visible buttons.
    m_nHoveredButton = StaticFirstHit(
        m_pEndButton[0], static_cast<int>(m_pEndButton[0]->GetFrameCount()), pt.x, pt.y);
    CDesktop::StaticSetHandCursor(m_nHoveredButton == 0 || m_nHoveredButton == 1);

    int bLeave = 0;
    for (CTList<CInputDevice::Event>::Iterator it = m_pInputDevice->BeginEvents(); !it.IsEnd();
         ++it)
    {
        const CInputDevice::Event& event = *it;
        if (event.nType == CInputDevice::EVENT_KEYUP)
        {
            // A key released during the delay does not leave the screen, so one still held from
            // play cannot close it unseen.
            if (m_fEndDelay > 0.0f)
                break;
            bLeave = 1;
            break;
        }
        if (event.nType == CInputDevice::EVENT_MOUSEUP)
        {
            int k = StaticFirstHit(m_pEndButton[0], n, pt.x, pt.y);
            if (k == 0)
                OpenLink("g_Link01");
            else if (k == 1)
                OpenLink("g_Link02");
            m_nPressedButton = -1;
            if (k >= 0)
            {
                bLeave = 1;
                break;
            }
        }
        else if (event.nType == CInputDevice::EVENT_MOUSEDOWN && event.nCode == 0)
        {
            int k = StaticFirstHit(m_pEndButton[0], n, pt.x, pt.y);
            if (k >= 0)
                m_nPressedButton = k;
        }
    }
    // Leaving waits until the loop is done, because unloading releases the sprite that the loop
    // tests clicks against. The hand cursor is put back here since later ticks return at once,
    // with the background gone, and would never reset it.
    if (bLeave)
    {
        CDesktop::StaticSetHandCursor(0);
        UnloadEndScreen();
        m_bQuit = 1;
    }
}
