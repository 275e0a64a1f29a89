/*
 * Builds the shell's object, brings it up and takes it down again. The constructor puts every
 * resource pointer in a null state and opens the log; Init then loads pictures, fonts, menus, name
 * fields, music and highscores one after another, redrawing the pre-loading screen between groups.
 * Exit gives all of that back and saves the highscores, while the log lives until the destructor.
 * The loading helpers near the end return null on failure, which Init turns into a return of 0.
 * Later steps of Init rely on earlier ones: the name fields take the normal font and the language
 * table, and the menu check reads the item button picture.
 */
#include "game/shell/Hogathlon.h"

#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "engine/core/Timer.h"
#include "engine/files/Resource.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"
#include "engine/sound/Sound.h"
#include "engine/ui/Edit.h"
#include "engine/ui/Language.h"
#include "game/contests/Contest.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/MenuCheck.h"
#include "game/shell/SportTable.h"

#include <cstring>

IMPLEMENT_CLASS(CHogathlon, CGame);

namespace
{
// Takes the pointer by reference so that the member itself becomes null. A second release of the
// same member then does nothing, which lets Exit run over resources that were never loaded or are
// already gone.
template <class T> void ReleaseResource(T*& pResource)
{
    if (pResource)
        pResource->Release();
    pResource = nullptr;
}

// The menu backgrounds by MENU_BACKGROUND, normal and in kids mode.
const char* const kBackgrounds[BACKGROUND_COUNT][2] = {
    {"Data/Surfaces/UI/MAIN_Bgrnd.spr", "Data/Surfaces/UI/MAIN_Bgrnd-K.spr"},
    {"Data/Surfaces/UI/HIGH_Bgrnd.spr", "Data/Surfaces/UI/HIGH_Bgrnd.spr"},
    {"Data/Surfaces/UI/HELP_Bgrnd_P1.spr", "Data/Surfaces/UI/HELP_Bgrnd_P1.spr"},
    {"Data/Surfaces/UI/HELP_Bgrnd_P2.spr", "Data/Surfaces/UI/HELP_Bgrnd_P2.spr"},
    {"Data/Surfaces/UI/HELP_Bgrnd_P3.spr", "Data/Surfaces/UI/HELP_Bgrnd_P3.spr"},
    {"Data/Surfaces/UI/SPORTS_Bgrnd.spr", "Data/Surfaces/UI/SPORTS_Bgrnd.spr"},
    {"Data/Surfaces/UI/EXIT_Bgrnd.spr", "Data/Surfaces/UI/EXIT_Bgrnd-K.spr"},
};
// The rows are the item, mode and sport buttons, in the same order as appTriples in Init.
// Reordering one without the other would load pictures into the wrong members.
const char* const kButtonFiles[3][3] = {
    {"Data/Surfaces/UI/ALL_Btn_NM.spr", "Data/Surfaces/UI/ALL_Btn_MO.spr",
     "Data/Surfaces/UI/ALL_Btn_PR.spr"},
    {"Data/Surfaces/UI/GAME_Btn_NM.spr", "Data/Surfaces/UI/GAME_Btn_MO.spr",
     "Data/Surfaces/UI/GAME_Btn_PR.spr"},
    {"Data/Surfaces/UI/SPORTS_Btn_NM.spr", "Data/Surfaces/UI/SPORTS_Btn_MO.spr",
     "Data/Surfaces/UI/SPORTS_Btn_PR.spr"},
};
} // namespace

CHogathlon::CHogathlon() : CHogathlon(0) {}

