#pragma once

// The game: one object, made by the program's entry and driven by the
// engine's game frame. It loads the shell's resources in a fixed order while
// a pre-loading screen is shown, and runs the screen state machine: the menu
// screens of the main menu script, a running contest, the results,
// standings and award screens of the results script, and the end screen.
//
// A contest is made by class when its turn begins and deleted when it ends;
// the contest itself asks to leave through SetState, and is gone when that
// call returns. Leaving a contest stores its score as the current player's
// score for its sport; entering the results enters a training score or a
// single-player total into the highscores.
//
// The command chain: the engine's game frame first, then the running
// contest ("+rhythm", "+action"). The game adds no commands of its own.

#include "engine/app/Game.h"
#include "engine/core/Class.h"
#include "engine/core/Rect.h"
#include "engine/sound/SoundDevice.h"
#include "engine/ui/Menu.h"
#include "game/shell/Ceremony.h"
#include "game/shell/MenuScreen.h"
#include "game/shell/Player.h"

#include <cstdint>

class CBotPlayer;
class CContest;
class CEdit;
class CInputDeviceScript;
class CFont;
class CLanguage;
class CSound;
class CSprite;
class CSurface;
class CTextOutDeviceFile;
class HighscoreTable;
struct HighscoreEntry;

class CHogathlon : public CGame
{
    DECLARE_CLASS(CHogathlon)
public:
    enum GAMESTATE
    {
        STATE_MENU,
        STATE_RESULTS,
        STATE_PRELIMINARY,
        STATE_AWARD,
        STATE_ENDSCREEN,
        STATE_CONTEST,
    };
    enum GAMEMODE
    {
        MODE_TRAINING,
        MODE_SINGLEPLAYER,
        MODE_MULTIPLAYER,
        MODE_COUNT,
    };
    static const int PLAYERS_MAX = 8;

    // Kids mode off: the registry's way of making the game.
    CHogathlon();
    explicit CHogathlon(int bKids);
    ~CHogathlon() override;

    int Init() override;
    void Exit() override;
    void OnTick() override;
    void OnDraw(const Frame& frame) override;
    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override;

    // Leaves the current state and enters nState; pContestClass is read only
    // for STATE_CONTEST. A contest that cannot be made or started ends back
    // in STATE_MENU.
    void SetState(int nState, CClass* pContestClass);
    // Reads the player names and starts the first contest of a run; 0 when a
    // multiplayer run has no name at all.
    int StartRun();
    // The next turn after the standings: the next player of the sport, the
    // next sport, or the award after the last.
    void NextTurn();
    // Enters the score of the run that has just ended into the highscores:
    // a practice score or a one-player total, once per run.
    void EnterRunScore();
    // The keyboard focus to the name entry of the mode.
    void FocusNameField();
    // One frame of the pre-loading screen (bContest 0) or of a contest's
    // loading screen with its progress from 0 to 1.
    void DrawLoading(float fProgress, int bContest);
    // The time the loading screens' deliberate pauses took over the game's
    // life, by the clock: a pause lasts longer than asked, and what it
    // overshoots is not loading.
    float GetLoadingPauseSeconds() const { return m_fLoadingPauseSeconds; }

    const char* SportName(int nSport) const;
    const char* ModeName(int nMode) const;
    static int SportIndexOfClass(const CClass* pClass);
    static CClass* ClassOfSportIndex(int nSport);

