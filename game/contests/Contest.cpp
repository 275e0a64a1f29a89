/*
 * Gives a contest its display sprites, portrait and sounds, and runs the part of a tick that does
 * not depend on the event. Init stores the game pointer and loads through the Load helpers; Exit
 * hands the same resources back through StaticRelease. In a tick the clocks advance first, then a
 * leave event may end the contest, and only then does the rhythm run, returning cue bits that
 * PlayCues turns into sounds. The helpers reach the file system, the devices and the configuration
 * through m_pGame, so Init must come before them.
 */
#include "game/contests/Contest.h"

#include "engine/command/Config.h"
#include "engine/core/Timer.h"
#include "engine/files/Resource.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/TileMap.h"
#include "engine/input/InputDevice.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDevice.h"
#include "engine/ui/Language.h"
#include "game/contests/PlayerColours.h"
#include "game/shell/Hogathlon.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

IMPLEMENT_CLASS(CContest, CObject);

float CContest::ms_fKeyHelpPos = 0.0f;

namespace
{
const unsigned long kKeyGreen = 0x0000FF00;
} // namespace

// The null pointers matter: Init calls Exit before loading anything, and Exit releases whatever is
// not null. A loop channel of -1 means that no loop is playing.
CContest::CContest()
    : m_pGame(nullptr), m_pDisplay(nullptr), m_pPowerBar(nullptr), m_pHearts(nullptr),
      m_pKeyHelp(nullptr), m_pHead(nullptr), m_pRatingText(nullptr), m_pAmbN(nullptr),
      m_pAmbA(nullptr), m_pAmbE(nullptr), m_pAmbS(nullptr), m_pAmbRN(nullptr), m_pAmbRG(nullptr),
      m_pAmbRB(nullptr), m_pSndBonus(nullptr), m_pSndDefaulted(nullptr), m_pSndBlink(nullptr),
      m_apBonusTakes(), m_nLastBonusTake(0), m_LoopChannel(-1)
{
}

CContest::~CContest() {}

// Returns 0 at the first required resource that fails to load. What was loaded before stays in the
// members until Exit, or the next Init, releases it.
int CContest::Init(CHogathlon* pGame)
{
    // Drops the resources of an earlier Init, whose pointers would otherwise be overwritten and
    // their references lost.
    Exit();
    // Must be set before the first load, because the loaders take the file system and devices from
    // it.
    m_pGame = pGame;
    m_pDisplay = LoadSprite(pGame->IsKids() ? "Data/Surfaces/UI/Display_TB-K.spr"
                                            : "Data/Surfaces/UI/Display_TB.spr");
    if (m_pDisplay == nullptr)
        return 0;
    if ((m_pPowerBar = LoadSprite("Data/Surfaces/UI/Powerbar.spr")) == nullptr)
        return 0;
    if ((m_pHearts = LoadSprite("Data/Surfaces/UI/Hearts.spr")) == nullptr)
        return 0;
    if ((m_pHead = LoadSurface("Data/Surfaces/UI/Head.tga")) == nullptr)
        return 0;
    // Pairs with apszSounds by index, so both lists must keep the same order and length, and the
    // count passed to LoadSounds must match.
    CSound** const appSounds[] = {&m_pAmbN,         &m_pAmbA,    &m_pAmbE,  &m_pAmbS,
                                  &m_pAmbRN,        &m_pAmbRG,   &m_pAmbRB, &m_pSndBonus,
                                  &m_pSndDefaulted, &m_pSndBlink};
    const char* const apszSounds[] = {
        "Data/Sounds/All/AS_Amb-N.ogg",     "Data/Sounds/All/AS_Amb-A.ogg",
        "Data/Sounds/All/AS_Amb-E.ogg",     "Data/Sounds/All/AS_Amb-S.ogg",
        "Data/Sounds/All/AS_Amb-RN.ogg",    "Data/Sounds/All/AS_Amb-RG.ogg",
        "Data/Sounds/All/AS_Amb-RB.ogg",    "Data/Sounds/All/AS_Bonus.ogg",
        "Data/Sounds/All/AS_Defaulted.ogg", "Data/Sounds/All/AS_Blink.ogg",
    };
    if (!LoadSounds(appSounds, apszSounds, 10))
        return 0;
    const char* const apszTakes[] = {"Data/Sounds/All/AS_Bonus2.ogg",
                                     "Data/Sounds/All/AS_Bonus3.ogg",
                                     "Data/Sounds/All/AS_Bonus4.ogg"};
    // The extra takes are optional: a failed load leaves a null, which PickBonusTake skips, and
    // Init still succeeds.
    for (int i = 0; i < 3; ++i)
        m_apBonusTakes[i] = LoadSound(apszTakes[i]);
    // Every contest plays these: decoded once for the game's life.
    CSound* const apShared[] = {m_pAmbN,          m_pAmbA,     m_pAmbE,           m_pAmbS,
                                m_pAmbRN,         m_pAmbRG,    m_pAmbRB,          m_pSndBonus,
                                m_pSndDefaulted,  m_pSndBlink, m_apBonusTakes[0], m_apBonusTakes[1],
                                m_apBonusTakes[2]};
    pGame->KeepSounds(apShared, static_cast<int>(std::size(apShared)));
    ReadExitDelay(pGame->GetConfig());
    return 1;
}