// The null pointers matter: Exit tests them to tell what was loaded, so a new resource member has
// to start null here as well.
CHogathlon::CHogathlon(int bKids)
    : m_bKids(bKids), m_pLog(nullptr), m_nState(STATE_MENU), m_nMode(MODE_TRAINING), m_nSport(0),
      m_pSportClass(nullptr), m_pContest(nullptr), m_nPlayerCount(0), m_nCurrentPlayer(0),
      m_nLastRank(-1), m_bScoreToEnter(0), m_nPressedItem(-1), m_nHoveredButton(-1),
      m_nPressedButton(-1), m_fTickerX(400.0f), m_nHighscorePage(0), m_bShiftDown(0),
      m_pLanguage(nullptr), m_pFontMsg(nullptr), m_pFontNorm(nullptr), m_pFontScore(nullptr),
      m_pFontButton(nullptr), m_pFontCard(nullptr), m_pFontTitle(nullptr), m_pFontCry(nullptr),
      m_pFontBanner(nullptr), m_pMainMenu(nullptr), m_pResultsMenu(nullptr), m_pPreLoading(nullptr),
      m_pNameEdit(nullptr), m_pMusic(nullptr), m_pMusicStream(nullptr), m_pHighscores(nullptr),
      m_nHelpText01(0), m_nHelpText02(0), m_rcHelpText{0, 0, 0, 0}, m_pLoadBackground(nullptr),
      m_pLoadingSprite(nullptr), m_pBottle(nullptr), m_pLoadSound(nullptr), m_nLoadChannel(-1),
      m_apKeptSounds(), m_nKeptSounds(0), m_nLoadingToggle(1), m_pEndBackground(nullptr),
      m_fEndDelay(0.0f), m_nTicks(0), m_nMainScreenTick(-2), m_fIdleTime(0.0f),
      m_pDemoDevice(nullptr), m_pDemoBot(nullptr), m_nDemoMode(MODE_TRAINING), m_nDemoSport(0),
      m_bDemoOver(0), m_bDemoRelease(0), m_nOptionRow(0), m_nOptionCapture(-1),
      m_pszOptionNote(nullptr), m_nOptionsTick(-2), m_bOptionKeyTaken(0), m_pOptionSound(nullptr),
      m_pKeyItemMenu(nullptr), m_nKeyItem(-1), m_ptKeyItemMouse{0, 0},
      m_pKeyButtonMenu(nullptr), m_ptKeyButtonMouse{0, 0}
{
    // The first sport of the table is current until the sports screen picks one.
    SetSport(0);
    m_nAwardStart = 0;
    m_szTicker[0] = '\0';
    for (CSprite*& pBackground : m_apBackground)
        pBackground = nullptr;
    // The initialiser list leaves these arrays out, so they are cleared here before anything can
    // test or release them.
    for (int i = 0; i < 3; ++i)
    {
        m_pItemButton[i] = nullptr;
        m_pModeButton[i] = nullptr;
        m_pSportButton[i] = nullptr;
        m_pEndButton[i] = nullptr;
    }
    for (CEdit*& pEdit : m_pPlayerEdit)
        pEdit = nullptr;
    // Opened here and not in Init, so that lines can be logged before Init runs and after Exit has
    // finished.
    m_pLog = new CTextOutDeviceFile("Trotters.log");
}

CHogathlon::~CHogathlon()
{
    // The log outlives Exit, so that the end line of the run still reaches it.
    delete m_pLog;
}