    // What a contest reads of the game.
    CTextOutDeviceFile* GetLog() const { return m_pLog; }
    CLanguage* GetLanguage() const { return m_pLanguage; }
    CFont* GetFontMsg() const { return m_pFontMsg; }
    CFont* GetFontNorm() const { return m_pFontNorm; }
    CFont* GetFontScore() const { return m_pFontScore; }
    // Every language text the game shows goes through here, so that a test
    // can watch each one's box.
    virtual void DrawTextInBox(CFont* pFont, const char* pszText, RECT rc, unsigned int nFlags);
    int IsKids() const { return m_bKids; }
    // Hundredths of a decibel for a step of the music or effects level,
    // from 0 (off) to OPTION_STEPS (full).
    static int StaticVolumeOfStep(int nStep);
    static const int OPTION_STEPS = 10;
    // Gives the rhythm and action commands their default pad buttons where
    // the settings have none and the button is free, once: settings written
    // before the game knew gamepads have none. Returns how many it bound.
    static int StaticAddPadKeys(CConfig* pConfig);
    // The language code the system's locale asks for, "en" when the game
    // does not have it.
    static const char* StaticLocaleLanguage();
    int GetMode() const { return m_nMode; }
    int GetState() const { return m_nState; }
    const char* GetCurrentPlayerName() const { return m_Players[m_nCurrentPlayer].GetName(); }
    CContest* GetContest() const { return m_pContest; }
    HighscoreTable* GetHighscores() const { return m_pHighscores; }
    const Player& GetPlayer(int i) const { return m_Players[i]; }
    int GetPlayerCount() const { return m_nPlayerCount; }
    int GetCurrentPlayer() const { return m_nCurrentPlayer; }
    int GetLastRank() const { return m_nLastRank; }
    CClass* GetSportClass() const { return m_pSportClass; }
    // Holds a reference to each of the sounds every contest loads, for the
    // game's life, so that the next contest finds them decoded. Each sound is
    // held once and at most KEPT_SOUNDS_MAX in all, which bounds the memory.
    void KeepSounds(CSound* const* apSounds, int nCount);
    static const int KEPT_SOUNDS_MAX = 16;
    int GetSport() const { return m_nSport; }
    // The current sport by index, and its class (null while the program has
    // none for it).
    void SetSport(int nSport);
    CMenu* GetMainMenu() const { return m_pMainMenu; }
    CMenu* GetResultsMenu() const { return m_pResultsMenu; }
    CEdit* GetNameEdit() const { return m_pNameEdit; }
    CEdit* GetPlayerEdit(int i) const { return m_pPlayerEdit[i]; }
    // The ceremony's pictures while a results screen is up, and the seconds
    // since the award screen was entered (which move them).
    const CCeremony& GetCeremony() const { return m_Ceremony; }
    float AwardSeconds() const;
    // The medal a sport's score earns by its rating (2 gold, 1 silver, 0
    // bronze), -1 for no score.
    int MedalOf(int nSport, unsigned int nScore) const;
    // The party's players by total, best first (equal totals in the order of
    // the names), and when anPlaces is given each one's place (equal totals
    // share it); their count.
    int RankPlayers(int* anOrder, int* anPlaces = nullptr) const;
    // Where the contest loading screen's pig jumps, in both of its frames:
    // the part of the picture that takes the player's colours.
    static const RECT& StaticLoadingPig();
    // The score the results screen shows: the practice's, or the run's total.
    unsigned int ResultsScore() const;
    // The language text, in kids mode its "_kids" form where there is one.
    const char* KidsText(const char* pszKey) const;

protected:
    // The menu screens: generic drawing and input over the screen table.
    void DrawMenuScreen(const Frame& frame, CMenu* pMenu);
    void HandleMenuInput(CMenu* pMenu);
    void DrawTicker(const Frame& frame, const char* pszText);
    void DrawItemButtons(const CMenu::Item* pSubMenu);
    int HitItem(const CMenu::Item* pSubMenu, int nItem, POINT pt) const;
    void HoverMenu(CMenu::Item* pSubMenu, const MenuScreen& screen, POINT pt);
    int OnMenuClick(CMenu* pMenu, CMenu::Item* pSubMenu, const MenuScreen& screen, POINT pt);
    void OnMenuPress(CMenu::Item* pSubMenu, const MenuScreen& screen, POINT pt);
    void OnMenuKey(CMenu* pMenu, const MenuScreen& screen, unsigned int nKey);
    // A screen whose arrow keys mean nothing else: they choose its items.
    static int StaticKeysChooseItems(const MenuScreen& screen);
    void ChooseItemByKey(CMenu::Item* pSubMenu, int nDelta);
    void EnterMenuItem(CMenu* pMenu, const MenuScreen& screen, int nSelected);
    const char* MenuTextOf(const MenuText& text);
    void ActOnItem(int nValue);
    static int StaticScreenId(const CMenu* pMenu);
    void ShowMainSubMenu(int nScreen);
    void ShowResultsScreen(int nScreen);
    // The screen table and the item actions (Hogathlon_menutable.cpp).
    static const MenuScreen& StaticScreen(int nId);
    static const MenuItemAction* StaticItemActions(int& nCount);
    // Captions and tickers the game makes.
    const char* CurrentModeName();
    const char* CurrentSportName();
    const char* HighscoreCaption();
    const char* PlayerName();
    const char* ResultsCaption();
    const char* ResultsTicker();
    const char* StandingsTicker();
    // The screens' own texts and fields.
    void DrawHighscores();
    void DrawHelpTexts();
    void DrawNames();
    void DrawSportsText();
    void DrawExitText();
    void DrawMainSubtitle();
    void DrawHelpSports();
    void DrawResults();
    void DrawStandings();
    void DrawTable(const HighscoreEntry* pTable);
    void TickNames();
    // Buttons, keys and items.
    int ChooseMode(int nMode);
    int ChooseSport(int nSport);
    void StepSport(int nDelta, int bSideways);
    void StepMode(int nDelta, int bSideways);
    void StepHighscores(int nDelta, int bSideways);
    void TickHighscores();
    void DrawAward();
    void DrawRanking();
    void DrawResultsMedals(int nTextWidth);
    // A place's name and total on the front of podium step nStep.
    void DrawStepLabel(int nStep, int nRaise, const char* pszName, unsigned int nTotal);
    // The ceremony's pictures for the results screen about to show: the
    // medals on every one, the podium and the fanfare on the award.
    void EnterCeremony(int nState);
    void MoveNameFocus(int nDelta);
    static int StaticInRect(const RECT& rc, POINT pt);
    void EnteredFromModes(int nItem);
    void EnteredFromNames(int nItem);
    void GoToModes();
    void GoToNames();
    void GoToSports();
    void NamesDone();
    void StartFromMenu();
    void EndGame();
    void LeaveAward();
    // The options screen (Hogathlon_options.cpp): the player's settings,
    // kept as persistent variables and bindings of the configuration.
    void LoadOptions();
    void ApplyVolumes();
    int GetOptionStep(const char* pszVariable) const;
    void SetOptionStep(const char* pszVariable, int nStep);
    void DrawOptions();
    void DrawOptionValue(int nRow, int nTop);
    void TickOptions();
    int OptionAt(POINT pt) const;
    void ClickOption(int nRow, POINT pt);
    void ChangeOption(int nRow, int nDelta);
    void ActivateOption(int nRow);
    void TakeOptionKey(unsigned int nKey);
    void OptionsEscape();
    void OptionsReturn();
    void OptionsStep(int nDelta, int bSideways);
    // The keyboard key (bPad 0) or pad button bound to pszCommand (0 none);
    // 1 when the command now has nKey.
    int KeyOfCommand(const char* pszCommand, int bPad) const;
    int BindCommand(const char* pszCommand, unsigned int nKey);
    // 1 when no key of the kind has the command any more.
    int UnbindCommand(const char* pszCommand, int bPad);
    // The keys of a key row as the screen shows them.
    const char* KeysOfRow(int nRow);
    // The languages (Hogathlon_language.cpp): the table to load, and the
    // next or previous one at once.
    const char* LanguageFileName();
    void SwitchLanguage(int nDelta);
    // The attract mode (Hogathlon_demo.cpp): the main screen's wait, the
    // bot's sport with its caption, and its end on any key or click.
    void TickMainScreen();
    float DemoDelay() const;
    void StartDemo();
    // 1 when the demo ended in this tick.
    int TickDemo();
    void EndDemo();
    int IsInputHeld();
    void DrawDemoCaption();
    // The loading and end screens.
    int LoadLoadingScreen();
    void UnloadLoadingScreen();
    int LoadEndScreen();
    void UnloadEndScreen();
    void DrawEndScreen(const Frame& frame);
    void TickEndScreen();
    int GetVisibleEndButtons() const;
    void OpenLink(const char* pszVariable);
    // 1 when the link starts with a URL scheme ("https:", "file:").
    static int StaticHasScheme(const char* pszLink);
    // The absolute path of a document named relative to the game's folders:
    // the player's when it is there, else the data folder's.
    int ResolveDocument(const char* pszName, char* pszDest, unsigned int nSize);

