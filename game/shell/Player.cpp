/*
 * Keeps a player's name as an owned heap copy beside scores that start at 0.
 */
#include "game/shell/Player.h"

#include <cstdlib>
#include <cstring>

Player::Player() : m_pszName(nullptr)
{
    ClearScores();
}

Player::~Player()
{
    free(m_pszName);
}

void Player::SetName(const char* pszName)
{
    // Copied before the old name is freed, so pszName may be the present name.
    char* pszCopy = strdup(pszName ? pszName : "");
    free(m_pszName);
    m_pszName = pszCopy;
}

void Player::ClearScores()
{
    for (unsigned int& nScore : m_anScores)
        nScore = 0;
}

unsigned int Player::GetTotal() const
{
    unsigned int nTotal = 0;
    for (unsigned int nScore : m_anScores)
        nTotal += nScore;
    return nTotal;
}
