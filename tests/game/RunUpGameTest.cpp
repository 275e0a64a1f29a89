/*
 * Plays run-up contests from the sport choice to the results screen and checks how they end, what
 * score they give and whether that score is stored. The fixture's Play builds a CRunUpGame, runs
 * it to its end and copies its record out before deleting it. Within the game, a player function
 * looks at the contest before each tick and answers with key flags, which are queued ahead of the
 * base class's frame. Once the contest is over the player function is no longer asked, and the
 * game itself presses the key that leaves it.
 */
#include "engine/files/FileSystem.h"
#include "engine/platform/InputDevices.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/Time.h"
#include "engine/ui/Edit.h"
#include "game/contests/HurdleRace.h"
#include "game/contests/Javelin.h"
#include "game/contests/LongJump.h"
#include "game/contests/RunContest.h"
#include "game/shell/Entry.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

// The three events with a run-up in the whole game: the real devices on
// SDL's dummy drivers, the game's own data and tuning, and keys pushed the
// way the message pump pushes them, one 20 ms frame (one tick) at a time on
// the fake clock. The space bar is bound to the rhythm key and return to the
// action key.
namespace
{

const int kKeyReturn = 28;
const int kKeySpace = 57;

// Queues the press before the release, so a tap is complete within one frame and no later frame
// has to let the key go.
void Press(int nKey)
{
    PLAT_INPUTEVENT down = {PLAT_INPUTEVENT::KEY_DOWN, nKey, 0, 0, 0, 0, 0};
    PLAT_INPUTEVENT up = {PLAT_INPUTEVENT::KEY_UP, nKey, 0, 0, 0, 0, 0};
    Plat_PushInputEvent(down);
    Plat_PushInputEvent(up);
}

// What a player does in a frame: nothing, a tap, the action key, or both.
const int PLAY_NONE = 0;
// These are bit flags: a tap together with the action key is 1 | 2 = 3, and Play tests each bit by
// itself.
const int PLAY_TAP = 1;
const int PLAY_ACTION = 2;
typedef std::function<int(CContest*, int nFrame)> PLAYER;

// Starts one contest and feeds it from m_fnPlayer, which must be set before the game runs, as
// calling an empty std::function throws. What the run showed stays in the members until the object
// is deleted.
class CRunUpGame : public CHogathlon
{
    DECLARE_CLASS(CRunUpGame)
public:
    CRunUpGame() : CHogathlon(0) {}
    explicit CRunUpGame(int bKids) : CHogathlon(bKids) {}

    void FrameFunc(const Frame& frame) override
    {
        // Frames count from 1. Focus is given in the first, the run starts in the fourth and the
        // player is asked from the fifth on, so 5 is the lowest nFrame a player function can see.
        ++m_nFrames;
        if (m_nFrames == 1)
        {
            PLAT_INPUTEVENT focus = {PLAT_INPUTEVENT::FOCUS_GAINED, 0, 0, 0, 0, 0, 0};
            Plat_PushInputEvent(focus);
        }
        else if (m_nFrames == 4)
        {
            SetSport(m_nSport);
            StartRun();
            // The state is read straight after StartRun, so the contest has to be entered within
            // that call to count as started. The class name is fetched only then, because it goes
            // through the contest pointer.
            m_bStarted = GetState() == STATE_CONTEST;
            if (m_bStarted)
                m_sClass = GetContest()->GetClass()->GetName();
        }
        else if (m_nFrames > 4)
        {
            Play();
        }
        // The cap is 20000 x 20 ms = 400 s of fake time. A contest that never leads to the results
        // stops there with m_bDone still 0, instead of hanging the test.
        if (m_nFrames > 20000 || m_bDone)
            Quit();
        // The keys are queued before the base class runs its frame, and the clock moves only after
        // it, so the frame handles this tick's keys at this tick's time. The step is in
        // nanoseconds: 20000000 is 20 ms.
        CHogathlon::FrameFunc(frame);
        Plat_AdvanceFakeClock(20000000);
    }