// Can be called repeatedly or after a failed Init, since each release skips null pointers and
// clears the ones it frees.
void CContest::Exit()
{
    CSound** const appSounds[] = {&m_pAmbN,         &m_pAmbA,    &m_pAmbE,  &m_pAmbS,
                                  &m_pAmbRN,        &m_pAmbRG,   &m_pAmbRB, &m_pSndBonus,
                                  &m_pSndDefaulted, &m_pSndBlink};
    StaticRelease(appSounds, 10);
    for (CSound*& pTake : m_apBonusTakes)
        StaticRelease(pTake);
    StaticRelease(m_pHead);
    StaticRelease(m_pHearts);
    StaticRelease(m_pPowerBar);
    StaticRelease(m_pDisplay);
}

void CContest::OnTick(int64_t nDt)
{
    int64_t nNow = m_pGame->GetTimer()->GetTime();
    AdvanceClocks(nDt, nNow);

    CInputDevice* pInput = m_pGame->GetInputDevice();
    for (CTList<CInputDevice::Event>::Iterator it = pInput->BeginEvents(); !it.IsEnd(); ++it)
    {
        const CInputDevice::Event& event = *it;
        // A gamepad's B leaves as Escape does.
        if (IsLeaveEvent(event.nType == CInputDevice::EVENT_KEYUP,
                         event.nType == CInputDevice::EVENT_MOUSEUP,
                         CInputDevice::StaticGetMenuKey(static_cast<unsigned int>(event.nCode)),
                         nNow))
        {
            // The game deletes this contest before SetState returns.
            m_pGame->SetState(m_pGame->GetMode() == CHogathlon::MODE_TRAINING
                                  ? CHogathlon::STATE_RESULTS
                                  : CHogathlon::STATE_PRELIMINARY,
                              nullptr);
            // The object and its members are gone here, so the rest of the tick, rhythm and cues
            // included, must be skipped.
            return;
        }
    }

    PlayCues(TickRhythm(nDt));
}

// Picks one of the texts of the score's rating class at random. With a configured count of 3 the
// index is 0, 1 or 2.
const char* CContest::GetRatingText(unsigned int nScore)
{
    int nClass = GetRatingClass(nScore);
    int nCount = static_cast<int>(
        m_pGame->GetConfig()->GetVarFloat(CContestRules::StaticRatingCountVar(nClass)));
    // A count below 1 would divide by zero: the first text stands alone.
    int nIndex = nCount > 1 ? rand() % nCount : 0;
    char szKey[64];
    CContestRules::StaticRatingKey(nClass, m_pGame->IsKids(), nIndex, szKey, sizeof(szKey));
    return m_pGame->GetLanguage()->FindTextA(szKey);
}

