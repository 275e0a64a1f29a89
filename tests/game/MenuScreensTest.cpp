/*
 * Reads the game's frame out of the back buffer, draws the expected screen over it on the same
 * device and counts the pixels that differ. A test is a list of steps that Play runs in order:
 * keys and direct settings bring the game to a screen, a short wait lets it be drawn, and a SameAs
 * step compares it. The expected drawing asks the live game for its mode, ticker position, tables
 * and medals, so both pictures are taken within one step. The name field test needs no reference
 * and looks at the pixels themselves.
 */
#include "engine/files/Resource.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextBox.h"
#include "engine/platform/Surface.h"
#include "engine/ui/Language.h"
#include "game/contests/Contest.h"
#include "game/contests/PlayerColours.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameFlow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace gametest;

// Helpers return such lists, so a longer script is made by appending one list to another before
// Play gets it.
typedef std::vector<CScriptedGame::STEP> STEPS;

// The menu screens pixel for pixel: the game's frame is compared with the
// same screen drawn here from its description (background, buttons, caption,
// ticker and texts at their places) with the game's own pictures and fonts.
namespace
{
// Copies the back buffer into a packed array in which pixel (x, y) is element y * 800 + x. It
// relies on a buffer of at least 800 by 600 with four bytes a pixel. When the lock fails the array
// comes back filled with zeros.
std::vector<uint32_t> Screen(CRenderDevice* pDevice)
{
    // The cast is unchecked: the back buffer is reached through the DX6 class, so the game must be
    // running on that device.
    CRenderDeviceDX6* pDX6 = static_cast<CRenderDeviceDX6*>(pDevice);
    std::vector<uint32_t> a(800 * 600, 0);
    PLAT_LOCK lock;
    if (Plat_LockSurface(pDX6->GetBackBuffer(), &lock) != PLAT_DISPLAY_OK)
        return a;
    // Rows are copied one at a time because the surface's pitch may be more than the 3200 bytes of
    // 800 pixels. Row 2, for example, starts at byte 2 * nPitch of the surface but at element 1600
    // of the array.
    for (unsigned y = 0; y < 600; ++y)
        memcpy(&a[y * 800], static_cast<uint8_t*>(lock.pPixels) + y * lock.nPitch, 800 * 4);
    Plat_UnlockSurface(pDX6->GetBackBuffer());
    return a;
}

// Counts unequal pixels, so a failure tells how much of the screen is off and not just that it is.
// The loop runs to the size of a, so b must be at least as long; two results of Screen both have
// 480000 elements.
int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// Draws screens the way their description has them, on the game's device.
class CReference
{
public:
    // Draws through the game's own device, so whatever is drawn here lands on top of the frame the
    // game left there.
    explicit CReference(CScriptedGame& game) : m_game(game), m_pDevice(game.GetRenderDevice()) {}
    // Gives back one reference for each successful Resource call. A name asked for twice stands in
    // the list twice and is released twice, which keeps the count balanced with the game's own
    // use.
    ~CReference()
    {
        for (CResource* p : m_apLoaded)
            p->Release();
    }
    // The cache hands out the game's own copy, keyed as the game keyed it.
    template <class T> T* Resource(const char* pszName)
    {
        T* p = static_cast<T*>(CResource::StaticConstructResource(
            T::StaticGetClass(), m_game.GetFileSys(), pszName, nullptr));
        // A failed load is not remembered, so the destructor never meets a null pointer.
        if (p)
            m_apLoaded.push_back(p);
        return p;
    }
    CSprite* Sprite(const char* pszName) { return Resource<CSprite>(pszName); }
    void Frames(CSprite* pSprite, unsigned nFlags)
    {
        // The null test stands in the loop's condition, so a sprite that failed to load draws
        // nothing and shows up as differing pixels instead of a crash.
        for (unsigned i = 0; pSprite && i < pSprite->GetFrameCount(); ++i)
            Frame(pSprite, i, nFlags);
    }
    void Frame(CSprite* pSprite, unsigned nFrame, unsigned nFlags)
    {
        // A frame carries its own place on the screen as well as its source rectangle, so callers
        // pass only its number.
        CSprite::Frame* f = pSprite ? pSprite->GetFrame(nFrame) : nullptr;
        if (f)
            m_pDevice->DrawSurface(f->x, f->y, pSprite->GetSurface(f->nSurface), nFlags,
                                   &f->rcSource);
    }
    void Text(CFont* pFont, const char* pszText, int l, int t, int r, int b, unsigned nFlags)
    {
        // The four numbers are the edges of the box, not a corner and a size. A null text is
        // skipped, since strlen could not take it.
        RECT rc = {l, t, r, b};
        if (pszText)
            DrawTextBox(m_pDevice, pszText, static_cast<unsigned>(strlen(pszText)), pFont, &rc,
                        nFlags, nullptr);
    }
    const char* Lang(const char* pszKey) { return m_game.GetLanguage()->FindTextA(pszKey); }
    // The screen's colour and its background, if it has one.
    void Begin(const char* pszBackground)
    {
        // The clear has to come first: the game's frame is still in the buffer, and anything the
        // reference failed to draw would otherwise be left over from it and compare as equal.
        m_pDevice->Clear(0, m_pDevice->ColorToBBColor(0xFFC40109), 0.0f, 0);
        if (pszBackground)
            Frames(Sprite(pszBackground), 1);
    }
    void Caption(const char* pszText) { Text(m_game.GetFontMsg(), pszText, 0, 15, 800, 600, 0x42); }
    void Ticker(const char* pszText)
    {
        // The box is 800 wide with the ticker's present position in its middle: at x = 400 it runs
        // from 0 to 800, at x = 100 from -300 to 500. Asking the game for the position lets the
        // reference match at whatever tick the step runs.
        int x = static_cast<int>(m_game.TickerX());
        Text(m_game.GetFontMsg(), pszText, x - 400, 430, x + 400, 600, 0x42);
    }
    CFont* Font(const char* pszName) { return Resource<CFont>(pszName); }
    // Each button with its label "menu_button_<frame>" over its face.
    void Items(const std::vector<unsigned>& anFrames)
    {
        // The numbers serve both as frames of this sprite and as the tail of the label's key, so 4
        // draws frame 4 with the text "menu_button_4". Each number must be an existing frame,
        // because its place is read below without a check.
        CSprite* pItems = Sprite("Data/Surfaces/UI/ALL_Btn_NM.spr");
        CFont* pFont = Font("Data/Fonts/IngButton.fnt");
        for (unsigned n : anFrames)
        {
            Frame(pItems, n, 0);
            CSprite::Frame* f = pItems->GetFrame(n);
            std::string strKey = "menu_button_" + std::to_string(n);
            // The label's box is the face less 4 pixels at each side, 11 at the top and 13 at the
            // bottom. A face of 100 by 40 at (10, 20) gives a box from (14, 31) to (106, 47).
            Text(pFont, Lang(strKey.c_str()), f->x + 4, f->y + 11,
                 f->x + f->rcSource.right - f->rcSource.left - 4,
                 f->y + f->rcSource.bottom - f->rcSource.top - 13, 0x42);
        }
    }
    // The three mode cards, each named "menu_mode_button_<i>" at its foot;
    // the chosen one in its mouse-over look.
    void ModeCards(int nChosen)
    {
        CSprite* pCards = Sprite("Data/Surfaces/UI/GAME_Btn_NM.spr");
        CSprite* pChosen = Sprite("Data/Surfaces/UI/GAME_Btn_MO.spr");
        CFont* pFont = Font("Data/Fonts/IngCard.fnt");
        for (unsigned i = 0; i < pCards->GetFrameCount(); ++i)
        {
            // Only the picture depends on the choice. The name below is placed by the plain card's
            // frame in either case.
            Frame(static_cast<int>(i) == nChosen ? pChosen : pCards, i, 1);
            CSprite::Frame* f = pCards->GetFrame(i);
            std::string strKey = "menu_mode_button_" + std::to_string(i);
            Text(pFont, Lang(strKey.c_str()), f->x + 10, f->y + 222, f->x + 210, f->y + 254, 0x42);
        }
    }
    void Table(const HighscoreEntry* pTable)
    {
        // Row i starts at y = 100 + 30 * i, so the third rank is at 160. Name and score share one
        // box and differ in their flags; pTable must point to at least HIGHSCORE_RANKS entries.
        for (int i = 0; i < HIGHSCORE_RANKS; ++i)
            Text(m_game.GetFontNorm(), pTable[i].m_szName, 100, 100 + 30 * i, 700, 600, 0x49);
        for (int i = 0; i < HIGHSCORE_RANKS; ++i)
            Text(m_game.GetFontNorm(), std::to_string(pTable[i].m_nScore).c_str(), 100,
                 100 + 30 * i, 700, 600, 0x44);
    }

private:
    // Held by reference, so a CReference must not outlive the step it is made in.
    CScriptedGame& m_game;
    CRenderDevice* m_pDevice;
    // One entry for each successful load, repeats included.
    std::vector<CResource*> m_apLoaded;
};

// Compares the frame just drawn with the reference that fnDraw draws.
CScriptedGame::STEP SameAs(const char* pszScreen,
                           std::function<void(CScriptedGame&, CReference&)> fnDraw)
{
    // The captures are copies because the step runs long after SameAs has returned. Of pszScreen
    // only the pointer is copied, so it should be a literal or something else that lives until
    // Play ends.
    return Do(
        [=](CScriptedGame& game)
        {
            // The game's picture must be taken before fnDraw runs, which draws into the same back
            // buffer.
            std::vector<uint32_t> aGame = Screen(game.GetRenderDevice());
            CReference ref(game);
            // A failed ASSERT inside fnDraw leaves only fnDraw; the comparison below still runs on
            // what was drawn up to then and may report a second failure.
            fnDraw(game, ref);
            std::vector<uint32_t> aRef = Screen(game.GetRenderDevice());
            EXPECT_EQ(0, Differences(aGame, aRef)) << pszScreen;
        });
}

TEST_F(GameFlowTest, ModeScreenIsDrawnAsDescribed)
{
    // Return on the main screen opens the mode choice, and the assertion on screen "0" makes a
    // wrong turn fail by name before any pixels are compared.
    Play({
        Wait(3),
        Key(kKeyReturn),
        Wait(5),
        Do([](CScriptedGame& game) { ASSERT_STREQ("0", ScreenOf(game.GetMainMenu())); }),
        SameAs("the mode choice",
               [](CScriptedGame& game, CReference& ref)
               {
                   ref.Begin("Data/Surfaces/UI/HIGH_Bgrnd.spr");
                   // The chosen card and the ticker both follow the game's mode, so the test does
                   // not depend on which mode is the default.
                   ref.ModeCards(game.GetMode());
                   ref.Caption(ref.Lang("menu_mode_caption"));
                   ref.Ticker(game.ModeName(game.GetMode()));
                   ref.Items({4, 3});
               }),
    });
}

// The colours beside a party's name fields sit inside the fields: each
// field's edge keeps the colour of its corner all the way round.
TEST_F(GameFlowTest, NameFieldBadgesStayInsideTheFields)
{
    Play({
        Wait(3),
        Key(kKeyReturn),
        Wait(5),
        Do([](CScriptedGame& game) { game.SetMode(CHogathlon::MODE_MULTIPLAYER); }),
        Key(kKeyReturn),
        Wait(5),
        Do(
            [](CScriptedGame& game)
            {
                // The fields are looked up by their window rectangles, which mean something in
                // this picture only while the names screen is up.
                ASSERT_EQ(SCREEN_NAMES, atoi(ScreenOf(game.GetMainMenu())));
                std::vector<uint32_t> a = Screen(game.GetRenderDevice());
                // Goes through the fields of the largest party, used or not.
                for (int k = 0; k < CHogathlon::PLAYERS_MAX; ++k)
                {
                    RECT rc;
                    game.GetPlayerEdit(k)->GetWindowRect(rc);
                    // The corner pixel stands for the colour of the whole edge, so the test need
                    // not know the colour itself.
                    uint32_t nEdge = a[rc.top * 800 + rc.left];
                    int nOff = 0;
                    // Top and bottom are walked together. A RECT's right and bottom lie one past
                    // the field, so its last row is rc.bottom - 1 and its last column rc.right -
                    // 1.
                    for (int x = rc.left; x < rc.right; ++x)
                        nOff += (a[rc.top * 800 + x] != nEdge) +
                                (a[(rc.bottom - 1) * 800 + x] != nEdge);
                    for (int y = rc.top; y < rc.bottom; ++y)
                        nOff += a[y * 800 + rc.right - 1] != nEdge;
                    EXPECT_EQ(0, nOff) << "field " << k;
                }
            }),
    });
}

// The practice results of the hurdles as described, with the score line and
// the ticker given: the medal the score earns stands beside the line.
void PracticeResults(CScriptedGame& game, CReference& ref, const char* pszScore,
                     const char* pszTicker)
{
    // The score line and ticker come from the caller as finished texts, while the table and the
    // medal are taken from the game after the run has been entered.
    ref.Begin("Data/Surfaces/UI/HIGH_Bgrnd.spr");
    ref.Table(game.GetHighscores()->GetSportTable(SPORT_HURDLE));
    ref.Text(game.GetFontNorm(), pszScore, 0, 380, 800, 600, 0x42);
    // The medal's place depends on the drawn width of the line, taken as centred on 400. Half the
    // width is rounded up and 10 pixels of gap are added: a width of 201 puts the medal at 400 +
    // 101 + 10 = 511.
    int nWidth = TextWidth(game.GetFontNorm(), pszScore, static_cast<unsigned>(strlen(pszScore)));
    game.GetCeremony().DrawMedal(
        game.GetRenderDevice(), 400 + (nWidth + 1) / 2 + 10, 376,
        game.MedalOf(SPORT_HURDLE, game.GetPlayer(0).m_anScores[SPORT_HURDLE]));
    ref.Caption(game.SportName(SPORT_HURDLE));
    ref.Ticker(pszTicker);
    ref.Items({9, 10});
}

// A practice of the hurdles that scores nScore, up to its results.
STEPS PracticeHurdles(int nScore)
{
    // The score is written straight into the running contest and Escape leaves it, so no hurdles
    // need be run. The wait after StartRun comes before GetContest is used, and the last one lets
    // the results be drawn.
    return {
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                game.GetNameEdit()->SetWindowTextA("Pinky");
                game.SetSport(SPORT_HURDLE);
                game.StartRun();
            }),
        Wait(5),
        Do([=](CScriptedGame& game) { game.GetContest()->m_Score = nScore; }),
        Key(kKeyEscape),
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_RESULTS; }),
        Wait(3),
    };
}

