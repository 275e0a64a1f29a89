#pragma once

// The champion's ceremony and the medals: the podium, the pigs on its steps
// in their players' colours, the one-player champion with the trophy,
// confetti, the gold, silver and bronze medals and the fanfare. The screens
// that show them load it on entering and release it on leaving; every
// picture has its own screen position (the podium stands in the lower middle
// of the screen, its steps' tops at y 400, 440 and 460). A party's podium
// stands higher, PARTY_RAISE pixels up, to leave room for everyone's ranking
// below it.
//
// Failure policy: a picture or the fanfare that cannot be loaded is left
// out; the screen works without it.

#include "engine/core/Rect.h"

class CFileSystem;
class CRenderDevice;
class CSound;
class CSoundDevice;
class CSprite;

class CCeremony
{
public:
    CCeremony();
    ~CCeremony();

    // Loads everything; the three places wear anPlayers' colours (player
    // index at the first, second and third place; -1 for an empty place).
    // 1 when every file loaded.
    int Load(CFileSystem* pFileSys, CRenderDevice* pDevice, CSoundDevice* pSound,
             const int* anPlayers);
    // Only the medals, for the screens between the sports: the rest is big
    // and waits for the award.
    int LoadMedals(CFileSystem* pFileSys, CRenderDevice* pDevice);
    void Unload();
    // 1 while every picture and the fanfare of the last Load are held.
    int IsComplete() const { return m_bComplete; }

    // The one-player champion on the podium with the trophy, and confetti;
    // fSeconds since the screen was shown moves them.
    void DrawChampion(CRenderDevice* pDevice, float fSeconds) const;
    // A party's podium with the first three on it, and confetti.
    static const int PARTY_RAISE = 190;
    void DrawPodium(CRenderDevice* pDevice, float fSeconds) const;
    // The plain front of step nPlace (0 first, 1 second, 2 third) as the
    // podium picture draws it, nRaise pixels up: below the place's number
    // (STEP_PLATE pixels from the top) the game writes two lines of text,
    // the name and the total of the pig on the step.
    static RECT StaticStepFront(int nPlace, int nRaise);
    static const int STEP_PLATE = 46;
    // A medal for a rating class (2 gold, 1 silver, 0 bronze) with its top
    // left corner at (x, y): MEDAL_WIDTH x MEDAL_HEIGHT.
    static const int MEDAL_WIDTH = 24, MEDAL_HEIGHT = 30;
    void DrawMedal(CRenderDevice* pDevice, int x, int y, int nRating) const;
    // The fanfare, once.
    void PlayFanfare(CSoundDevice* pSound) const;

private:
    void DrawAnimated(CRenderDevice* pDevice, const CSprite* pSprite, float fSeconds,
                      int nRaise) const;

    CSprite* m_pPodium;
    CSprite* m_pChampion;
    CSprite* m_apPlaces[3];
    int m_anPlaces[3];
    CSprite* m_pConfetti;
    CSprite* m_pMedals;
    CSound* m_pFanfare;
    int m_bComplete;
};