void CContest::PlayCrowdReaction()
{
    int nClass = GetRatingClass(static_cast<unsigned int>(m_Score));
    PlayOnce(nClass == 2 ? m_pAmbRG : nClass == 1 ? m_pAmbRN : m_pAmbRB);
}

// Returns null if the resource cannot be loaded. Recolouring comes before the pre-caching, so that
// the device prepares the final colours. The caller keeps the reference and gives it back with
// StaticRelease.
CSprite* CContest::LoadSprite(const char* pszName)
{
    CSprite* pSprite = static_cast<CSprite*>(CResource::StaticConstructResource(
        CSprite::StaticGetClass(), m_pGame->GetFileSys(), pszName, nullptr));
    if (pSprite == nullptr)
        return nullptr;
    if (WearsPlayerColours(pszName))
        CPlayerColours::StaticRecolour(pSprite, PlayerColourSet());
    CRenderDevice* pDevice = m_pGame->GetRenderDevice();
    pSprite->SetColorKey(pDevice->ColorToBBColor(kKeyGreen));
    pSprite->PreCache(pDevice);
    return pSprite;
}

CSurface* CContest::LoadSurface(const char* pszName)
{
    CSurface* pSurface = static_cast<CSurface*>(CResource::StaticConstructResource(
        CSurface::StaticGetClass(), m_pGame->GetFileSys(), pszName, nullptr));
    if (pSurface == nullptr)
        return nullptr;
    if (WearsPlayerColours(pszName))
        CPlayerColours::StaticRecolour(pSurface, PlayerColourSet());
    CRenderDevice* pDevice = m_pGame->GetRenderDevice();
    pSurface->SetColorKey(pDevice->ColorToBBColor(kKeyGreen));
    pDevice->PreCacheSurface(pSurface);
    return pSurface;
}

// Outside multiplayer the set is 0, whoever plays.
int CContest::PlayerColourSet() const
{
    return m_pGame->GetMode() == CHogathlon::MODE_MULTIPLAYER ? m_pGame->GetCurrentPlayer() : 0;
}

// The order of the tests counts: the portrait lies in the UI folder and ends in .tga, so either
// later test would refuse it. A name that no test catches is recoloured, so a new kind of picture
// that must keep its colours needs a rule here.
int CContest::WearsPlayerColours(const char* pszName)
{
    // The pig's animations and the head-up portrait; not the backgrounds,
    // the display (its bar segments share the shorts' yellow), the track and
    // hurdle tiles or the key help pictures.
    if (strcmp(pszName, "Data/Surfaces/UI/Head.tga") == 0)
        return 1;
    const char* pszUI = "Data/Surfaces/UI/";
    if (strncmp(pszName, pszUI, strlen(pszUI)) == 0)
        return 0;
    size_t n = strlen(pszName);
    for (const char* pszEnd : {".tga", "_Keys.spr", "_Tiles.spr"})
    {
        size_t m = strlen(pszEnd);
        // The length test comes first because n - m is unsigned and would wrap for a name shorter
        // than the ending.
        if (n >= m && strcmp(pszName + n - m, pszEnd) == 0)
            return 0;
    }
    return 1;
}

CSound* CContest::LoadSound(const char* pszName)
{
    CSound* pSound = static_cast<CSound*>(CResource::StaticConstructResource(
        CSound::StaticGetClass(), m_pGame->GetFileSys(), pszName, nullptr));
    if (pSound == nullptr)
        return nullptr;
    m_pGame->GetSoundDevice()->PreCacheSound(CSoundDevice::CHANNEL_ANY, pSound);
    return pSound;
}

// Fills the callers' pointers in place and stops at the first failure: earlier sounds stay loaded,
// the failed one is null and later ones are untouched.
int CContest::LoadSounds(CSound** const* appSounds, const char* const* apszNames, int nCount)
{
    for (int i = 0; i < nCount; ++i)
    {
        if ((*appSounds[i] = LoadSound(apszNames[i])) == nullptr)
            return 0;
    }
    return 1;
}

void CContest::StaticRelease(CSound** const* appSounds, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        StaticRelease(*appSounds[i]);
}

