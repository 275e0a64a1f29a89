/*
 * Loads, draws and frees the pictures and the fanfare of the award scenes. Load fetches the full
 * set and LoadMedals the medals alone; both begin with Unload, so a second load replaces the first
 * and whatever was not loaded stays null. The drawing methods keep no clock: the caller passes the
 * seconds elapsed, from which each animation's frame is worked out. A missing picture is skipped,
 * so a partly loaded scene still draws what it has.
 */
#include "game/shell/Ceremony.h"

#include "engine/files/Resource.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDevice.h"
#include "game/contests/PlayerColours.h"

#include <string>

namespace
{
const unsigned long kKeyGreen = 0x0000FF00;

// Returns null when the resource cannot be built. Player 0 or below keeps the picture's own
// colours.
CSprite* LoadSprite(CFileSystem* pFileSys, CRenderDevice* pDevice, const char* pszName, int nPlayer)
{
    CSprite* pSprite = static_cast<CSprite*>(
        CResource::StaticConstructResource(CSprite::StaticGetClass(), pFileSys, pszName, nullptr));
    if (pSprite == nullptr)
        return nullptr;
    // Repainted before the device makes its copy.
    if (nPlayer > 0)
        CPlayerColours::StaticRecolour(pSprite, nPlayer);
    pSprite->SetColorKey(pDevice->ColorToBBColor(kKeyGreen));
    pSprite->PreCache(pDevice);
    return pSprite;
}

// Takes the pointer by reference to null it, so that a repeated Unload cannot release the same
// sprite twice.
void Release(CSprite*& pSprite)
{
    if (pSprite)
        pSprite->Release();
    pSprite = nullptr;
}

void DrawFrame(CRenderDevice* pDevice, const CSprite* pSprite, unsigned int nFrame, int dx, int dy)
{
    CSprite* p = const_cast<CSprite*>(pSprite);
    if (p == nullptr || p->GetFrameCount() == 0)
        return;
    // The remainder makes every animation loop and keeps the index in range; the empty sprite was
    // turned away above, as it would divide by zero.
    CSprite::Frame* pFrame = p->GetFrame(nFrame % p->GetFrameCount());
    if (pFrame && p->GetSurface(pFrame->nSurface))
        pDevice->DrawSurface(pFrame->x + dx, pFrame->y + dy, p->GetSurface(pFrame->nSurface), 1,
                             &pFrame->rcSource);
}
} // namespace

CCeremony::CCeremony()
    : m_pPodium(nullptr), m_pChampion(nullptr), m_apPlaces(), m_anPlaces{-1, -1, -1},
      m_pConfetti(nullptr), m_pMedals(nullptr), m_pFanfare(nullptr), m_bComplete(0)
{
}

CCeremony::~CCeremony()
{
    Unload();
}

int CCeremony::LoadMedals(CFileSystem* pFileSys, CRenderDevice* pDevice)
{
    Unload();
    m_pMedals = LoadSprite(pFileSys, pDevice, "Data/Surfaces/UI/Medals.spr", 0);
    return m_pMedals != nullptr;
}

// A failed picture does not stop the rest from loading; it only makes the result 0. With anPlayers
// null no place is loaded, and that is no failure.
int CCeremony::Load(CFileSystem* pFileSys, CRenderDevice* pDevice, CSoundDevice* pSound,
                    const int* anPlayers)
{
    Unload();
    const std::string strUI = "Data/Surfaces/UI/";
    m_pPodium = LoadSprite(pFileSys, pDevice, (strUI + "AWARD_Podium.spr").c_str(), 0);
    m_pChampion = LoadSprite(pFileSys, pDevice, (strUI + "AWARD_Champion.spr").c_str(), 0);
    m_pConfetti = LoadSprite(pFileSys, pDevice, (strUI + "AWARD_Confetti.spr").c_str(), 0);
    m_pMedals = LoadSprite(pFileSys, pDevice, (strUI + "Medals.spr").c_str(), 0);
    int bOk = m_pPodium && m_pChampion && m_pConfetti && m_pMedals;
    for (int i = 0; i < 3; ++i)
    {
        m_anPlaces[i] = anPlayers ? anPlayers[i] : -1;
        // An empty place keeps the null that Unload left, and bOk is untouched.
        if (m_anPlaces[i] < 0)
            continue;
        std::string strName = strUI + "AWARD_Place" + std::to_string(i + 1) + ".spr";
        m_apPlaces[i] = LoadSprite(pFileSys, pDevice, strName.c_str(), m_anPlaces[i]);
        bOk = bOk && m_apPlaces[i];
    }
    m_pFanfare = static_cast<CSound*>(CResource::StaticConstructResource(
        CSound::StaticGetClass(), pFileSys, "Data/Sounds/UI/UI_Fanfare.ogg", nullptr));
    if (m_pFanfare && pSound)
        pSound->PreCacheSound(CSoundDevice::CHANNEL_ANY, m_pFanfare);
    // The fanfare counts towards completeness even when there is no sound device.
    m_bComplete = bOk && m_pFanfare;
    return m_bComplete;
}