    void Play()
    {
        CContest* pContest = GetContest();
        if (pContest == nullptr)
        {
            // Left the contest: the results screen holds the stored score.
            m_bDone = GetState() == STATE_RESULTS;
            return;
        }
        int nState = pContest->m_State;
        if (nState == CONTEST_FINISHED || nState == CONTEST_DISQUALIFIED)
        {
            // Both values are written again in each frame after the end, so the last ones seen
            // before the contest goes away are kept. The count below matches 120 just once, 2.4 s
            // after the end, so a single key is sent.
            m_nEndState = nState;
            m_nEndScore = static_cast<unsigned int>(pContest->m_Score);
            // Any key once the exit delay is over.
            if (++m_nEndFrames == 120)
                Press(kKeySpace);
            return;
        }
        int nPlay = m_fnPlayer(pContest, m_nFrames);
        if (nPlay & PLAY_TAP)
            Press(kKeySpace);
        if (nPlay & PLAY_ACTION)
            Press(kKeyReturn);
    }

    int m_nSport = SPORT_HURDLE;
    PLAYER m_fnPlayer;
    int m_nFrames = 0;
    int m_bStarted = 0;
    int m_bDone = 0;
    std::string m_sClass;
    int m_nEndState = -1;
    int m_nEndFrames = 0;
    unsigned int m_nEndScore = 0;
};
IMPLEMENT_CLASS(CRunUpGame, CHogathlon);

class RunUpGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here leaves out the test body, but TearDown still runs, without the overrides
        // below having been set.
        if (!gametest::InstallShippedGame(m_dir.Path()))
            GTEST_SKIP() << "the game's data is not built (" << gametest::kShippedArchive << ")";
        // The shipped tuning is read from the archive; only the pre-loading
        // wait goes, as the fake clock moves only between frames.
        std::filesystem::create_directories(m_dir / "data");
        // The archived text is copied whole and the one setting goes after it on a line of its
        // own; binary mode keeps the line ends as written. The stream is a temporary, so the file
        // is flushed and closed before the next statement.
        std::ofstream(m_dir / "data/customize.cfg", std::ios::binary)
            << gametest::ReadArchived(m_dir.Path(), "data/customize.cfg")
            << "set g_PreLoadingMinTime 0\r\n";
        PLAT_INPUTDEVICES devices = {1, 105, 1, 5, 3, 1};
        Plat_OverrideInputDevices(&devices);
        Plat_ClearInputEvents();
        Plat_EnableFakeClock(1, 1);
    }
    void TearDown() override
    {
        // The clock, the input devices and the focus are set through calls that belong to no game
        // object, so deleting the game is not relied on to reset them for the next test.
        Plat_EnableFakeClock(0, 1);
        Plat_OverrideInputDevices(nullptr);
        CWnd::SetFocus(nullptr);
    }

    // Plays the sport in training with the player; the game's result is in
    // m_pGame until the next Play.
    void Play(int nSport, PLAYER fnPlayer, int bKids = 0)
    {
        // The game finds its data by relative paths, so this guard has to live until the game has
        // been run and deleted.
        gametest::CWorkingDir cwd(m_dir.Path());
        CObject* pMemory = CObject::StaticAllocObject(CRunUpGame::StaticGetClass());
        // The object is built in memory that the class system handed out. The leading :: picks the
        // global placement new, whatever operator new the class may have.
        CRunUpGame* pGame = ::new (pMemory) CRunUpGame(bKids);
        pGame->m_nSport = nSport;
        pGame->m_fnPlayer = fnPlayer;
        // A failed expectation does not return, so the record is still copied and the game still
        // deleted.
        EXPECT_EQ(0, RunGame(pGame, pGame->GetLog()));
        m_bStarted = pGame->m_bStarted;
        m_sClass = pGame->m_sClass;
        m_nEndState = pGame->m_nEndState;
        m_nEndScore = pGame->m_nEndScore;
        // The stored score is taken from the first player's table, at the sport's own index. It is
        // read apart from m_nEndScore, which came from the contest, so the tests can compare the
        // two.
        m_nStored = pGame->GetPlayer(0).m_anScores[nSport];
        m_bDone = pGame->m_bDone;
        delete pGame;
    }

    // Each test gets a fixture of its own and so a fresh directory, but several Play calls within
    // one test share it.
    gametest::CTempDir m_dir;
    int m_bStarted = 0;
    int m_bDone = 0;
    std::string m_sClass;
    int m_nEndState = -1;
    unsigned int m_nEndScore = 0;
    unsigned int m_nStored = 0;
};

// Taps ten times a second, and any key starts what waits for one.
int Tap(int nFrame)
{
    return nFrame % 5 == 0 ? PLAY_TAP : PLAY_NONE;
}

