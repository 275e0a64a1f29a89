/*
 * Keeps the ranked score tables in memory and carries them to and from one file. A caller lays
 * down the defaults first, then each sport's own scores, and lets Load write the saved ones over
 * them; later insertions change the tables until Save writes them back. Load and Save go through
 * the fields in the same order, so a change to one needs the same change in the other. A file that
 * could neither be read nor set aside is remembered, and Save then refuses to replace it.
 */
#include "game/shell/HighscoreTable.h"

#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"
#include "game/shell/SportTable.h"

#include <cstdio>
#include <cstring>

namespace
{
// Shared by Load and Save, so that what one writes the other accepts.
const unsigned int kFileFlags = CFileSystem::OPEN_DISK | CFileSystem::OPEN_CRYPT;

// At most 63 characters, always terminated.
void CopyName(char* pszDest, const char* pszName)
{
    if (pszName == nullptr)
        pszName = "";
    size_t nLength = strnlen(pszName, HIGHSCORE_NAME_SIZE - 1);
    // The source may be the destination itself, as when the last name is set from GetLastName;
    // memmove allows that overlap.
    memmove(pszDest, pszName, nLength);
    // Clears the whole rest and not just one byte: all 64 bytes go into the file, and no remains
    // of a longer name should go with them.
    memset(pszDest + nLength, 0, HIGHSCORE_NAME_SIZE - nLength);
}

// One whole field or nothing: a file that ends inside a field leaves that
// field as it was.
int ReadField(CFileSystem* pFileSys, CFileSystem::FILEHANDLE* pHandle, void* pDest,
              unsigned int nBytes)
{
    // Sized for the longest field, a name. A caller may not ask for more than these 64 bytes.
    unsigned char aBuffer[HIGHSCORE_NAME_SIZE];
    if (pFileSys->ReadFile(pHandle, aBuffer, nBytes) != nBytes)
        return 0;
    memcpy(pDest, aBuffer, nBytes);
    return 1;
}

int ReadName(CFileSystem* pFileSys, CFileSystem::FILEHANDLE* pHandle, char* pszName)
{
    if (!ReadField(pFileSys, pHandle, pszName, HIGHSCORE_NAME_SIZE))
        return 0;
    // A name that fills its 64 bytes ends in the last one: nothing that reads
    // it later may run past the field.
    pszName[HIGHSCORE_NAME_SIZE - 1] = 0;
    return 1;
}

int ReadEntry(CFileSystem* pFileSys, CFileSystem::FILEHANDLE* pHandle, HighscoreEntry& entry)
{
    char szName[HIGHSCORE_NAME_SIZE];
    memcpy(szName, entry.m_szName, sizeof(szName));
    if (!ReadName(pFileSys, pHandle, szName))
        return 0;
    // The name is taken over before the score is read. A file that ends between the two leaves the
    // new name beside the old score.
    memcpy(entry.m_szName, szName, sizeof(szName));
    unsigned char aScore[4];
    if (!ReadField(pFileSys, pHandle, aScore, 4))
        return 0;
    // Put together byte by byte, lowest first, so the result does not depend on the machine's byte
    // order: D2 04 00 00 gives 0x4D2, which is 1234.
    entry.m_nScore =
        static_cast<unsigned int>(aScore[0]) | static_cast<unsigned int>(aScore[1]) << 8 |
        static_cast<unsigned int>(aScore[2]) << 16 | static_cast<unsigned int>(aScore[3]) << 24;
    return 1;
}

int WriteEntry(CFileSystem* pFileSys, CFileSystem::FILEHANDLE* pHandle, const HighscoreEntry& entry)
{
    // The reverse of ReadEntry: a score of 300, 0x12C, becomes 2C 01 00 00.
    unsigned char aScore[4] = {
        static_cast<unsigned char>(entry.m_nScore),
        static_cast<unsigned char>(entry.m_nScore >> 8),
        static_cast<unsigned char>(entry.m_nScore >> 16),
        static_cast<unsigned char>(entry.m_nScore >> 24),
    };
    // Name and score are written separately and not as the whole struct, which keeps an entry at
    // 68 bytes whatever the struct's padding. After a failed name the score is not tried.
    return pFileSys->WriteFile(pHandle, entry.m_szName, HIGHSCORE_NAME_SIZE) ==
               static_cast<unsigned int>(HIGHSCORE_NAME_SIZE) &&
           pFileSys->WriteFile(pHandle, aScore, 4) == 4;
}
} // namespace