    CSprite* LoadSprite(const char* pszName);
    int CheckMenus();
    CSurface* LoadSurface(const char* pszName);
    CEdit* CreateNameField(int nLeft, int nTop, int nWidth);
    void DrawSpriteFrames(CSprite* pSprite, unsigned int nFlags);
    void DrawText(CFont* pFont, const char* pszText, int nLeft, int nTop, int nRight, int nBottom,
                  unsigned int nFlags);
    void DrawButtons(CSprite* const apTriple[3], int nPressed, int nHovered, unsigned int nFlags);
    static int StaticHitFrame(CSprite* pSprite, unsigned int nFrame, int x, int y);
    static int StaticFirstHit(CSprite* pSprite, int nFrames, int x, int y);

    int m_bKids;
    CTextOutDeviceFile* m_pLog;
    int m_nState;
    int m_nMode;
    int m_nSport;
    CClass* m_pSportClass;
    CContest* m_pContest;
    Player m_Players[PLAYERS_MAX];
    CCeremony m_Ceremony;
    int64_t m_nAwardStart;
    int m_nPlayerCount;
    int m_nCurrentPlayer;
    int m_nLastRank;
    int m_bScoreToEnter; // the run's score has not entered the table yet
    int m_nPressedItem;
    int m_nHoveredButton;
    int m_nPressedButton;
    float m_fTickerX;
    int m_nHighscorePage; // the table the best scores show: a sport, or the whole runs
    int m_bShiftDown;     // a shift key, as the name fields' last events left it
    char m_szTicker[256];

