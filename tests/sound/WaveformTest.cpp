/*
 * Encodes two short tones to Ogg Vorbis in memory and checks that the static converter functions
 * of CWaveform turn them back into the PCM that vorbisfile yields. The encoded tones are built
 * once and shared by the fixture's tests, which read them without changing them. A conversion runs
 * open, read, optionally reset, then close, with all its state behind an untyped handle that the
 * caller holds. Other tests feed in data that cannot be decoded, and call the memory source's
 * callbacks directly without any stream.
 */
#include "engine/sound/Waveform.h"
#include "tests/sound/OggMaker.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// What vorbisfile gives directly for the same file, read from a temporary
// file with its own stdio source.
std::vector<char> PlainDecode(const std::vector<unsigned char>& abOgg)
{
    // mkstemp writes the real name over the X characters, so this must be a writable array and not
    // a pointer to a literal. Afterwards it holds the path that ov_fopen and unlink use.
    char szPath[] = "/tmp/trotters-waveform-XXXXXX";
    int nFd = mkstemp(szPath);
    EXPECT_GE(nFd, 0);
    EXPECT_EQ(write(nFd, abOgg.data(), abOgg.size()), static_cast<ssize_t>(abOgg.size()));
    close(nFd);
    std::vector<char> out;
    OggVorbis_File file;
    // A file that does not open leaves the result empty. A caller should therefore check for
    // emptiness before comparing, or two failures would look like a match.
    if (ov_fopen(szPath, &file) == 0)
    {
        char ab[4096];
        int nBitstream;
        long n;
        // The arguments after the size ask for little-endian, two-byte, signed samples. ov_read
        // returns 0 at the end and a negative number on an error, and both stop the loop.
        while ((n = ov_read(&file, ab, sizeof(ab), 0, 2, 1, &nBitstream)) > 0)
            out.insert(out.end(), ab, ab + n);
        ov_clear(&file);
    }
    unlink(szPath);
    return out;
}

// Describes 16-bit PCM, with the derived fields worked out from two bytes per sample. Two channels
// at 44100 give 44100 * 2 * 2 = 176400 bytes per second and a block of 4 bytes.
tWAVEFORMATEX Format(int nChannels, int nRate)
{
    tWAVEFORMATEX wfx = {1,
                         static_cast<uint16_t>(nChannels),
                         static_cast<uint32_t>(nRate),
                         static_cast<uint32_t>(nRate * nChannels * 2),
                         static_cast<uint16_t>(nChannels * 2),
                         16,
                         0};
    return wfx;
}

const CWaveform::FORMAT OGG = CWaveform::FORMAT_OGG;

class WaveformTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, because encoding is far slower than the
    // checks. Since the streams outlive each single test, a test that altered them would affect
    // those after it.
    static void SetUpTestSuite()
    {
        ms_abStereo = oggmaker::Encode(oggmaker::Tone(2, 44100, 44100, 440.0), 2, 44100);
        ms_abMono = oggmaker::Encode(oggmaker::Tone(1, 22050, 5000, 300.0), 1, 22050);
    }
    static std::vector<unsigned char> ms_abStereo;
    static std::vector<unsigned char> ms_abMono;
};
std::vector<unsigned char> WaveformTest::ms_abStereo;
std::vector<unsigned char> WaveformTest::ms_abMono;
} // namespace

TEST_F(WaveformTest, PcmSizeOfOneSecondStereo)
{
    tWAVEFORMATEX wfx = Format(2, 44100);
    // The size is counted in bytes: 44100 frames of two 16-bit samples make 176400.
    EXPECT_EQ(CWaveform::StaticGetPCMSize(ms_abStereo.data(), OGG, &wfx,
                                          static_cast<unsigned int>(ms_abStereo.size())),
              44100u * 4)
        << "one second of 16-bit stereo";
    EXPECT_EQ(CWaveform::StaticGetPCMSize(ms_abStereo.data(), CWaveform::FORMAT_NONE, &wfx,
                                          static_cast<unsigned int>(ms_abStereo.size())),
              0u)
        << "another format converts nothing";
}

