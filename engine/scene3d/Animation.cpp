/*
 * Parses a text script into channels of float keys and samples them into one bone's local matrix.
 * Loading goes from the file to a script, then to the main block, then to one nested block per
 * channel, each read through a small token reader that moves a shared cursor. Sampling walks all
 * channels, keeps those of the asked bone and gathers one value per axis before building the
 * matrix. It does not look at the running flag; it only clears it when the time lies outside the
 * animation.
 */
#include "engine/scene3d/Animation.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

IMPLEMENT_CLASS(CAnimation, CResource);

namespace
{
const unsigned int MAX_TOKEN = 1024;

struct AxisWord
{
    const char* pszWord;
    int nAxis;
};

const AxisWord g_aAxisWords[] = {
    {"x", CAnimation::AXIS_X},     {"y", CAnimation::AXIS_Y},
    {"z", CAnimation::AXIS_Z},     {"pitch", CAnimation::AXIS_PITCH},
    {"yaw", CAnimation::AXIS_YAW}, {"ROLL", CAnimation::AXIS_ROLL},
};

// Reads words and numbers from a block. It holds references, so the script and the block must
// outlive it, and what it reads moves the caller's block forward. Each call reuses m_szToken, so a
// word has to be used before the next one is fetched.
class CAnimationReader
{
public:
    CAnimationReader(const CScript& script, CScript::Block& block)
        : m_Script(script), m_Block(block)
    {
    }
    const char* Next() { return m_Script.GetNextToken(m_szToken, sizeof(m_szToken), m_Block); }
    // Fails only when the block has no more words. Text that is not a number reads as 0, as atof
    // gives no error.
    int Float(float& f)
    {
        const char* psz = Next();
        if (psz == nullptr)
            return 0;
        f = static_cast<float>(atof(psz));
        return 1;
    }
    // Like Float, fails only at the end of the block: "12x" reads as 12 and "abc" as 0.
    int Int(long& n)
    {
        const char* psz = Next();
        if (psz == nullptr)
            return 0;
        n = strtol(psz, nullptr, 10);
        return 1;
    }
    // Bytes left in the block: a bound on how many more words it holds.
    size_t GetRemaining() const
    {
        return m_Block.m_pEnd > m_Block.m_pBegin
                   ? static_cast<size_t>(m_Block.m_pEnd - m_Block.m_pBegin)
                   : 0;
    }

private:
    const CScript& m_Script;
    CScript::Block& m_Block;
    char m_szToken[MAX_TOKEN];
};
} // namespace

CAnimation::CAnimation() : m_bRunning(0), m_fLength(0.0f) {}

CAnimation::~CAnimation()
{
    FreeChannels();
}

// The script can be local because the channels keep converted numbers, not pointers into its text.
int CAnimation::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    CScript script;
    if (!script.Init(pFileSys, pszFileName, CScript::FORMAT_TEXT))
        return 0;
    return InitFromScript(script);
}

void CAnimation::Exit() {}

// The key arrays are emptied while the channels that hold them still exist.
void CAnimation::FreeChannels()
{
    for (int i = 0; i < m_aChannels.GetCount(); ++i)
        m_aChannels[i].m_afKeys.RemoveAll();
    m_aChannels.RemoveAll();
}

// Null for an index out of range. The pointer leads into the channel array, so it must not be kept
// across another load.
const CAnimation::Channel* CAnimation::GetChannel(int i) const
{
    return i >= 0 && i < m_aChannels.GetCount() ? &m_aChannels[i] : nullptr;
}

int CAnimation::InitFromScript(const CScript& script)
{
    FreeChannels();
    m_fLength = 0.0f;
    CScript::Block cursor;
    script.GetInitialBlock(cursor);
    // The reader and GetNextBlock share the cursor, so the block search carries on after the last
    // word read. The name is consumed but not stored.
    CAnimationReader r(script, cursor);
    const char* psz = r.Next();
    long nChannels;
    CScript::Block body;
    if (psz == nullptr || strcmp(psz, "animation") != 0 || r.Next() == nullptr ||
        !r.Int(nChannels) || !script.GetNextBlock(body, cursor))
        return 0;
    // Every channel takes bytes of the block; a count beyond them is not
    // backed by the file and would only reserve memory.
    if (nChannels < 0 ||
        static_cast<size_t>(nChannels) > static_cast<size_t>(body.m_pEnd - body.m_pBegin))
        return 0;
    // From here on a failure leaves the channels read so far in place; the next load or the
    // destructor drops them.
    m_aChannels.AddCount(static_cast<int>(nChannels));

    CAnimationReader b(script, body);
    int nChannel = 0;
    while ((psz = b.Next()) != nullptr)
    {
        if (strcmp(psz, "time") == 0)
        {
            if (!b.Float(m_fLength))
                return 0;
        }
        else if (strcmp(psz, "channel") == 0)
        {
            CScript::Block channelBlock;
            if (b.Next() == nullptr || !script.GetNextBlock(channelBlock, body))
                return 0;
            // The block was already taken from the body, so a channel beyond the announced count
            // is passed over without being parsed.
            if (nChannel < m_aChannels.GetCount() &&
                !ReadChannel(script, channelBlock, m_aChannels[nChannel]))
                return 0;
            ++nChannel;
        }
    }
    return 1;
}