// The score is an ordinary one; which of the three tickers is expected depends on the rank the run
// reached in the table.
TEST_F(GameFlowTest, TrainingResultsAreDrawnAsDescribed)
{
    STEPS aSteps = PracticeHurdles(4321);
    aSteps.push_back(
        SameAs("the practice results",
               [](CScriptedGame& game, CReference& ref)
               {
                   // Rank -1 means the score did not enter the table and 1 has a text of its own;
                   // a rank of 3 gives "Great! You are number 3!". That sentence is written out
                   // here, so the test expects the English texts.
                   int nRank = game.GetLastRank();
                   std::string sRank = "Great! You are number " + std::to_string(nRank) + "!";
                   PracticeResults(game, ref, "Your score: 4321 points",
                                   nRank == -1  ? ref.Lang("menu_results_scroller_no_entry")
                                   : nRank == 1 ? ref.Lang("menu_results_scroller_first")
                                                : sRank.c_str());
               }));
    Play(aSteps);
}

// A pig that scored nothing (it waited too long) gets no medal and is not
// told "Well done!"; kids mode has its own words for it.
TEST_F(GameFlowTest, APracticeWithoutPointsIsNotPraised)
{
    // Each round plays a game of its own from the start, first in normal mode and then in kids
    // mode.
    for (int bKids : {0, 1})
    {
        STEPS aSteps = PracticeHurdles(0);
        aSteps.push_back(SameAs("the results without points",
                                [=](CScriptedGame& game, CReference& ref)
                                {
                                    // -1 is the answer for no medal, as 0 is itself a possible
                                    // medal number.
                                    EXPECT_EQ(-1, game.MedalOf(SPORT_HURDLE, 0));
                                    const char* pszTicker =
                                        ref.Lang(bKids ? "menu_results_scroller_no_score_kids"
                                                       : "menu_results_scroller_no_score");
                                    // Text skips a null pointer, so a missing key is caught here
                                    // by name and not left to the pixels.
                                    ASSERT_NE(nullptr, pszTicker);
                                    PracticeResults(game, ref, "Your score: 0 points", pszTicker);
                                }));
        Play(aSteps, bKids);
    }
}