void CCeremony::Unload()
{
    Release(m_pPodium);
    Release(m_pChampion);
    for (CSprite*& pPlace : m_apPlaces)
        Release(pPlace);
    Release(m_pConfetti);
    Release(m_pMedals);
    if (m_pFanfare)
        m_pFanfare->Release();
    m_pFanfare = nullptr;
    m_bComplete = 0;
}

// At 12 frames per second, 1.5 seconds gives frame 18, which a sprite of 10 frames shows as frame
// 8. A positive nRaise moves the picture up.
void CCeremony::DrawAnimated(CRenderDevice* pDevice, const CSprite* pSprite, float fSeconds,
                             int nRaise) const
{
    CSprite* p = const_cast<CSprite*>(pSprite);
    if (p)
        DrawFrame(pDevice, p, static_cast<unsigned int>(fSeconds * p->GetFPS()), 0, -nRaise);
}

void CCeremony::DrawChampion(CRenderDevice* pDevice, float fSeconds) const
{
    DrawFrame(pDevice, m_pPodium, 0, 0, 0);
    DrawAnimated(pDevice, m_pChampion, fSeconds, 0);
    DrawAnimated(pDevice, m_pConfetti, fSeconds, 0);
}

void CCeremony::DrawPodium(CRenderDevice* pDevice, float fSeconds) const
{
    // DrawFrame takes a plain offset, so the raise is negated here, while DrawAnimated negates it
    // itself. Both must match or the figures leave their steps.
    DrawFrame(pDevice, m_pPodium, 0, 0, -PARTY_RAISE);
    for (const CSprite* pPlace : m_apPlaces)
        DrawAnimated(pDevice, pPlace, fSeconds, PARTY_RAISE);
    // The confetti falls over the whole screen, ranking and all.
    DrawAnimated(pDevice, m_pConfetti, fSeconds, 0);
}

RECT CCeremony::StaticStepFront(int nPlace, int nRaise)
{
    // As the podium picture draws them: centres, tops, one width and one
    // bottom for all three.
    static const int s_anCentre[3] = {400, 268, 532}, s_anTop[3] = {400, 440, 460};
    const int nWidth = 132, nBottom = 560;
    // Places count from 0 and are clamped to 0..2. Place 1 with no raise gives left 202, top 440,
    // right 334, bottom 560, its right edge meeting the left edge of place 0.
    int i = nPlace < 0 ? 0 : (nPlace > 2 ? 2 : nPlace);
    return RECT{s_anCentre[i] - nWidth / 2, s_anTop[i] - nRaise, s_anCentre[i] + nWidth / 2,
                nBottom - nRaise};
}

void CCeremony::DrawMedal(CRenderDevice* pDevice, int x, int y, int nRating) const
{
    // Frame 0 is gold.
    if (nRating >= 0 && nRating <= 2)
        DrawFrame(pDevice, m_pMedals, static_cast<unsigned int>(2 - nRating), x, y);
}

void CCeremony::PlayFanfare(CSoundDevice* pSound) const
{
    if (pSound && m_pFanfare)
        pSound->PlaySoundA(CSoundDevice::CHANNEL_ANY, m_pFanfare, 0);
}