// A missing resource that the game cannot do without ends the start with 0 at once. Nothing is
// undone here: what was loaded so far stays in the members, where Exit finds it.
int CHogathlon::Init()
{
    if (!CGame::Init())
        return 0;
    // Kids mode chosen on the options screen holds from the start after.
    if (m_pConfig->GetVarFloat("g_KidsMode") != 0.0f)
        m_bKids = 1;
    // The kids flag is settled by now, and must be: it picks the second customize file, the
    // backgrounds, the default names and the highscore file below. A g_KidsMode set in the
    // customize files would come too late to switch the mode on.
    ApplyVolumes();

    m_pConfig->Import(m_pFileSys, "data/customize.cfg", m_pLog);
    // Kids mode reads its own file in addition to the common one, not in its place.
    if (m_bKids)
        m_pConfig->Import(m_pFileSys, "data/customize-K.cfg", m_pLog);
    // The variables are floats; the casts drop any fraction, so 12.9 becomes 12.
    m_nHelpText01 = static_cast<int>(m_pConfig->GetVarFloat("g_HelpScreenText01"));
    m_nHelpText02 = static_cast<int>(m_pConfig->GetVarFloat("g_HelpScreenText02"));
    m_rcHelpText.left = static_cast<int>(m_pConfig->GetVarFloat("g_HelpScreenTextRectLeft"));
    m_rcHelpText.top = static_cast<int>(m_pConfig->GetVarFloat("g_HelpScreenTextRectTop"));
    m_rcHelpText.right = static_cast<int>(m_pConfig->GetVarFloat("g_HelpScreenTextRectRight"));
    m_rcHelpText.bottom = static_cast<int>(m_pConfig->GetVarFloat("g_HelpScreenTextRectBottom"));

    m_pRenderDevice->Clear(0, m_pRenderDevice->ColorToBBColor(COLOR_SCREEN), 0.0f, 0);
    m_pRenderDevice->Present();

    // This picture, the language table and the message font are loaded ahead of the first
    // DrawLoading; all other resources wait until the screen is up.
    if ((m_pPreLoading = LoadSprite("Data/Surfaces/Loading/PreLoading.spr")) == nullptr)
        return 0;
    m_pLanguage = static_cast<CLanguage*>(CResource::StaticConstructResource(
        CLanguage::StaticGetClass(), m_pFileSys, LanguageFileName(), nullptr));
    if (m_pLanguage == nullptr)
        return 0;
    // A language table without a title gives an empty window title instead of stopping the start.
    const char* pszTitle = m_pLanguage->FindTextA("title");
    SetTitle(pszTitle ? pszTitle : "");
    m_pFontMsg = static_cast<CFont*>(CResource::StaticConstructResource(
        CFont::StaticGetClass(), m_pFileSys, "Data/Fonts/IngMsg.fnt", nullptr));
    if (m_pFontMsg == nullptr)
        return 0;
    m_pFontMsg->SetColorKey(m_pRenderDevice->ColorToBBColor(COLOR_KEY));

    // The minimum display time counts from here, so loading time is part of it. The timer value is
    // compared with the setting times 1000000: with g_PreLoadingMinTime at 2, the loop at the end
    // of Init runs until the difference reaches 2000000, and not at all if loading took longer.
    int64_t nStart = m_pTimer->GetTime();
    DrawLoading(0.0f, 0);
    // NOTE: the engine's game frame gives the window its icon when it makes it.

    m_pFontNorm = static_cast<CFont*>(CResource::StaticConstructResource(
        CFont::StaticGetClass(), m_pFileSys, "Data/Fonts/IngNorm.fnt", nullptr));
    if (m_pFontNorm == nullptr)
        return 0;
    m_pFontNorm->SetColorKey(m_pRenderDevice->ColorToBBColor(COLOR_KEY));
    m_pFontScore = static_cast<CFont*>(CResource::StaticConstructResource(
        CFont::StaticGetClass(), m_pFileSys, "Data/Fonts/IngScore.fnt", nullptr));
    if (m_pFontScore == nullptr)
        return 0;
    // The labels of the buttons, which the pictures leave to each language.
    CFont** const appLabelFonts[] = {&m_pFontButton, &m_pFontCard, &m_pFontTitle, &m_pFontCry,
                                     &m_pFontBanner};
    // Entry i is loaded into the member that appLabelFonts[i] points to, so both lists need the
    // same order and length, and the loop below their count.
    const char* const apszLabelFonts[] = {"Data/Fonts/IngButton.fnt", "Data/Fonts/IngCard.fnt",
                                          "Data/Fonts/IngTitle.fnt", "Data/Fonts/IngCry.fnt",
                                          "Data/Fonts/IngBanner.fnt"};
    for (int i = 0; i < 5; ++i)
    {
        *appLabelFonts[i] = static_cast<CFont*>(CResource::StaticConstructResource(
            CFont::StaticGetClass(), m_pFileSys, apszLabelFonts[i], nullptr));
        if (*appLabelFonts[i] == nullptr)
            return 0;
        (*appLabelFonts[i])->SetColorKey(m_pRenderDevice->ColorToBBColor(COLOR_KEY));
    }
    DrawLoading(0.0f, 0);

    m_pMainMenu = static_cast<CMenu*>(CResource::StaticConstructResource(
        CMenu::StaticGetClass(), m_pFileSys, "Data/Scripts/main.mnu", nullptr));
    if (m_pMainMenu == nullptr)
        return 0;
    ShowMainSubMenu(SCREEN_MAIN);
    // Starts the main screen with no item selected. CheckMenus has not run yet, so the submenu may
    // still be missing here.
    if (m_pMainMenu->GetCurrentSubMenu())
        m_pMainMenu->GetCurrentSubMenu()->m_nSelected = -1;

    // Column 1 holds the kids pictures; a row that names the same file twice looks alike in both
    // modes.
    for (int i = 0; i < BACKGROUND_COUNT; ++i)
    {
        if ((m_apBackground[i] = LoadSprite(kBackgrounds[i][m_bKids ? 1 : 0])) == nullptr)
            return 0;
    }
    DrawLoading(0.0f, 0);

    CSprite** const appTriples[3] = {m_pItemButton, m_pModeButton, m_pSportButton};
    for (int t = 0; t < 3; ++t)
    {
        for (int i = 0; i < 3; ++i)
        {
            if ((appTriples[t][i] = LoadSprite(kButtonFiles[t][i])) == nullptr)
                return 0;
        }
    }
    DrawLoading(0.0f, 0);

    if ((m_pNameEdit = CreateNameField(250, 170, 300)) == nullptr)
        return 0;
    CWnd::SetFocus(m_pNameEdit);
    // The quotient k / 4 picks the column and the remainder k % 4 the row. For k = 5 both are 1,
    // so the field starts at x = 100 + 320 = 420 and y = 160 + 40 = 200, and ends at x = 700.
    for (int k = 0; k < PLAYERS_MAX; ++k)
    {
        // Two columns of four inside the names panel, above the ticker.
        if ((m_pPlayerEdit[k] = CreateNameField(100 + 320 * (k / 4), 160 + 40 * (k % 4), 280)) ==
            nullptr)
            return 0;
    }

    m_pResultsMenu = static_cast<CMenu*>(CResource::StaticConstructResource(
        CMenu::StaticGetClass(), m_pFileSys, "Data/Scripts/results.mnu", nullptr));
    // The check has to wait until both menus and the item buttons are loaded, since it reads all
    // three.
    if (m_pResultsMenu == nullptr || !CheckMenus())
        return 0;

    m_pMusic = static_cast<CSound*>(CResource::StaticConstructResource(
        CSound::StaticGetClass(), m_pFileSys, "Data/Sounds/UI/UI_Music.ogg", nullptr));
    if (m_pMusic == nullptr)
        return 0;
    // A missing music file ends the start, but a stream that cannot be opened only leaves the game
    // without music.
    m_pMusicStream = m_pSoundDevice->OpenStream(m_pMusic, CSoundDevice::PLAY_LOOPING);
    if (m_pMusicStream)
        m_pSoundDevice->PlayStream(CSoundDevice::CHANNEL_ANY, m_pMusicStream,
                                   CSoundDevice::PLAY_LOOPING);

    LoadOptions();

    m_pHighscores = new HighscoreTable;
    const char* apszNames[HIGHSCORE_RANKS];
    // Array index k counts from 0 while the language keys count ranks from 1, hence k + 1. A key
    // without a text gives null, which SetDefaults stores as an empty name.
    for (int k = 0; k < HIGHSCORE_RANKS; ++k)
    {
        char szKey[64];
        HighscoreTable::StaticDefaultNameKey(m_bKids, k + 1, szKey, sizeof(szKey));
        apszNames[k] = m_pLanguage->FindTextA(szKey);
    }
    unsigned int anScores[HIGHSCORE_RANKS];
    HighscoreTable::StaticDefaultScores(m_pConfig, anScores);
    m_pHighscores->SetDefaults(apszNames, anScores);
    // SetDefaults has just given every table the shared scores; this replaces them in the sport
    // tables only, so the overall table keeps the shared row.
    for (int nSport = 0; nSport < SPORT_COUNT; ++nSport)
    {
        unsigned int anSport[HIGHSCORE_RANKS];
        HighscoreTable::StaticDefaultSportScores(m_pConfig, nSport, anScores, anSport);
        m_pHighscores->SetSportScores(nSport, anSport);
    }
    // The saved file comes last because it is read over the defaults. Any default set after this
    // line would wipe out the player's scores.
    m_pHighscores->Load(m_pFileSys, HighscoreTable::StaticFileName(m_bKids));

    // The pre-loading screen stays up at least the configured time, read anew
    // on every pass.
    while (static_cast<double>(m_pTimer->GetTime() - nStart) <
           static_cast<double>(m_pConfig->GetVarFloat("g_PreLoadingMinTime")) * 1000000.0)
        DrawLoading(0.0f, 0);

    // The picture is needed only during the start. Exit releases it too, for a start that failed
    // before reaching this line.
    ReleaseResource(m_pPreLoading);
    return 1;
}

