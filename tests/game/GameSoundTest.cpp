/*
 * Checks the game's use of sound in two ways. One test swaps in a device that notes load sounds,
 * music starts and music stops in one string, whose order is then compared with the course of the
 * run. The other searches the engine's table of live objects to see which sounds stay loaded
 * between contests and which are released. Both drive the game with scripted steps and compare
 * again after the game has ended.
 */
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDeviceDX6.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameFlow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <strings.h>

using namespace gametest;

// What the game asks of the sound device around contests: the real device,
// writing down what it is asked to do.
namespace
{
// Global because the game makes the device itself, so the test holds no pointer to it. It outlives
// a run, which is why SetUp empties it.
std::string g_sCalls;

class CRecordingSoundDevice : public CSoundDeviceDX6
{
    DECLARE_CLASS(CRecordingSoundDevice)
public:
    // Both the sound and its file name may be null here. Sounds other than the load sound go
    // unrecorded, but each call is passed on, so the game behaves as with the real device.
    int PlaySoundA(int nChannel, CSound* pSound, unsigned int nFlags) override
    {
        const char* pszName = pSound ? pSound->GetFileName() : nullptr;
        if (pszName && strstr(pszName, "UI_Load"))
            g_sCalls += "load ";
        return CSoundDeviceDX6::PlaySoundA(nChannel, pSound, nFlags);
    }
    // Only the game's own calls: the device calls these itself too.
    int PlayStream(int nChannel, Stream* pStream, unsigned int nFlags) override
    {
        // Noted before the depth is raised: a StopStream that the device makes while starting the
        // music then sees depth 1 and adds no "silence".
        if (m_nDepth == 0)
            g_sCalls += "music ";
        ++m_nDepth;
        int nResult = CSoundDeviceDX6::PlayStream(nChannel, pStream, nFlags);
        --m_nDepth;
        return nResult;
    }
    int StopStream(Stream* pStream, int bRewind) override
    {
        if (m_nDepth == 0)
            g_sCalls += "silence ";
        ++m_nDepth;
        int nResult = CSoundDeviceDX6::StopStream(pStream, bRewind);
        --m_nDepth;
        return nResult;
    }
    int CloseStream(Stream* pStream) override
    {
        // Closing writes no word of its own, but it raises the depth so that a stop made inside it
        // is not taken for one of the game's.
        ++m_nDepth;
        int nResult = CSoundDeviceDX6::CloseStream(pStream);
        --m_nDepth;
        return nResult;
    }
    // Number of stream calls now running inside one another; 0 means that the next one comes from
    // outside the device. Each raise needs its matching lowering, or later calls would go
    // unrecorded.
    int m_nDepth = 0;
};
IMPLEMENT_CLASS(CRecordingSoundDevice, CSoundDeviceDX6);

class GameSoundTest : public GameFlowTest
{
protected:
    void SetUp() override
    {
        GameFlowTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before the setup goes on.
        if (IsSkipped())
            return;
        ASSERT_TRUE(ReplaceDeviceClass("CSoundDeviceDX6", "CRecordingSoundDevice"));
        g_sCalls.clear();
    }
};

TEST_F(GameSoundTest, MusicStopsForContestsAndReturnsWithTheResults)
{
    auto startSprint = [](CScriptedGame& game)
    {
        game.GetConfig()->SetVarString("g_LoadingSoundLoop", "0", 0);
        game.SetSport(SPORT_SPRINT);
        game.StartRun();
        ASSERT_EQ(CHogathlon::STATE_CONTEST, game.GetState());
    };
    auto leave = [](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_RESULTS; };
    std::string sAtStart;
    // The expected record follows the script: "silence load" for the first contest, "music" for
    // its results, "silence" and "music" for the second, "silence load" for the third, and a last
    // "silence" as the game ends.
    Play({
        Wait(3),
        Do(
            [&](CScriptedGame&)
            {
                // Cuts the record in two: what the start of the game caused is kept apart, and the
                // contests begin with an empty string.
                sAtStart = g_sCalls;
                g_sCalls.clear();
            }),
        Do(startSprint),
        Wait(5),
        Key(kKeyEscape),
        Until(leave),
        Do(startSprint),
        Wait(5),
        Key(kKeyEscape),
        Until(leave),
        Do(startSprint),
        Wait(5),
    });
    EXPECT_EQ("music ", sAtStart) << "the menu music starts with the game";
    // The loading screen's first call of the run plays the load sound, the
    // second does not, the third does again.
    // At the end the game stops the music before it closes it.
    EXPECT_EQ("silence load music silence music silence load silence ", g_sCalls)
        << "silent in every contest, back with every results screen";
}

// The live sound loaded from pszName, or null.
CSound* LiveSound(const char* pszName)
{
    // Slots of the table may be empty, and the class is checked before the cast. Names are
    // compared without regard to case and the first match is returned; the caller does not own it.
    for (int i = 0; i < CObject::StaticGetObjectCount(); ++i)
    {
        CObject* pObject = CObject::StaticGetObject(i);
        if (pObject && pObject->IsKindOf(CSound::StaticGetClass()) &&
            static_cast<CSound*>(pObject)->GetFileName() &&
            strcasecmp(static_cast<CSound*>(pObject)->GetFileName(), pszName) == 0)
            return static_cast<CSound*>(pObject);
    }
    return nullptr;
}

TEST_F(GameSoundTest, SoundsOfEveryContestStayLoadedUntilTheGameEnds)
{
    const char* const kShared = "Data/Sounds/All/AS_Amb-N.ogg";
    const char* const kTake = "Data/Sounds/All/AS_Bonus3.ogg";
    const char* const kRopeOnly = "Data/Sounds/Rope/RS_Rope-N.ogg";
    auto start = [](int nSport)
    {
        // The sport is captured by value, because the step runs long after this helper has
        // returned.
        return Do(
            [nSport](CScriptedGame& game)
            {
                game.SetState(CHogathlon::STATE_CONTEST, CHogathlon::ClassOfSportIndex(nSport));
                ASSERT_EQ(CHogathlon::STATE_CONTEST, game.GetState());
            });
    };
    auto leave = Do([](CScriptedGame& game) { game.SetState(CHogathlon::STATE_MENU, nullptr); });
    // Serves only for comparing addresses: the same address later shows that the sound was kept
    // and not loaded anew.
    CSound* pFirst = nullptr;
    Play({
        Wait(2),
        Do([&](CScriptedGame&)
           { EXPECT_EQ(nullptr, LiveSound(kShared)) << "not before a contest"; }),
        start(SPORT_ROPE),
        Do([&](CScriptedGame&) { ASSERT_NE(nullptr, pFirst = LiveSound(kShared)); }),
        Wait(2),
        leave,
        Do(
            [&](CScriptedGame&)
            {
                EXPECT_EQ(pFirst, LiveSound(kShared)) << "kept after the contest";
                EXPECT_NE(nullptr, LiveSound(kTake));
                EXPECT_EQ(nullptr, LiveSound(kRopeOnly)) << "the contest's own are released";
            }),
        start(SPORT_SPRINT),
        Do([&](CScriptedGame&) { EXPECT_EQ(pFirst, LiveSound(kShared)) << "not loaded again"; }),
        Wait(2),
        leave,
        start(SPORT_ROPE),
        Do([&](CScriptedGame&) { EXPECT_NE(nullptr, LiveSound(kRopeOnly)); }),
        leave,
    });
    // Play has returned, so the game is gone, and a sound still found here would have outlived it.
    EXPECT_EQ(nullptr, LiveSound(kShared)) << "released when the game ends";
    EXPECT_EQ(nullptr, LiveSound(kTake));
}
} // namespace