CTileMap* CContest::LoadTileMap(const char* pszName)
{
    return static_cast<CTileMap*>(CResource::StaticConstructResource(
        CTileMap::StaticGetClass(), m_pGame->GetFileSys(), pszName, nullptr));
}

// Takes the pointer by reference to clear the caller's own copy, so a second release does nothing.
void CContest::StaticRelease(CSprite*& pSprite)
{
    if (pSprite)
        pSprite->Release();
    pSprite = nullptr;
}

void CContest::StaticRelease(CSurface*& pSurface)
{
    if (pSurface)
        pSurface->Release();
    pSurface = nullptr;
}

void CContest::StaticRelease(CSound*& pSound)
{
    if (pSound)
        pSound->Release();
    pSound = nullptr;
}

void CContest::StaticRelease(CTileMap*& pMap)
{
    if (pMap)
        pMap->Release();
    pMap = nullptr;
}

// The sprites must be loaded already, as null entries are not checked, and both output arrays need
// room for nCount values.
void CContest::StaticReadFrames(CSprite* const* apSprites, int nCount, int* anFrames, float* afFps)
{
    for (int i = 0; i < nCount; ++i)
    {
        anFrames[i] = static_cast<int>(apSprites[i]->GetFrameCount());
        afFps[i] = apSprites[i]->GetFPS();
    }
}

int CContest::PlayOnce(CSound* pSound)
{
    if (pSound == nullptr)
        return -1;
    return m_pGame->GetSoundDevice()->PlaySoundA(CSoundDevice::CHANNEL_ANY, pSound, 0);
}

// The caller must keep the returned channel in m_LoopChannel for StopLoop to find it; the -1 for a
// null sound fits there as well.
int CContest::PlayLoop(CSound* pSound)
{
    if (pSound == nullptr)
        return -1;
    return m_pGame->GetSoundDevice()->PlaySoundA(CSoundDevice::CHANNEL_ANY, pSound,
                                                 CSoundDevice::PLAY_LOOPING);
}

// The bits are tested independently, so one tick can start several sounds.
void CContest::PlayCues(unsigned int nCues)
{
    if (nCues & CUE_BONUS)
        PlayOnce(PickBonusTake());
    if (nCues & CUE_WARNING)
        PlayOnce(m_pAmbA);
    if (nCues & CUE_DEFAULTED)
        PlayOnce(m_pSndDefaulted);
    if (nCues & CUE_BLINK)
        PlayOnce(m_pSndBlink);
}

CSound* CContest::PickBonusTake()
{
    CSound* apTakes[4] = {m_pSndBonus};
    int nTakes = 1;
    for (CSound* pTake : m_apBonusTakes)
    {
        if (pTake)
            apTakes[nTakes++] = pTake;
    }
    // With a single take there is nothing to alternate with, and the modulus below would be zero.
    if (nTakes < 2)
        return m_pSndBonus;
    // Steps on by 1 to nTakes - 1 places, so the same index never comes twice running. With four
    // takes, a last index of 2 and a random part of 1, (2 + 1 + 1) % 4 gives 0. The inner modulus
    // brings the remembered index into range if fewer takes are loaded now.
    m_nLastBonusTake = (m_nLastBonusTake % nTakes + 1 + rand() % (nTakes - 1)) % nTakes;
    return apTakes[m_nLastBonusTake];
}

// The channel is forgotten after stopping, so a repeated call cannot stop a sound that has since
// taken that channel.
void CContest::StopLoop()
{
    if (m_LoopChannel != -1 && m_pGame)
        m_pGame->GetSoundDevice()->StopSound(m_LoopChannel, 0);
    m_LoopChannel = -1;
}

// Looks only for keys going down and leaves the events in the list, so other readers in the same
// tick still see them.
int CContest::HasKeyPress() const
{
    CInputDevice* pInput = m_pGame->GetInputDevice();
    for (CTList<CInputDevice::Event>::Iterator it = pInput->BeginEvents(); !it.IsEnd(); ++it)
    {
        if ((*it).nType == CInputDevice::EVENT_KEYDOWN)
            return 1;
    }
    return 0;
}