    CLanguage* m_pLanguage;
    CFont* m_pFontMsg;
    CFont* m_pFontNorm;
    CFont* m_pFontScore;
    CFont* m_pFontButton; // the item buttons' labels
    CFont* m_pFontCard;   // the mode cards' names
    CFont* m_pFontTitle;  // the line under the main screen's title
    CFont* m_pFontCry;    // the cries on the help pages
    CFont* m_pFontBanner; // the big words of the loading and end screens
    CMenu* m_pMainMenu;
    CMenu* m_pResultsMenu;
    CSprite* m_apBackground[BACKGROUND_COUNT];
    CSprite* m_pItemButton[3];
    CSprite* m_pModeButton[3];
    CSprite* m_pSportButton[3];
    CSprite* m_pPreLoading;
    CEdit* m_pNameEdit;
    CEdit* m_pPlayerEdit[PLAYERS_MAX];
    CSound* m_pMusic;
    CSoundDevice::Stream* m_pMusicStream;
    HighscoreTable* m_pHighscores;

    int m_nHelpText01;
    int m_nHelpText02;
    RECT m_rcHelpText;

    CSurface* m_pLoadBackground;
    CSprite* m_pLoadingSprite;
    CSprite* m_pBottle;
    CSound* m_pLoadSound;
    int m_nLoadChannel;
    CSound* m_apKeptSounds[KEPT_SOUNDS_MAX];
    int m_nKeptSounds;
    // Alternates the loading animation's two frames over the game's life; the
    // first call shows frame 0.
    int m_nLoadingToggle;
    float m_fLoadingPauseSeconds = 0.0f;
    CSprite* m_pEndBackground;
    CSprite* m_pEndButton[3];
    float m_fEndDelay;

    // Ticks so far, and the last one that ticked the main screen.
    int m_nTicks;
    int m_nMainScreenTick;
    // Seconds on the main screen without input.
    float m_fIdleTime;
    // While a demo runs: its device (in the place of the real one, which it
    // watches) and its player, and the mode and sport to restore after it.
    CInputDeviceScript* m_pDemoDevice;
    CBotPlayer* m_pDemoBot;
    int m_nDemoMode;
    int m_nDemoSport;
    // The demo is to end at the next tick; the key that ended it is still down.
    int m_bDemoOver;
    int m_bDemoRelease;

    // The options screen: the chosen row, the row waiting for a new key (-1
    // none), a note for the player (a language key, or null), the tick it
    // last ran in, 1 when this tick's key went to the waiting row, and the
    // sound that lets the effects level be heard.
    int m_nOptionRow;
    int m_nOptionCapture;
    const char* m_pszOptionNote;
    int m_nOptionsTick;
    int m_bOptionKeyTaken;
    CSound* m_pOptionSound;
    char m_szOptionKeys[96];

    // The item an arrow key (or the pad) chose, in which submenu, and where
    // the mouse was then: it stays chosen until the mouse moves.
    CMenu::Item* m_pKeyItemMenu;
    int m_nKeyItem;
    POINT m_ptKeyItemMouse;
    // The screen whose mode or sport a key chose, and where the mouse was.
    CMenu::Item* m_pKeyButtonMenu;
    POINT m_ptKeyButtonMouse;
};
