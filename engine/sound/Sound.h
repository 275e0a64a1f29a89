#pragma once

// A sound resource: one Ogg Vorbis file's data and PCM format, loaded once per
// name through the resource cache and released by its holders. A device
// channel that plays the sound keeps its own copy of the decoded samples,
// so a sound may be released while its samples still sit in a channel;
// a stream holds a reference to its sound while it exists.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/files/Resource.h"
#include "engine/sound/Waveform.h"

class CFileSystem;

class ENGINE_API CSound : public CResource
{
    DECLARE_CLASS(CSound)
public:
    CSound();
    ~CSound() override;

    // 1 when the file is an Ogg Vorbis sound; the parameter is unused.
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    void Exit() override;

    CWaveform* GetWaveform() const { return m_pWaveform; }
    CWaveform::FORMAT GetFormat() const { return m_eFormat; }

private:
    CWaveform* m_pWaveform;
    CWaveform::FORMAT m_eFormat;
};