TEST_F(RunUpGameTest, HurdlesJumpedOnTimeToTheFinish)
{
    int nJumps = 0, nKnocked = 0;
    Play(SPORT_HURDLE,
         [&](CContest* pContest, int nFrame)
         {
             CHurdleRace* pRace = dynamic_cast<CHurdleRace*>(pContest);
             if (pRace == nullptr)
                 return PLAY_NONE;
             // Counted afresh in each frame, since a knocked hurdle stays in the array and would
             // otherwise be added again every tick. What remains is the count of the last frame
             // before the end.
             nKnocked = 0;
             float fNext = 1e9f;
             for (unsigned int i = 0; i < pRace->m_HurdleCount; ++i)
             {
                 // The distance left to a point 20 units before the hurdle. With a hurdle at 300
                 // and the front at 270 it is 10, inside the window of 3 to 15, so the action key
                 // is pressed. Hurdles already passed give a negative distance and are left out;
                 // with none ahead, fNext stays at 1e9 and no jump follows.
                 float d = pRace->m_pHurdles[i].fPosition - 20.0f - pRace->GetFront();
                 if (d >= 0.0f && d < fNext)
                     fNext = d;
                 nKnocked += pRace->m_pHurdles[i].fKnockPos > 0.0f;
             }
             // Half way into the on-time window.
             int bJump = pRace->m_nAnim == RUN_CYCLE && fNext >= 3.0f && fNext < 15.0f;
             // Only presses made during the run cycle are counted, so the count equals the number
             // of jumps as long as the animation changes before the next frame.
             nJumps += bJump;
             return Tap(nFrame) | (bJump ? PLAY_ACTION : PLAY_NONE);
         });
    ASSERT_TRUE(m_bStarted) << "the hurdle race starts from the sport choice";
    EXPECT_EQ("CHurdleRace", m_sClass);
    EXPECT_EQ(CONTEST_FINISHED, m_nEndState) << "the pig reaches the finish";
    EXPECT_EQ(8, nJumps) << "one jump for each of the eight hurdles";
    EXPECT_EQ(0, nKnocked) << "every hurdle stands";
    EXPECT_TRUE(m_bDone) << "a key after the end leads to the results";
    EXPECT_GT(m_nEndScore, 0u);
    EXPECT_EQ(m_nEndScore, m_nStored) << "the score is stored for the hurdles";
}

TEST_F(RunUpGameTest, LongJumpThreeTriesToTheBestScore)
{
    float fBest = 0.0f;
    Play(SPORT_JUMP,
         [&](CContest* pContest, int nFrame)
         {
             CLongJump* pJump = dynamic_cast<CLongJump*>(pContest);
             if (pJump == nullptr)
                 return PLAY_NONE;
             int nState = pJump->m_State;
             if (nState == CONTEST_WAITING || nState == LONGJUMP_TRY_OVER)
             {
                 // The result is read only between tries. The player is not asked in
                 // CONTEST_FINISHED, so a last try that goes straight there does not enter fBest.
                 if (nState == LONGJUMP_TRY_OVER)
                     fBest = pJump->m_JumpResult > fBest ? pJump->m_JumpResult : fBest;
                 // Two taps a second are enough to start or move on.
                 return nFrame % 25 == 0 ? PLAY_TAP : PLAY_NONE;
             }
             // The ground covered in one tick at the present level. The key goes down when two
             // more such steps would pass the board: with a step of 4 and the board at 200, from
             // just beyond 192. Looking ahead by steps keeps the timing right at any speed.
             float fStep = pJump->m_DistanceAdd + pJump->m_DistanceFac * pJump->m_Level;
             int bJump = nState == LONGJUMP_RUNNING && pJump->m_nAnim == RUN_CYCLE &&
                         pJump->m_Position + 2.0f * fStep > pJump->m_JumpDistance;
             return Tap(nFrame) | (bJump ? PLAY_ACTION : PLAY_NONE);
         });
    ASSERT_TRUE(m_bStarted);
    EXPECT_EQ("CLongJump", m_sClass);
    EXPECT_EQ(CONTEST_FINISHED, m_nEndState) << "finished after three tries";
    EXPECT_GT(fBest, 3.0f) << "jumps from the board measure metres";
    EXPECT_GT(m_nEndScore, 0u);
    EXPECT_EQ(m_nEndScore, m_nStored);
}