TEST_F(GameFlowTest, ConversionsInAnEditedLanguageFileAreDrawnAsTheyStand)
{
    // Texts edited by hand: printf would read names that are not there and
    // write through "%n". They go over the loaded texts, which are longer.
    auto edit = [](CScriptedGame& game, const char* pszKey, const char* pszText)
    {
        // Writes into the language's own memory, so the game reads the edited text from then on as
        // if it had been loaded.
        char* pszOld = const_cast<char*>(game.GetLanguage()->FindTextA(pszKey));
        ASSERT_NE(nullptr, pszOld) << pszKey;
        // The new text has to fit in the old one's space. With equal lengths strcpy still fits,
        // since the closing zero falls on the old one.
        ASSERT_LE(strlen(pszText), strlen(pszOld)) << pszKey;
        strcpy(pszOld, pszText);
    };
    // The edits are the very first step, ahead of the practice, so they are in place before the
    // results are put together.
    STEPS aSteps = {Do(
        [=](CScriptedGame& game)
        {
            edit(game, "menu_results_score", "%s%s%n points %d %d");
            edit(game, "menu_results_scroller_entry", "%s number %d%n%%");
            // This score fits an unsigned int but not a signed one: read as signed it would be
            // -294967296 and rank below the 3000000 of the run. The rank of 2 asserted later shows
            // that it stayed on top.
            game.GetHighscores()->InsertSportScore("Top", SPORT_HURDLE, 4000000000u);
        })};
    for (const CScriptedGame::STEP& step : PracticeHurdles(3000000))
        aSteps.push_back(step);
    aSteps.push_back(SameAs("the edited texts",
                            [](CScriptedGame& game, CReference& ref)
                            {
                                ASSERT_EQ(2, game.GetLastRank());
                                // Only the first "%d" of the score text takes the number; the
                                // second one, "%s" and "%n" stay as typed. In the ticker "%d"
                                // becomes the rank 2 and "%%" becomes a single percent sign.
                                PracticeResults(game, ref, "%s%s%n points 3000000 %d",
                                                "%s number 2%n%");
                            }));
    Play(aSteps);
}
} // namespace

