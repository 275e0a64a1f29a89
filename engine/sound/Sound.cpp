/*
 * Loads a waveform into an object the sound owns; Exit returns to the empty state, null and
 * FORMAT_NONE, and serves destruction, reloading and failed loads alike.
 */
#include "engine/sound/Sound.h"

#include <new>

IMPLEMENT_CLASS(CSound, CResource);

CSound::CSound() : m_pWaveform(nullptr), m_eFormat(CWaveform::FORMAT_NONE) {}

CSound::~CSound()
{
    Exit();
}

int CSound::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    Exit();
    m_pWaveform = new (std::nothrow) CWaveform;
    if (m_pWaveform == nullptr)
        return 0;
    m_eFormat = m_pWaveform->Init(pFileSys, pszFileName);
    if (m_eFormat == CWaveform::FORMAT_NONE)
    {
        Exit();
        return 0;
    }
    return 1;
}

void CSound::Exit()
{
    delete m_pWaveform;
    m_pWaveform = nullptr;
    m_eFormat = CWaveform::FORMAT_NONE;
}
