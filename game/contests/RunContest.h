#pragma once

// The contest side of the four events with a run-up (sprint, hurdles, long
// jump, javelin): what they load, play and draw alike. Each event is a
// CRunContest and its own rules (CRunRules or a class made from it), and
// names its scene in a table of file names and places; the event adds only
// what is its own (the hurdles, the javelin in flight, the action key) and
// chooses how its scene is put together from the drawing steps below.
//
// The base knows the rules through GetRunRules, which each event answers
// with itself: its rules are a base class of its own, built after this one,
// so a reference kept from the constructor would point at rules not yet made.
//
// An event's Init calls CContest::Init, reads its tuning, then LoadRunUp,
// loads its own pictures, and ends with StartRunUp. Its Exit releases its own
// and ends with CRunContest::Exit.

#include "game/contests/Contest.h"
#include "game/contests/RunRules.h"

class CRunContest : public CContest
{
    DECLARE_CLASS(CRunContest)
public:
    // Room for the event's own animations after the run's.
    static const int ANIM_MAX = RUN_ANIM_COUNT + 4;

    // An animation of the event's own, numbered after the run's: its slot,
    // its name after the scene's pig prefix, and its shadow's (null: none).
    struct OwnAnim
    {
        int nSlot;
        const char* pszName;
        const char* pszShadow;
    };
    // Where the pig's shadow lies: nowhere, under the grass, or on the grass
    // under the track's tile map.
    enum SHADOW
    {
        SHADOW_NONE,
        SHADOW_UNDER_GRASS,
        SHADOW_UNDER_MAP,
    };
    // A strip of grass, four pictures long, and where it stands at the
    // start: it moves two units right and one up per unit run, and starts
    // over every 145 units.
    struct Strip
    {
        const char* pszName;
        int nLeft;
        int nTop;
    };
    // What an event's scene is made of; a null name is a part it lacks.
    struct Scene
    {
        const char* pszTrack;
        Strip aGrass[2];
        // The sand pit at the take-off or throw line.
        const char* pszPit;
        // The track's tiles, drawn toward the finish line.
        const char* pszTrackTiles;
        const char* pszTrackMap;
        // The pig's files are this prefix, the animation's name and ".spr":
        // "Run_Start_S" ... "End_Unhappy_Blink", shadows with "_Shad".
        const char* pszPig;
        const OwnAnim* pOwnAnims;
        int nOwnAnims;
        // Where the pig hangs standing still; it stands two units further
        // left and one lower for each unit of the camera's lead.
        int nAnchorX;
        int nAnchorY;
        int nShadow;
    };

    explicit CRunContest(const Scene& scene);
    ~CRunContest() override;

    void Exit() override;
    // The event's rules step, their cues, then the contest's tick.
    void OnTick(int64_t nDt) override;
    // The sprint's scene: the ground toward the finish, the pig, its end
    // animation and the start's texts.
    void OnDraw(const CApplication::Frame& frame) override;

    // The shadow drawn under the pig's current animation; null when the
    // animation has none or the scene draws no shadows.
    CSprite* GetShadow();

protected:
    virtual CRunRules& GetRunRules() = 0;

    // The scene's pictures in its table's order, the pig's run animations,
    // its own ones, the shadows, the idles and the ends, and the starter's
    // and footstep sounds; their frame counts and rates go to the rules.
    // 0 at the first that fails.
    int LoadRunUp();
    // The pig at the start line, the crowd's ambience looping. Returns 1.
    int StartRunUp();

    // The camera's lead: the speed times ten, in track units.
    int GetLead();
    void GetAnchor(int nLead, int& x, int& y) const;
    // The track picture, the shadow where the scene has it, the grass, the
    // pit once fLine is less than 400 units ahead, and the tile map that
    // ends at fLine.
    void DrawGround(float fLine);
    // The pig's current animation, and its end animation, hung from the
    // anchor of the lead.
    void DrawPig(int nLead);
    void DrawEndAnim(int nLead);
    // "game_ready", "game_set" during the countdown, "game_go" in the
    // race's first second.
    void DrawStartMessage();
    // The try's number while it waits, the width or distance once over.
    void DrawTryMessage(int nTriesDone, int bTryOver, float fMetres);

    const Scene& m_Scene;
    // By animation slot; the shadows in the same places (the idles and the
    // ends have none).
    CSprite* m_apAnims[ANIM_MAX];
    CSprite* m_apShadows[ANIM_MAX];
    CSurface* m_pTrack;
    CSurface* m_apGrass[2];
    CSurface* m_pPit;
    CSprite* m_pTrackTiles;
    CTileMap* m_pTrackMap;
    CSound* m_pSndStarter;
    CSound* m_pSndStep;
};