namespace
{
// The standings of player 0 as described, with the ticker given.
void Standings(CScriptedGame& game, CReference& ref, const char* pszTicker)
{
    ref.Begin("Data/Surfaces/UI/HIGH_Bgrnd.spr");
    for (int i = 0; i < SPORT_INDEX_COUNT; ++i)
    {
        // The same row layout as the score tables, with a sport's name in place of a player's.
        ref.Text(game.GetFontNorm(), game.SportName(i), 100, 100 + 30 * i, 700, 600, 0x49);
        unsigned int nScore = game.GetPlayer(0).m_anScores[i];
        ref.Text(game.GetFontNorm(), std::to_string(nScore).c_str(), 100, 100 + 30 * i, 700, 600,
                 0x44);
        // The medal stands 8 pixels right of the text box, which ends at 700, and 4 above the
        // row's top: for the third sport at (708, 156).
        game.GetCeremony().DrawMedal(game.GetRenderDevice(), 708, 100 + 30 * i - 4,
                                     game.MedalOf(i, nScore));
    }
    ref.Caption(game.GetPlayer(0).GetName());
    ref.Ticker(pszTicker);
    ref.Items({11, 12});
}

// Plays one sport from the start of its contest to the standings after it. It begins by waiting
// for the contest state, so it can follow either StartRun or the key that leaves the standings.
STEPS ScoreAndLeave(int nScore)
{
    return {
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_CONTEST; }),
        Wait(5),
        Do([=](CScriptedGame& game) { game.GetContest()->m_Score = nScore; }),
        Key(kKeyEscape),
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_PRELIMINARY; }),
        Wait(3),
    };
}