TEST_F(WaveformTest, DecodingMatchesVorbisfile)
{
    for (const std::vector<unsigned char>* pOgg : {&ms_abStereo, &ms_abMono})
    {
        std::vector<char> expected = PlainDecode(*pOgg);
        ASSERT_FALSE(expected.empty());
        // The same stereo format is passed for the mono tone too, yet the result must equal the
        // mono PCM. The output thus has to follow the stream's own channel count and not this
        // structure.
        tWAVEFORMATEX wfx = Format(2, 44100);
        void* hHandle = nullptr;
        ASSERT_EQ(CWaveform::StaticConvertOpen(pOgg->data(), OGG, &wfx,
                                               static_cast<unsigned int>(pOgg->size()), &hHandle),
                  1);
        // Pieces of an odd size, the way a stream reads halves of its buffer.
        std::vector<char> decoded;
        // 7777 is 1944 frames of 4 bytes plus one byte, so a read ends in the middle of a sample.
        // The next read must go on at exactly that byte, or all later samples would be shifted.
        std::vector<char> piece(7777);
        unsigned int n;
        // In this mode the result is the number of bytes decoded. The last piece is normally
        // shorter than the buffer, so only its first n bytes are kept.
        while ((n = CWaveform::StaticConvertRead(piece.data(), OGG, &wfx,
                                                 static_cast<unsigned int>(piece.size()), OGG,
                                                 hHandle, CWaveform::CONVERT_PLAIN)) > 0)
            decoded.insert(decoded.end(), piece.begin(), piece.begin() + n);
        EXPECT_EQ(decoded, expected) << "the same PCM as vorbisfile's own loop";
        EXPECT_EQ(CWaveform::StaticConvertClose(OGG, &hHandle), 1);
        EXPECT_EQ(hHandle, nullptr) << "the handle is nulled";
    }
}

TEST_F(WaveformTest, ReadPastTheEndByMode)
{
    std::vector<char> expected = PlainDecode(ms_abMono);
    tWAVEFORMATEX wfx = Format(1, 22050);
    struct CASE
    {
        unsigned int nMode;
        unsigned int nResult;
    };
    // The return value depends on the mode: the byte count in plain mode, but a bare 1 or 0 in the
    // other two. A caller cannot take it for a length without knowing the mode.
    const CASE aCases[] = {
        {CWaveform::CONVERT_PLAIN, static_cast<unsigned int>(expected.size())},
        {CWaveform::CONVERT_REWIND, 1},
        {CWaveform::CONVERT_ENDZERO, 0},
    };
    for (const CASE& c : aCases)
    {
        void* hHandle = nullptr;
        ASSERT_EQ(CWaveform::StaticConvertOpen(ms_abMono.data(), OGG, &wfx,
                                               static_cast<unsigned int>(ms_abMono.size()),
                                               &hHandle),
                  1);
        // The request is 1000 bytes longer than the sound. Filling with 'x' first shows that the
        // silence is really written, as a fresh zeroed buffer would pass even if the tail were
        // left alone.
        std::vector<char> buffer(expected.size() + 1000, 'x');
        EXPECT_EQ(CWaveform::StaticConvertRead(buffer.data(), OGG, &wfx,
                                               static_cast<unsigned int>(buffer.size()), OGG,
                                               hHandle, c.nMode),
                  c.nResult)
            << "mode " << c.nMode;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()))
            << "the whole sound, mode " << c.nMode;
        EXPECT_EQ(std::string(buffer.begin() + expected.size(), buffer.end()),
                  std::string(1000, '\0'))
            << "silence after the end, mode " << c.nMode;
        // Only this mode leaves the converter at the first sample again, so a plain read of
        // exactly the sound's length must return all of it once more.
        if (c.nMode == CWaveform::CONVERT_REWIND)
        {
            std::vector<char> again(expected.size());
            CWaveform::StaticConvertRead(again.data(), OGG, &wfx,
                                         static_cast<unsigned int>(again.size()), OGG, hHandle,
                                         CWaveform::CONVERT_PLAIN);
            EXPECT_EQ(again, expected) << "after rewinding, the sound starts again";
        }
        CWaveform::StaticConvertClose(OGG, &hHandle);
    }
}

