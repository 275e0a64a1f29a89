#pragma once

// The base of the seven events: one contest object exists at a time, made by
// the game from the event's class when a turn begins and deleted when the
// turn ends. The game calls Init, then OnTick once per game tick and OnDraw
// once per drawn frame, and offers it every command it does not know itself;
// on leaving it reads m_Score.
//
// The rules of play live in CContestRules; this class adds the game, the
// display's pictures (CContest::OnDraw draws the head-up display over the
// event's scene), the shared sounds, and leaving. An event's Init first calls
// this Init, its OnTick ends with this OnTick and its OnDraw with this
// OnDraw. A contest that asks the game to leave has been deleted when
// SetState returns: nothing of it may be touched afterwards.
//
// Failure policy: a resource that cannot be loaded makes Init return 0 with
// what was loaded so far still held; Exit (called by the game, and at the
// start of every Init) releases whatever is held.

#include "engine/app/Application.h"
#include "engine/core/Class.h"
#include "engine/core/Object.h"
#include "engine/graphics/TextBox.h"
#include "game/contests/ContestRules.h"

#include <cstdint>

class CHogathlon;
class CSound;
class CSprite;
class CSurface;
class CTileMap;

class CContest : public CObject, public CContestRules
{
    DECLARE_CLASS(CContest)
public:
    CContest();
    ~CContest() override;

    // Loads the display and the shared sounds; 0 at the first that fails.
    virtual int Init(CHogathlon* pGame);
    virtual void Exit();
    // One game tick of nDt microseconds: clocks, leaving, the rhythm model.
    virtual void OnTick(int64_t nDt);
    // The head-up display, over whatever the event drew.
    virtual void OnDraw(const CApplication::Frame& frame);
    // What the display shows once the event is over: the event's own result
    // into pszValue, and the language key of its label. By default the race
    // clock to the hundredth.
    virtual const char* FormatResult(char* pszValue, unsigned int nSize);
    // The language key of what to press while the event waits for a key
    // (without the kids' ending), or null while it waits for none: the start,
    // and the way on once the event is over and keys count again.
    virtual const char* GetPromptKey();

    // The rating text of a score, from the language table: a random one of
    // its class.
    const char* GetRatingText(unsigned int nScore);
    // The crowd's answer to m_Score, once.
    void PlayCrowdReaction();

protected:
    // Resources of the game's file system, colour-keyed with pure green and
    // made ready on their device; null when they cannot be loaded.
    CSprite* LoadSprite(const char* pszName);
    CSurface* LoadSurface(const char* pszName);
    CSound* LoadSound(const char* pszName);
    CTileMap* LoadTileMap(const char* pszName);
    // The set of colours the running player's pig wears: the player's own in
    // a party, the first set otherwise.
    int PlayerColourSet() const;
    // Whether a picture shows the pig, so that it takes the player's colours.
    static int WearsPlayerColours(const char* pszName);
    static void StaticRelease(CSprite*& pSprite);
    static void StaticRelease(CSurface*& pSurface);
    static void StaticRelease(CSound*& pSound);
    static void StaticRelease(CTileMap*& pMap);
    // A table of sounds: each of nCount places gets the file of the same
    // index; 0 at the first that fails. The release empties every place.
    int LoadSounds(CSound** const* appSounds, const char* const* apszNames, int nCount);
    static void StaticRelease(CSound** const* appSounds, int nCount);
    // Each sprite's frame count and own frame rate, for the rules, which
    // know their animations by nothing else.
    static void StaticReadFrames(CSprite* const* apSprites, int nCount, int* anFrames,
                                 float* afFps);

    // Once on any free channel; the channel or -1.
    int PlayOnce(CSound* pSound);
    // Looping on any free channel; the channel or -1.
    int PlayLoop(CSound* pSound);
    // The shared sounds that the rules asked for.
    void PlayCues(unsigned int nCues);
    // The bonus jingle or one of its other takes, never the one of the last
    // bonus: in the long events a bonus comes every few seconds.
    CSound* PickBonusTake();
    // Stops the looping sound on m_LoopChannel, if any.
    void StopLoop();
    // Whether this tick's input holds a key press.
    int HasKeyPress() const;
    // Frame nFrame of a sprite at its own position, or moved by (dx, dy).
    void DrawFrame(CSprite* pSprite, unsigned int nFrame, int dx, int dy, unsigned int nFlags);
    // Frame nFrame of a sprite hung from the anchor (x, y) by the frame's
    // own offsets: drawn at x less its x, y less its y.
    void DrawAnchored(CSprite* pSprite, unsigned int nFrame, int x, int y, unsigned int nFlags);
    // The messages' layout: one line, centred across the screen, hanging
    // from its y.
    static constexpr unsigned int MESSAGE_FLAGS = TEXTBOX_ONELINE | TEXTBOX_TOP | TEXTBOX_HCENTER;
    // One line of text in the message font across the screen at y.
    void DrawMessage(const char* pszText, float fY, unsigned int nFlags);
    // The prompt of GetPromptKey, in the kids' words in kids mode, blinking.
    void DrawPrompt(double fSeconds);

    CHogathlon* m_pGame;
    CSprite* m_pDisplay;
    CSprite* m_pPowerBar;
    CSprite* m_pHearts;
    CSprite* m_pKeyHelp;
    CSurface* m_pHead;
    const char* m_pRatingText;
    CSound* m_pAmbN;
    CSound* m_pAmbA;
    CSound* m_pAmbE;
    CSound* m_pAmbS;
    CSound* m_pAmbRN;
    CSound* m_pAmbRG;
    CSound* m_pAmbRB;
    CSound* m_pSndBonus;
    CSound* m_pSndDefaulted;
    CSound* m_pSndBlink;
    // Other takes of the bonus jingle; files that are missing stay null.
    CSound* m_apBonusTakes[3];
    int m_nLastBonusTake;
    int m_LoopChannel;

    // The key help animation's frame, shared by every contest of the run.
    static float ms_fKeyHelpPos;
};