// Plays just two sports, the first and the last, by moving the turn on between them; the total is
// therefore 500000 + 5000000 = 5500000.
TEST_F(GameFlowTest, OnePlayerRunShowsItsTotalAndNoNextSportAtTheEnd)
{
    STEPS aStart = {
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                // Mode and name are set before StartRun, which begins the run with them.
                game.SetMode(CHogathlon::MODE_SINGLEPLAYER);
                game.GetNameEdit()->SetWindowTextA("Pinky");
                game.StartRun();
            }),
    };
    // The turn is moved to the javelin while the standings are up, so Escape goes on to the sport
    // after it, the hammer, and those between are passed over.
    STEPS aFirst = {
        SameAs("the standings after the first sport", [](CScriptedGame& game, CReference& ref)
               { Standings(game, ref, ref.Lang("menu_preliminary_scroller")); }),
        Do([](CScriptedGame& game) { game.SetTurn(1, 0, SPORT_JAVELIN); }),
        Key(kKeyEscape), // on to the hammer
    };
    // After the last sport the ticker no longer speaks of a next one, and Escape leads through the
    // award to the results instead of to another contest.
    STEPS aLast = {
        SameAs("the standings after the last sport", [](CScriptedGame& game, CReference& ref)
               { Standings(game, ref, "All seven sports done! Click Next!"); }),
        Key(kKeyEscape), // to the award
        Wait(2),
        Key(kKeyEscape), // to the results
        Wait(3),
        SameAs("the one-player results",
               [](CScriptedGame& game, CReference& ref)
               {
                   ASSERT_EQ(1, game.GetLastRank());
                   ref.Begin("Data/Surfaces/UI/HIGH_Bgrnd.spr");
                   ref.Table(game.GetHighscores()->GetOverallTable());
                   ref.Text(game.GetFontNorm(), "Your total: 5500000 points", 0, 380, 800, 600,
                            0x42);
                   // The two sports played won gold; the run's medals stand
                   // in a row above the total.
                   ASSERT_EQ(2, game.MedalOf(SPORT_ROPE, 500000));
                   // The sprites below are drawn as medal 2, so these assertions tell a changed
                   // medal limit apart from a drawing fault.
                   ASSERT_EQ(2, game.MedalOf(SPORT_HAMMER, 5000000));
                   // One medal for each of the two sports that won one, 34 pixels apart.
                   for (int x : {371, 405})
                       game.GetCeremony().DrawMedal(game.GetRenderDevice(), x, 338, 2);
                   ref.Caption(game.ModeName(CHogathlon::MODE_SINGLEPLAYER));
                   ref.Ticker(ref.Lang("menu_results_scroller_first"));
                   ref.Items({9, 10});
               }),
    };
    STEPS aSteps = aStart;
    // The order in the braces is the order of play: each part starts on the screen where the one
    // before it ended.
    for (const STEPS& a : {ScoreAndLeave(500000), aFirst, ScoreAndLeave(5000000), aLast})
        aSteps.insert(aSteps.end(), a.begin(), a.end());
    Play(aSteps);
}
} // namespace

