#pragma once

// Keyframed channels that drive one axis of one bone each: a translation
// along x, y or z, or a turn (pitch, yaw, roll). A channel's keys are spread
// evenly from its start to its end time and interpolated linearly; a bone's
// local matrix at a time is RotationYawPitchRoll(yaw, pitch, roll) x
// Translation(x, y, z) of what its channels give. Sampling a time outside
// the animation yields the identity and stops it.
//
// Script: "animation" name C { time L channel name { bone axis start_time
// end_time framerate keyframes keys ... } }; other words are skipped and
// channel blocks beyond C are ignored.
//
// Failure policy: Init fails for a missing file (logged by the file system),
// another first word, a missing block or value, and a count that the file
// cannot back: a channel count larger than the main block has bytes, or
// fewer key values than the last "keyframes" announced. Nothing is logged.

#include "engine/Export.h"
#include "engine/command/Script.h"
#include "engine/core/Class.h"
#include "engine/core/TArray.h"
#include "engine/files/Resource.h"
#include "engine/scene3d/Matrix4.h"

class ENGINE_API CAnimation : public CResource
{
    DECLARE_CLASS(CAnimation)
public:
    enum AXIS
    {
        AXIS_NONE = 0, // drives nothing
        AXIS_X = 1,
        AXIS_Y = 2,
        AXIS_Z = 3,
        AXIS_PITCH = 4,
        AXIS_YAW = 5,
        AXIS_ROLL = 6,
    };

    struct Channel
    {
        int m_nBone;
        int m_eAxis;
        float m_fStartTime;
        float m_fEndTime;
        float m_fFrameRate;
        int m_nKeyFrames; // as the file announced it
        CTArray<float> m_afKeys;
    };

    CAnimation();
    ~CAnimation() override;

    // The parameter is not read.
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    // Nothing to do: the channels go with the object.
    void Exit() override;

    // Reads the channels from a loaded script; channels held before are
    // dropped first.
    int InitFromScript(const CScript& script);

    void Start() { m_bRunning = 1; }
    void Stop() { m_bRunning = 0; }
    int IsRunning() const { return m_bRunning; }
    float GetLength() const { return m_fLength; }
    int GetChannelCount() const { return m_aChannels.GetCount(); }
    const Channel* GetChannel(int i) const;

    // The bone's local matrix at a time in seconds since the start.
    void GetMatrixAt(int nBone, float fTime, CMatrix4& m);

private:
    void FreeChannels();
    int ReadChannel(const CScript& script, CScript::Block block, Channel& channel);

    CTArray<Channel> m_aChannels;
    int m_bRunning;
    float m_fLength;
};