HighscoreTable::HighscoreTable() : m_bKeepFile(0)
{
    memset(m_aOverall, 0, sizeof(m_aOverall));
    memset(m_aSports, 0, sizeof(m_aSports));
    memset(m_szLastName, 0, sizeof(m_szLastName));
}

// The scores must come best first. Nothing here sorts them, and Insert relies on that order.
void HighscoreTable::SetDefaults(const char* const apszNames[HIGHSCORE_RANKS],
                                 const unsigned int anScores[HIGHSCORE_RANKS])
{
    for (int k = 0; k < HIGHSCORE_RANKS; ++k)
    {
        CopyName(m_aOverall[k].m_szName, apszNames[k]);
        m_aOverall[k].m_nScore = anScores[k];
        for (int nSport = 0; nSport < SPORT_COUNT; ++nSport)
            m_aSports[nSport][k] = m_aOverall[k];
    }
    SetLastName("");
}

// Rank 3 in kids mode gives "menu_highscore_name_kids_03".
void HighscoreTable::StaticDefaultNameKey(int bKids, int nRank, char* pszDest, unsigned int nSize)
{
    snprintf(pszDest, nSize, bKids ? "menu_highscore_name_kids_%02d" : "menu_highscore_name_%02d",
             nRank);
}

void HighscoreTable::StaticDefaultScores(CConfig* pConfig, unsigned int anScores[HIGHSCORE_RANKS])
{
    for (int k = 0; k < HIGHSCORE_RANKS; ++k)
    {
        char szName[32];
        snprintf(szName, sizeof(szName), "g_Highscore%02d", k + 1);
        // The step through int gives a negative setting a defined result, since a negative float
        // converted straight to unsigned has none.
        anScores[k] = static_cast<unsigned int>(static_cast<int>(pConfig->GetVarFloat(szName)));
    }
}

void HighscoreTable::StaticDefaultSportScores(CConfig* pConfig, int nSport,
                                              const unsigned int anShared[HIGHSCORE_RANKS],
                                              unsigned int anScores[HIGHSCORE_RANKS])
{
    // Null for a sport without a prefix; the whole row then comes from anShared.
    const char* pszPrefix = SportTuningPrefix(nSport);
    for (int k = 0; k < HIGHSCORE_RANKS; ++k)
    {
        char szName[32];
        snprintf(szName, sizeof(szName), "g_%s_Highscore%02d", pszPrefix ? pszPrefix : "", k + 1);
        // GetVarString tells a variable that is not set from one set to 0. The choice is made for
        // each rank, so a row can mix own and shared scores and is best first only if the settings
        // fit together.
        anScores[k] =
            pszPrefix && pConfig->GetVarString(szName)
                ? static_cast<unsigned int>(static_cast<int>(pConfig->GetVarFloat(szName)))
                : anShared[k];
    }
}

// Belongs between SetDefaults and Load: called after Load it would overwrite the saved scores.
void HighscoreTable::SetSportScores(int nSport, const unsigned int anScores[HIGHSCORE_RANKS])
{
    if (nSport < 0 || nSport >= SPORT_COUNT)
        return;
    for (int k = 0; k < HIGHSCORE_RANKS; ++k)
        m_aSports[nSport][k].m_nScore = anScores[k];
}

const char* HighscoreTable::StaticFileName(int bKids)
{
    return bKids ? "Trotters-K.hsc" : "Trotters.hsc";
}

void HighscoreTable::Load(CFileSystem* pFileSys, const char* pszName)
{
    pFileSys->RemoveStaleTemporaries(pszName);
    CResource::StaticClearLoadError();
    CFileSystem::FILEHANDLE* pHandle =
        pFileSys->OpenFile(pszName, CFileSystem::ACCESS_READ, kFileFlags);
    if (pHandle == nullptr)
    {
        // When SetAside returns 0 the old file is still in its place, and the flag keeps Save from
        // replacing it with this table.
        m_bKeepFile = !pFileSys->SetAside(pszName, "Highscore file", "the default highscores");
        return;
    }
    // Drops to 0 at the first incomplete entry, and everything after it keeps its defaults. Of a
    // 100-byte file the first entry takes 68; the 32 left do not fill a name, so the second entry
    // stays as it was.
    int bMore = 1;
    for (int nSport = 0; nSport < SPORT_COUNT && bMore; ++nSport)
    {
        for (int k = 0; k < HIGHSCORE_RANKS && bMore; ++k)
            bMore = ReadEntry(pFileSys, pHandle, m_aSports[nSport][k]);
    }
    for (int k = 0; k < HIGHSCORE_RANKS && bMore; ++k)
        bMore = ReadEntry(pFileSys, pHandle, m_aOverall[k]);
    if (bMore)
        ReadName(pFileSys, pHandle, m_szLastName);
    pFileSys->CloseFile(pHandle);
}