namespace
{
// The best scores as described: the table of nPage (a sport, or the whole
// runs after the seven), its name as the caption, the arrows beside it.
void BestScores(CScriptedGame& game, CReference& ref, int nPage)
{
    ref.Begin("Data/Surfaces/UI/HIGH_Bgrnd.spr");
    const HighscoreTable* pTable = game.GetHighscores();
    // nPage counts the sports from 0, and SPORT_INDEX_COUNT, one past the last, stands for the
    // whole runs. It must not reach GetSportTable, so table and caption make the same test.
    ref.Table(nPage < SPORT_INDEX_COUNT ? pTable->GetSportTable(nPage) : pTable->GetOverallTable());
    // The two arrow boxes mirror each other: both are 80 wide and end 20 pixels from their side of
    // the screen.
    ref.Text(game.GetFontMsg(), "<", 20, 10, 100, 600, 0x42);
    ref.Text(game.GetFontMsg(), ">", 700, 10, 780, 600, 0x42);
    ref.Caption(nPage < SPORT_INDEX_COUNT ? game.SportName(nPage)
                                          : ref.Lang("menu_highscore_overall"));
    ref.Ticker(ref.Lang("menu_highscore_scroller"));
    ref.Items({3});
}

CScriptedGame::STEP ShowsPage(int nPage)
{
    // Several of these steps are made before any of them runs, so each keeps its own copy of
    // nPage.
    return SameAs("the best scores",
                  [=](CScriptedGame& game, CReference& ref) { BestScores(game, ref, nPage); });
}

TEST_F(GameFlowTest, BestScoresPageThroughEveryTable)
{
    // Right and Down go forward, Left and Up go back. From the sprint, Up leads to the weight, the
    // first Left to the rope and the second past the start to the whole runs.
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                // A score in one table only shows which table is up.
                game.GetHighscores()->InsertSportScore("Weighty", SPORT_WEIGHT, 999999);
                // Goes straight to the screen by its name, without working through the main
                // screen's buttons.
                game.GetMainMenu()->SetCurrentSubMenu("1");
            }),
        Wait(3),
        ShowsPage(SPORT_ROPE),
        Key(kKeyRight),
        Wait(3),
        ShowsPage(SPORT_WEIGHT),
        Key(kKeyDown),
        Wait(3),
        ShowsPage(SPORT_SPRINT),
        Key(kKeyUp),
        Key(kKeyLeft),
        Key(kKeyLeft), // from the first sport round to the whole runs
        Wait(3),
        ShowsPage(SPORT_INDEX_COUNT),
        Do(
            [](CScriptedGame&)
            {
                // A click on the right arrow goes round to the first sport.
                Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, 740, 35);
                // The press and release use the same point as the move, x = 740, the middle of the
                // right arrow's box from 700 to 780.
                Push(PLAT_INPUTEVENT::MOUSE_DOWN, 0, 740, 35);
                Push(PLAT_INPUTEVENT::MOUSE_UP, 0, 740, 35);
            }),
        Wait(3),
        ShowsPage(SPORT_ROPE),
    });
}