// Entries may come in any order except that "keyframes" must precede "keys", which takes its count
// from the channel. The block is passed by value, so reading it does not move the caller's copy.
int CAnimation::ReadChannel(const CScript& script, CScript::Block block, Channel& channel)
{
    CAnimationReader r(script, block);
    const char* psz;
    while ((psz = r.Next()) != nullptr)
    {
        if (strcmp(psz, "bone") == 0)
        {
            long n;
            if (!r.Int(n))
                return 0;
            channel.m_nBone = static_cast<int>(n);
        }
        else if (strcmp(psz, "axis") == 0)
        {
            if ((psz = r.Next()) == nullptr)
                return 0;
            // A word that matches no entry leaves the channel's axis as it was.
            for (const AxisWord& w : g_aAxisWords)
                if (strcmp(psz, w.pszWord) == 0)
                    channel.m_eAxis = w.nAxis;
        }
        else if (strcmp(psz, "start_time") == 0)
        {
            if (!r.Float(channel.m_fStartTime))
                return 0;
        }
        else if (strcmp(psz, "end_time") == 0)
        {
            if (!r.Float(channel.m_fEndTime))
                return 0;
        }
        else if (strcmp(psz, "framerate") == 0)
        {
            if (!r.Float(channel.m_fFrameRate))
                return 0;
        }
        else if (strcmp(psz, "keyframes") == 0)
        {
            long n;
            if (!r.Int(n))
                return 0;
            // Clamped because long can be wider than int: -3 becomes 0, and 5000000000 becomes
            // 2147483647, which the size check under "keys" refuses for any smaller block.
            channel.m_nKeyFrames = n < 0 ? 0 : n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n);
        }
        else if (strcmp(psz, "keys") == 0)
        {
            // Each key is a word of at least one byte and a separator, so
            // the block bounds what may be reserved up front.
            const int nKeys = channel.m_nKeyFrames;
            if (static_cast<size_t>(nKeys) > r.GetRemaining())
                return 0;
            for (int k = 0; k < nKeys; ++k)
            {
                float f;
                if (!r.Float(f))
                    return 0;
                channel.m_afKeys.Add(f);
            }
        }
    }
    return 1;
}

void CAnimation::GetMatrixAt(int nBone, float fTime, CMatrix4& m)
{
    if (fTime < 0.0f || fTime > m_fLength)
    {
        m = CMatrix4::Identity();
        m_bRunning = 0;
        return;
    }
    float afValue[7] = {}; // by axis; 0 unused
    for (int c = 0; c < m_aChannels.GetCount(); ++c)
    {
        // Channels are taken in order, so a later one for the same bone and axis replaces the
        // earlier value. The axis test also keeps the index inside afValue.
        const Channel& channel = m_aChannels[c];
        if (channel.m_nBone != nBone || channel.m_eAxis < AXIS_X || channel.m_eAxis > AXIS_ROLL)
            continue;
        float& fValue = afValue[channel.m_eAxis];
        if (fTime < channel.m_fStartTime || fTime > channel.m_fEndTime)
        {
            fValue = 0.0f;
            continue;
        }
        const int nKeys = channel.m_nKeyFrames;
        const int nHeld = channel.m_afKeys.GetCount();
        // Bounded by the keys really held as well, since a block may announce a count without
        // listing keys.
        const int nLimit = nKeys < nHeld ? nKeys : nHeld;
        // Truncated in float first: a product beyond the int range has no
        // next key anyway, and converting it would be undefined.
        float fFrame = std::trunc(fTime * channel.m_fFrameRate);
        // Written as a negation so that a NaN is refused too. Interpolation needs a following key,
        // so the last key never starts a step.
        if (!(fFrame >= 0.0f) || fFrame + 1.0f >= static_cast<float>(nLimit))
            continue;
        int i = static_cast<int>(fFrame);
        // Checked again in integers, because a large limit may have been rounded when converted to
        // float.
        if (i + 1 >= nLimit)
            continue;
        // For 10 keys from 0 to 2 s at framerate 5, time 0.5 gives frame 2, a step of 0.2, t0 =
        // 0.4, t1 = 0.6 and u = 0.5, halfway between keys 2 and 3.
        float fStep = (channel.m_fEndTime - channel.m_fStartTime) / nKeys;
        float t0 = channel.m_fStartTime + i * fStep;
        float t1 = channel.m_fStartTime + (i + 1) * fStep;
        float u = (fTime - t0) / (t1 - t0);
        fValue = channel.m_afKeys[i] + u * (channel.m_afKeys[i + 1] - channel.m_afKeys[i]);
    }
    // The turn acts before the translation, so the offset is not rotated. A bone without channels
    // has only zeros here and gets the identity.
    m = CMatrix4::RotationYawPitchRoll(afValue[AXIS_YAW], afValue[AXIS_PITCH], afValue[AXIS_ROLL]) *
        CMatrix4::Translation(afValue[AXIS_X], afValue[AXIS_Y], afValue[AXIS_Z]);
}