int HighscoreTable::Save(CFileSystem* pFileSys, const char* pszName) const
{
    CTextOutDevice* pOut = pFileSys->GetTextOut();
    if (m_bKeepFile)
    {
        if (pOut)
            pOut->Logf(CTextOutDevice::FORMAT_ERROR,
                       "Highscores not saved: \"%s\" could not be read and stays as it was.\n",
                       pszName);
        return 0;
    }
    CFileSystem::FILEHANDLE* pHandle =
        pFileSys->OpenFile(pszName, CFileSystem::ACCESS_WRITE, kFileFlags);
    if (pHandle == nullptr)
    {
        if (pOut)
            pOut->Logf(CTextOutDevice::FORMAT_ERROR, "Could not write highscore file \"%s\".\n",
                       pszName);
        return 0;
    }
    // Once this is 0, the && in the lines below skips all further writes.
    int bOk = 1;
    for (int nSport = 0; nSport < SPORT_COUNT; ++nSport)
    {
        for (int k = 0; k < HIGHSCORE_RANKS; ++k)
            bOk = bOk && WriteEntry(pFileSys, pHandle, m_aSports[nSport][k]);
    }
    for (int k = 0; k < HIGHSCORE_RANKS; ++k)
        bOk = bOk && WriteEntry(pFileSys, pHandle, m_aOverall[k]);
    bOk = bOk && pFileSys->WriteFile(pHandle, m_szLastName, HIGHSCORE_NAME_SIZE) ==
                     static_cast<unsigned int>(HIGHSCORE_NAME_SIZE);
    // A write that failed half-way is discarded at close: the old file stays.
    pFileSys->CloseFile(pHandle);
    if (!bOk && pOut)
        pOut->Logf(CTextOutDevice::FORMAT_ERROR, "Could not write highscore file \"%s\".\n",
                   pszName);
    return bOk;
}

int HighscoreTable::Insert(HighscoreEntry* pTable, const char* pszName, unsigned int nScore)
{
    for (int i = 0; i < HIGHSCORE_RANKS; ++i)
    {
        // Finds the first weaker entry, which works only on a table sorted best first. With 700,
        // 600, 500, 400, 300, 200, 100 a score of 500 passes the equal one and stops at index 3,
        // rank 4.
        if (nScore > pTable[i].m_nScore)
        {
            // Moves the entries from i on down by one, and the last drops out: at index 3 these
            // are 7 - 1 - 3 = 3 entries. At index 6 the count is 0 and nothing moves.
            memmove(&pTable[i + 1], &pTable[i], (HIGHSCORE_RANKS - 1 - i) * sizeof(pTable[0]));
            CopyName(pTable[i].m_szName, pszName);
            pTable[i].m_nScore = nScore;
            return i + 1;
        }
    }
    return -1;
}

void HighscoreTable::SetLastName(const char* pszName)
{
    CopyName(m_szLastName, pszName);
}

int HighscoreTable::InsertSportScore(const char* pszName, int nSport, unsigned int nScore)
{
    if (nSport < 0 || nSport >= SPORT_COUNT)
        return -1;
    // Insert has no range check of its own, so the sport is tested before the table is picked.
    int nRank = Insert(m_aSports[nSport], pszName, nScore);
    SetLastName(pszName);
    return nRank;
}

int HighscoreTable::InsertTotalScore(const char* pszName, const unsigned int anScores[SPORT_COUNT])
{
    unsigned int nTotal = 0;
    for (int i = 0; i < SPORT_COUNT; ++i)
        nTotal += anScores[i];
    int nRank = Insert(m_aOverall, pszName, nTotal);
    SetLastName(pszName);
    return nRank;
}

// The pointer leads into this object: later insertions show through it, and it ends with the
// table. Null for a sport outside the range.
const HighscoreEntry* HighscoreTable::GetSportTable(int nSport) const
{
    if (nSport < 0 || nSport >= SPORT_COUNT)
        return nullptr;
    return m_aSports[nSport];
}