// The party's end: the first three on the podium with their names and
// totals on the steps, and everyone's place, colours and medal below it.
// Equal totals share their place and their medal.
TEST_F(GameFlowTest, APartyEndsWithTheRankingOfAllPlayers)
{
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                game.SetMode(CHogathlon::MODE_MULTIPLAYER);
                // The filled fields are 0, 3 and 6, with gaps between them. The run numbers its
                // players without the gaps, so Ann, Bob and Cy become players 0, 1 and 2.
                game.GetPlayerEdit(0)->SetWindowTextA("Ann");
                game.GetPlayerEdit(3)->SetWindowTextA("Bob");
                game.GetPlayerEdit(6)->SetWindowTextA("Cy");
                game.StartRun();
                // Set after StartRun, this puts the first player at the last sport, so one turn
                // each ends the party: Ann scores 200, Bob 300 and Cy 200.
                game.SetTurn(3, 0, SPORT_HAMMER);
            }),
        Wait(3),
        Do([](CScriptedGame& game) { game.GetContest()->m_Score = 200; }),
        Key(kKeyEscape),
        Wait(3),
        Key(kKeyEscape), // the standings go on: Bob's turn
        Wait(3),
        Do([](CScriptedGame& game) { game.GetContest()->m_Score = 300; }),
        Key(kKeyEscape),
        Wait(3),
        Key(kKeyEscape),
        Wait(3),
        Do([](CScriptedGame& game) { game.GetContest()->m_Score = 200; }),
        Key(kKeyEscape),
        Wait(3),
        Key(kKeyEscape), // after the last turn: the award
        Wait(3),
        SameAs("the party's final ranking",
               [](CScriptedGame& game, CReference& ref)
               {
                   ASSERT_EQ(CHogathlon::STATE_AWARD, game.GetState());
                   // Checked apart from the pixels, because the reference draws the podium with
                   // the same ceremony object and would lack the same pieces.
                   EXPECT_TRUE(game.GetCeremony().IsComplete())
                       << "the podium, its pigs, the fanfare";
                   CFont* pFont = game.GetFontNorm();
                   CRenderDevice* pDevice = game.GetRenderDevice();
                   ref.Begin(nullptr);
                   // The podium is drawn for a moment in time, so it gets the game's own award
                   // clock to match the frame already taken.
                   game.GetCeremony().DrawPodium(pDevice, game.AwardSeconds());
                   struct Row
                   {
                       const char *pszPlace, *pszName, *pszTotal;
                       int nPlayer, nMedal;
                   };
                   // In order of rank, with the player's number beside it: Bob leads with 300, and
                   // the two totals of 200 both get "2." and medal 1. No one is given third place.
                   const Row aRows[3] = {{"1.", "Bob", "300", 1, 2},
                                         {"2.", "Ann", "200", 0, 1},
                                         {"2.", "Cy", "200", 2, 1}};
                   for (int i = 0; i < 3; ++i)
                   {
                       const Row& row = aRows[i];
                       ASSERT_STREQ(row.pszName, game.GetPlayer(row.nPlayer).GetName());
                       // The step goes by the row and not by the shared place, so Cy stands on the
                       // third step although ranked "2.".
                       RECT rc = CCeremony::StaticStepFront(i, CCeremony::PARTY_RAISE);
                       ref.Text(pFont, row.pszName, rc.left + 6, rc.top + 46, rc.right - 6,
                                rc.top + 70, 0xC2);
                       ref.Text(pFont, row.pszTotal, rc.left + 6, rc.top + 72, rc.right - 6,
                                rc.top + 96, 0x42);
                       // One column below the podium for a small party.
                       int y = CCeremony::StaticStepFront(0, CCeremony::PARTY_RAISE).bottom + 16 +
                               30 * i;
                       // The colours go by the player's number, not by the row: Bob in the first
                       // row has the badge of player 1.
                       CPlayerColours::StaticDrawBadge(pDevice, 240, y - 4, row.nPlayer);
                       // Place, name and total are drawn on one line in overlapping boxes, and the
                       // name's ends at 460, short of the total's right edge at 530.
                       ref.Text(pFont, row.pszPlace, 274, y, 560, 600, 0x49);
                       ref.Text(pFont, row.pszName, 306, y, 460, 600, 0xC9);
                       ref.Text(pFont, row.pszTotal, 274, y, 530, 600, 0x44);
                       game.GetCeremony().DrawMedal(pDevice, 536, y - 4, row.nMedal);
                   }
                   ref.Caption(ref.Lang("menu_award_caption"));
                   ref.Items({14});
               }),
    });
}
} // namespace