TEST_F(WaveformTest, ResetStartsOver)
{
    tWAVEFORMATEX wfx = Format(2, 44100);
    void* hHandle = nullptr;
    ASSERT_EQ(CWaveform::StaticConvertOpen(ms_abStereo.data(), OGG, &wfx,
                                           static_cast<unsigned int>(ms_abStereo.size()), &hHandle),
              1);
    std::vector<char> first(20000), second(20000);
    CWaveform::StaticConvertRead(first.data(), OGG, &wfx, 20000, OGG, hHandle, 0);
    // Moves the position on to byte 25000 before the reset. The 5000 bytes themselves do not
    // matter, since the next read into the same buffer overwrites them.
    CWaveform::StaticConvertRead(second.data(), OGG, &wfx, 5000, OGG, hHandle, 0);
    EXPECT_EQ(CWaveform::StaticConvertReset(OGG, hHandle), 1);
    CWaveform::StaticConvertRead(second.data(), OGG, &wfx, 20000, OGG, hHandle, 0);
    EXPECT_EQ(first, second) << "after a reset the same samples come again";
    CWaveform::StaticConvertClose(OGG, &hHandle);
}

TEST_F(WaveformTest, BrokenDataFailsToOpen)
{
    tWAVEFORMATEX wfx = Format(2, 44100);
    // The first Ogg page, with the Vorbis identification header, takes 58 bytes. A cut at 100
    // therefore leaves a valid beginning but ends long before the setup header is complete.
    std::vector<unsigned char> abTruncated(ms_abStereo.begin(), ms_abStereo.begin() + 100);
    // The noise comes from a formula so that each run sees the same bytes. It begins 0, 221, 187,
    // as 7919 >> 3 is 989, or 221 in one byte.
    std::vector<unsigned char> abNoise(5000);
    for (size_t i = 0; i < abNoise.size(); ++i)
        abNoise[i] = static_cast<unsigned char>(i * 7919 >> 3);
    for (const std::vector<unsigned char>* p : {&abTruncated, &abNoise})
    {
        EXPECT_EQ(
            CWaveform::StaticGetPCMSize(p->data(), OGG, &wfx, static_cast<unsigned int>(p->size())),
            0u);
        void* hHandle = nullptr;
        EXPECT_EQ(CWaveform::StaticConvertOpen(p->data(), OGG, &wfx,
                                               static_cast<unsigned int>(p->size()), &hHandle),
                  0)
            << "not an Ogg Vorbis stream";
        char ab[256];
        // The handle is used just as the failed open left it. Reading and closing must cope with
        // that, so a caller needs no separate path for a sound that did not open.
        EXPECT_EQ(CWaveform::StaticConvertRead(ab, OGG, &wfx, sizeof(ab), OGG, hHandle, 0), 0u)
            << "a failed decoder gives nothing";
        EXPECT_EQ(CWaveform::StaticConvertClose(OGG, &hHandle), 1) << "and still closes";
    }
    void* hNull = nullptr;
    EXPECT_EQ(CWaveform::StaticConvertClose(OGG, &hNull), 1) << "closing a null handle";
}