// Also copes with a start that stopped halfway, since each release tests its pointer or count
// first. The base class goes last because the steps before it still use its sound device and file
// system.
void CHogathlon::Exit()
{
    EndDemo();
    // The contest is removed directly and not through SetState, so no score is stored for it and
    // no other state is entered.
    if (m_pContest)
    {
        m_pContest->Exit();
        delete m_pContest;
        m_pContest = nullptr;
    }
    UnloadLoadingScreen();
    UnloadEndScreen();
    if (m_pMusicStream && m_pSoundDevice)
    {
        // The stream plays from m_pMusic, so it is stopped and closed before that sound is
        // released.
        m_pSoundDevice->StopStream(m_pMusicStream, 0);
        m_pSoundDevice->CloseStream(m_pMusicStream);
    }
    m_pMusicStream = nullptr;
    ReleaseResource(m_pMusic);
    ReleaseResource(m_pOptionSound);
    // Only the first m_nKeptSounds slots are in use, each with one reference held by the game.
    for (int i = 0; i < m_nKeptSounds; ++i)
        ReleaseResource(m_apKeptSounds[i]);
    m_nKeptSounds = 0;
    ReleaseResource(m_pResultsMenu);
    for (CEdit*& pEdit : m_pPlayerEdit)
    {
        if (pEdit)
        {
            // The window is destroyed before its object is deleted; the fields are plain objects
            // owned by the game, not counted resources.
            pEdit->DestroyWindow();
            delete pEdit;
            pEdit = nullptr;
        }
    }
    if (m_pNameEdit)
    {
        m_pNameEdit->DestroyWindow();
        delete m_pNameEdit;
        m_pNameEdit = nullptr;
    }
    for (int i = 0; i < 3; ++i)
    {
        ReleaseResource(m_pItemButton[i]);
        ReleaseResource(m_pModeButton[i]);
        ReleaseResource(m_pSportButton[i]);
    }
    for (CSprite*& pBackground : m_apBackground)
        ReleaseResource(pBackground);
    ReleaseResource(m_pPreLoading);
    ReleaseResource(m_pMainMenu);
    ReleaseResource(m_pFontMsg);
    ReleaseResource(m_pFontNorm);
    ReleaseResource(m_pFontScore);
    ReleaseResource(m_pFontButton);
    ReleaseResource(m_pFontCard);
    ReleaseResource(m_pFontTitle);
    ReleaseResource(m_pFontCry);
    ReleaseResource(m_pFontBanner);
    // The table exists only if Init got as far as making it, so a start that failed earlier leaves
    // the saved file untouched. Saving needs the file system and therefore comes before
    // CGame::Exit.
    if (m_pHighscores)
    {
        m_pHighscores->Save(m_pFileSys, HighscoreTable::StaticFileName(m_bKids));
        delete m_pHighscores;
        m_pHighscores = nullptr;
    }
    ReleaseResource(m_pLanguage);
    CGame::Exit();
}