TEST_F(RunUpGameTest, JavelinThreeTriesToTheBestScore)
{
    // Starts far below zero so that the first result replaces it, even one of zero or less.
    float fBest = -1e9f;
    int bLanded = 0;
    Play(SPORT_JAVELIN,
         [&](CContest* pContest, int nFrame)
         {
             CJavelin* pThrow = dynamic_cast<CJavelin*>(pContest);
             if (pThrow == nullptr)
                 return PLAY_NONE;
             int nState = pThrow->m_State;
             // Gathered with |= in every frame and before the state is looked at, so a landing
             // counts even if the flag is cleared for the next try.
             bLanded |= pThrow->m_bJavelinLanded;
             if (nState == CONTEST_WAITING || nState == JAVELIN_TRY_OVER)
             {
                 if (nState == JAVELIN_TRY_OVER)
                     fBest = pThrow->m_ThrowResult > fBest ? pThrow->m_ThrowResult : fBest;
                 return nFrame % 25 == 0 ? PLAY_TAP : PLAY_NONE;
             }
             // The throw is asked for in the last 60 units before the line: with the line at 500,
             // from just beyond 440. The key is repeated each frame until the state or the
             // animation changes.
             int bThrow = nState == JAVELIN_RUNNING && pThrow->m_nAnim == RUN_CYCLE &&
                          pThrow->m_Position > pThrow->m_ThrowDistance - 60.0f;
             return Tap(nFrame) | (bThrow ? PLAY_ACTION : PLAY_NONE);
         });
    ASSERT_TRUE(m_bStarted);
    EXPECT_EQ("CJavelin", m_sClass);
    EXPECT_EQ(CONTEST_FINISHED, m_nEndState) << "finished after three tries";
    EXPECT_TRUE(bLanded) << "the javelin lands";
    EXPECT_GT(fBest, 20.0f) << "throws near the line go far";
    EXPECT_EQ(m_nEndScore, m_nStored);
}

TEST_F(RunUpGameTest, StandingStillDisqualifiesInEveryEvent)
{
    const int anSports[] = {SPORT_HURDLE, SPORT_JUMP, SPORT_JAVELIN};
    for (int nSport : anSports)
    {
        // One key to start (after the javelin's two seconds), then nothing.
        Play(nSport, [](CContest* pContest, int nFrame)
             { return pContest->m_State == CONTEST_WAITING && nFrame % 25 == 0 ? PLAY_TAP : 0; });
        ASSERT_TRUE(m_bStarted) << "sport " << nSport;
        EXPECT_EQ(CONTEST_DISQUALIFIED, m_nEndState) << "sport " << nSport;
        EXPECT_TRUE(m_bDone) << "a key after the end leads to the results, sport " << nSport;
    }
}

TEST_F(RunUpGameTest, ShadowsFallOnlyUnderTheirOwnAnimations)
{
    // Every animation is asked for its shadow on the first frame; then one
    // key and nothing more ends the contest by disqualification. The
    // hurdles' idle start once borrowed the jump's shadow.
    struct Case
    {
        int nSport;
        std::vector<int> anShadowed;
    };
    // The lists must be in rising order of the animation numbers, because they are compared as
    // whole vectors with what an ascending loop finds.
    const Case aCases[] = {
        {SPORT_SPRINT, {RUN_START_S, RUN_START_M, RUN_STOP, RUN_CYCLE}},
        {SPORT_HURDLE, {RUN_START_S, RUN_START_M, RUN_STOP, RUN_CYCLE, HURDLE_ANIM_JUMP}},
        // The long jump's scene has no place for shadows.
        {SPORT_JUMP, {}},
        {SPORT_JAVELIN,
         {RUN_START_S, RUN_START_M, RUN_STOP, RUN_CYCLE, JAVELIN_ANIM_THROW_M, JAVELIN_ANIM_THROW_S,
          JAVELIN_ANIM_LOOK_CYCLE, JAVELIN_ANIM_LOOK_DOWN}},
    };
    for (const Case& c : aCases)
    {
        std::vector<int> anSeen;
        Play(c.nSport,
             [&](CContest* pContest, int nFrame)
             {
                 CRunContest* pRun = dynamic_cast<CRunContest*>(pContest);
                 CRunRules* pRules = dynamic_cast<CRunRules*>(pContest);
                 // Frame 5 is the first one the player gets. Both casts start from the same
                 // contest object, one for asking the shadow and one for setting the animation it
                 // depends on.
                 if (pRun && pRules && nFrame == 5)
                 {
                     int nAnim = pRules->m_nAnim;
                     for (int i = 0; i < CRunContest::ANIM_MAX; ++i)
                     {
                         pRules->m_nAnim = i;
                         if (pRun->GetShadow())
                             anSeen.push_back(i);
                     }
                     // The contest must go on from its own animation, as the loop has left the
                     // last index in its place.
                     pRules->m_nAnim = nAnim;
                 }
                 return pContest->m_State == CONTEST_WAITING && nFrame % 25 == 0 ? PLAY_TAP : 0;
             });
        ASSERT_TRUE(m_bStarted) << "sport " << c.nSport;
        EXPECT_EQ(c.anShadowed, anSeen) << "sport " << c.nSport;
        EXPECT_EQ(CONTEST_DISQUALIFIED, m_nEndState) << "sport " << c.nSport;
    }
}