TEST(WaveformSource, CallbacksBehaveLikeStdio)
{
    unsigned char abData[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The record layout of the memory source: data, size, position.
    struct
    {
        // The callbacks receive only an untyped pointer, so the order and width of these fields
        // must agree with the record they read through it.
        const unsigned char* pData;
        uint32_t nSize;
        uint32_t nPosition;
    } source = {abData, 10, 0};
    unsigned char ab[10] = {};
    // The result counts items, as with fread, not bytes: two items of 3 bytes move the position to
    // 6. The next call finds 4 bytes left, enough for one item.
    EXPECT_EQ(CWaveform::StaticOVRead(ab, 3, 2, &source), 2u) << "two whole items";
    EXPECT_EQ(CWaveform::StaticOVTell(&source), 6);
    EXPECT_EQ(CWaveform::StaticOVRead(ab, 3, 2, &source), 1u) << "one item is left whole";
    EXPECT_EQ(CWaveform::StaticOVRead(ab, 0, 2, &source), 0u) << "size 0 reads nothing";
    EXPECT_EQ(CWaveform::StaticOVSeek(&source, -4, SEEK_END), 0);
    EXPECT_EQ(CWaveform::StaticOVTell(&source), 6);
    // Relative to the end this would be 10 - 11 = -1. The next seek starts from position 6 and
    // also reaches -1, which holds only if this refusal left the position alone.
    EXPECT_EQ(CWaveform::StaticOVSeek(&source, -11, SEEK_END), -1) << "before the start";
    EXPECT_EQ(CWaveform::StaticOVSeek(&source, -7, SEEK_CUR), -1) << "before the start";
    EXPECT_EQ(CWaveform::StaticOVTell(&source), 6) << "a refused seek does not move";
    EXPECT_EQ(CWaveform::StaticOVSeek(&source, 20, SEEK_SET), 0) << "beyond the end is allowed";
    // With the position at 20 and a size of 10, an unsigned subtraction would wrap to a huge
    // remainder. The read has to treat this as nothing left.
    EXPECT_EQ(CWaveform::StaticOVRead(ab, 1, 5, &source), 0u) << "and reads nothing";
    EXPECT_EQ(CWaveform::StaticOVClose(&source), 0);
    EXPECT_EQ(CWaveform::StaticOVTell(&source), 0) << "closing rewinds";
}

TEST_F(WaveformTest, CheckAcceptsWhatDecodesAndRefusesWhatCrashes)
{
    EXPECT_EQ(CWaveform::StaticCheckStream(ms_abStereo.data(),
                                           static_cast<unsigned int>(ms_abStereo.size())),
              1)
        << "an encoded sound passes";
    // Headers that pass the decoder's own checks and make its residue
    // decoder divide by zero on the first audio packet (found by fuzzing).
    FILE* pFile = fopen(TROTTERS_SOURCE_DIR "/tests/sound/data/residue-division.ogg", "rb");
    ASSERT_NE(pFile, nullptr);
    std::vector<unsigned char> ab(10000);
    // Shrinks the buffer to what was really read, so that the sizes passed on below match the file
    // and not the 10000 bytes reserved.
    ab.resize(fread(ab.data(), 1, ab.size(), pFile));
    fclose(pFile);
    EXPECT_EQ(CWaveform::StaticCheckStream(ab.data(), static_cast<unsigned int>(ab.size())), 0)
        << "the stream that crashes the decoder is refused";

    // Its code tree is incomplete, so the decoder fails to build its tables
    // on the first read. A converter opened on it all the same never decodes
    // with the half-built tables: not after the failure, not after a rewind.
    void* hHandle = nullptr;
    tWAVEFORMATEX wfx = {};
    ASSERT_EQ(CWaveform::StaticConvertOpen(ab.data(), OGG, &wfx,
                                           static_cast<unsigned int>(ab.size()), &hHandle),
              1);
    std::vector<char> abOut(65536);
    unsigned int nOut = static_cast<unsigned int>(abOut.size());
    // The tables are built on this first read, so the failure happens here. The reset and the
    // second read must follow it to show that the converter remembers the failure.
    EXPECT_EQ(CWaveform::StaticConvertRead(abOut.data(), OGG, &wfx, nOut, OGG, hHandle, 0), 0u);
    EXPECT_EQ(CWaveform::StaticConvertReset(OGG, hHandle), 0) << "no rewind after the failure";
    EXPECT_EQ(CWaveform::StaticConvertRead(abOut.data(), OGG, &wfx, nOut, OGG, hHandle, 1), 0u)
        << "nothing more is decoded, and this process lives";
    CWaveform::StaticConvertClose(OGG, &hHandle);
}