// A line the engine has handled is not offered to the contest. The result is 0 when neither took
// it or when no contest is running.
int CHogathlon::Execute(const char* pszLine, CTextOutDevice* pOut,
                        CTList<const char*>* plCompletion)
{
    int bHandled = CGame::Execute(pszLine, pOut, plCompletion);
    if (!bHandled && m_pContest)
        bHandled = m_pContest->Execute(pszLine, pOut, plCompletion);
    return bHandled;
}

// Null when the sport has no name key, the language is not loaded or the table lacks the text, so
// callers must be ready for null.
const char* CHogathlon::SportName(int nSport) const
{
    const char* pszKey = SportNameKey(nSport);
    return pszKey && m_pLanguage ? m_pLanguage->FindTextA(pszKey) : nullptr;
}

// Returns null under the same conditions as SportName.
const char* CHogathlon::ModeName(int nMode) const
{
    const char* pszKey = ModeNameKey(nMode);
    return pszKey && m_pLanguage ? m_pLanguage->FindTextA(pszKey) : nullptr;
}

int CHogathlon::SportIndexOfClass(const CClass* pClass)
{
    // The leading :: is needed: without it the name would resolve to this method, which would call
    // itself without end.
    return ::SportIndexOfClass(pClass);
}

CClass* CHogathlon::ClassOfSportIndex(int nSport)
{
    // Here too the :: reaches the free function and not this method.
    return ::ClassOfSportIndex(nSport);
}