TEST_F(RunUpGameTest, KidsFinishEveryRunUpEvent)
{
    // The kids' tuning with the same player as above, more slowly: six taps
    // a second.
    struct Case
    {
        int nSport;
        PLAYER fnPlayer;
    };
    const Case aCases[] = {
        {SPORT_HURDLE,
         [](CContest* pContest, int nFrame)
         {
             CHurdleRace* pRace = dynamic_cast<CHurdleRace*>(pContest);
             float fNext = 1e9f;
             // The null test sits in the loop condition, so without a race the loop is passed
             // over, fNext stays at 1e9 and no jump is made.
             for (unsigned int i = 0; pRace && i < pRace->m_HurdleCount; ++i)
             {
                 float d = pRace->m_pHurdles[i].fPosition - 20.0f - pRace->GetFront();
                 if (d >= 0.0f && d < fNext)
                     fNext = d;
             }
             // The window reaches to 25 here, against 15 for the faster player.
             int bJump = pRace && pRace->m_nAnim == RUN_CYCLE && fNext >= 3.0f && fNext < 25.0f;
             // Every eighth frame is 160 ms apart, which makes 6.25 taps a second.
             return (nFrame % 8 == 0 ? PLAY_TAP : PLAY_NONE) | (bJump ? PLAY_ACTION : PLAY_NONE);
         }},
        {SPORT_JUMP,
         [](CContest* pContest, int nFrame)
         {
             CLongJump* pJump = dynamic_cast<CLongJump*>(pContest);
             if (pJump == nullptr || pJump->m_State == CONTEST_WAITING ||
                 pJump->m_State == LONGJUMP_TRY_OVER)
                 return nFrame % 25 == 0 ? PLAY_TAP : PLAY_NONE;
             float fStep = pJump->m_DistanceAdd + pJump->m_DistanceFac * pJump->m_Level;
             int bJump = pJump->m_State == LONGJUMP_RUNNING && pJump->m_nAnim == RUN_CYCLE &&
                         pJump->m_Position + 2.0f * fStep > pJump->m_JumpDistance;
             return (nFrame % 8 == 0 ? PLAY_TAP : PLAY_NONE) | (bJump ? PLAY_ACTION : PLAY_NONE);
         }},
        {SPORT_JAVELIN,
         [](CContest* pContest, int nFrame)
         {
             CJavelin* pThrow = dynamic_cast<CJavelin*>(pContest);
             if (pThrow == nullptr || pThrow->m_State == CONTEST_WAITING ||
                 pThrow->m_State == JAVELIN_TRY_OVER)
                 return nFrame % 25 == 0 ? PLAY_TAP : PLAY_NONE;
             int bThrow = pThrow->m_State == JAVELIN_RUNNING && pThrow->m_nAnim == RUN_CYCLE &&
                          pThrow->m_Position > pThrow->m_ThrowDistance - 60.0f;
             return (nFrame % 8 == 0 ? PLAY_TAP : PLAY_NONE) | (bThrow ? PLAY_ACTION : PLAY_NONE);
         }},
    };
    for (const Case& c : aCases)
    {
        // The last argument builds the game in kids mode; the sports are played one after another,
        // each in a new game.
        Play(c.nSport, c.fnPlayer, 1);
        ASSERT_TRUE(m_bStarted) << "sport " << c.nSport << " starts in kids mode";
        EXPECT_EQ(CONTEST_FINISHED, m_nEndState) << "sport " << c.nSport;
        EXPECT_GT(m_nEndScore, 0u) << "sport " << c.nSport;
        EXPECT_EQ(m_nEndScore, m_nStored) << "sport " << c.nSport;
    }
}
} // namespace