// The screens that the game opens by name, and the buttons every item
// needs, must be in the scripts before any screen is shown.
int CHogathlon::CheckMenus()
{
    // Screens are looked up by these names as text. A screen the code newly opens by name belongs
    // in its list, and the count in aMenus has to grow with it.
    static const char* const s_apszMain[] = {"21", "0", "4", "6"};
    static const char* const s_apszResults[] = {"200", "300", "400"};
    const struct
    {
        CMenu* pMenu;
        const char* pszFile;
        const char* const* apszScreens;
        int nScreens;
    } aMenus[] = {
        {m_pMainMenu, "Data/Scripts/main.mnu", s_apszMain, 4},
        {m_pResultsMenu, "Data/Scripts/results.mnu", s_apszResults, 3},
    };
    // Stops at the first script that fails and logs its file name with the reason, so a fault in
    // the second script shows only once the first one passes.
    for (const auto& menu : aMenus)
    {
        char szWhy[256];
        if (!CheckMenuScript(menu.pMenu, menu.apszScreens, menu.nScreens,
                             m_pItemButton[0]->GetFrameCount(), szWhy, sizeof(szWhy)))
        {
            GetTextOut()->Logf(CTextOutDevice::FORMAT_ERROR, "Could not use menu \"%s\": %s.\n",
                               menu.pszFile, szWhy);
            return 0;
        }
    }
    return 1;
}

// Null when the file cannot be loaded. The caller holds the reference and gives it back with
// ReleaseResource. The key colour is converted to the back buffer's format, so the render device
// must exist.
CSprite* CHogathlon::LoadSprite(const char* pszName)
{
    CSprite* pSprite = static_cast<CSprite*>(CResource::StaticConstructResource(
        CSprite::StaticGetClass(), m_pFileSys, pszName, nullptr));
    if (pSprite)
        pSprite->SetColorKey(m_pRenderDevice->ColorToBBColor(COLOR_KEY));
    return pSprite;
}

// Unlike LoadSprite, sets no colour key.
CSurface* CHogathlon::LoadSurface(const char* pszName)
{
    return static_cast<CSurface*>(CResource::StaticConstructResource(CSurface::StaticGetClass(),
                                                                     m_pFileSys, pszName, nullptr));
}

// Needs m_pFontNorm and m_pLanguage, so Init calls it after loading both. The caller owns the
// field and must destroy its window before deleting it, as Exit does.
CEdit* CHogathlon::CreateNameField(int nLeft, int nTop, int nWidth)
{
    CEdit* pEdit = static_cast<CEdit*>(CObject::StaticConstructObject(CEdit::StaticGetClass()));
    if (pEdit == nullptr)
        return nullptr;
    // The right edge is computed from the width and the height is fixed at 30: the call with 250,
    // 170, 300 gives a box from (250, 170) to (550, 200).
    RECT rc = {nLeft, nTop, nLeft + nWidth, nTop + 30};
    pEdit->CreateWnd(nullptr, "", rc, 0);
    pEdit->SetFont(m_pFontNorm);
    pEdit->SetBKColor(m_pRenderDevice->ColorToBBColor(COLOR_NAME_FIELD));
    pEdit->SetBorderWidth(2);
    pEdit->SetMaxLength(15);
    // The permitted characters come from the language table, so each translation can allow its own
    // letters in names.
    pEdit->SetCharSet(m_pLanguage->FindTextA("name_chars"));
    return pEdit;
}
