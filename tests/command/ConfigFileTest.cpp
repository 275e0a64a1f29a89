/*
 * Checks how CConfig reads and writes configuration files and how CScript loads scripts, both
 * through a real CFileSystem rooted in a temporary directory. A test writes its archives, calls
 * Start to open the file system, then works on files by bare name; loose files may also be written
 * after Start, but archives may not, as Init scans for them. Import feeds file lines into a
 * CConfig, Export writes its persistent state out, and Read fetches the raw bytes for comparison.
 * Messages gather in m_out over a whole test, so an exact comparison there covers everything
 * printed so far.
 */
#include "engine/command/Config.h"
#include "engine/command/Script.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/Farc.h"
#include "engine/files/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextOutCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{
// A fresh base directory per test; the file system enters it.
class ConfigFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before Start, because Init changes the working directory of the whole process and
        // TearDown has to put it back for the next test.
        m_oldDir = std::filesystem::current_path();
        m_dir = m_Temp.Path();
    }
    void TearDown() override
    {
        // The file system is shut down first, while its base directory is still the current one;
        // the members, the temporary directory among them, are destroyed after this method.
        m_fs.Exit();
        std::filesystem::current_path(m_oldDir);
    }
    // Files are written before Init, which scans the directory for archives.
    void Write(const std::string& sName, const std::string& sContent)
    {
        std::ofstream file(m_dir / sName, std::ios::binary);
        file << sContent;
    }
    // Goes around m_fs and opens in binary mode, so carriage returns and the encrypted form show
    // up as they lie on disk. A file that cannot be opened gives an empty string, the same as an
    // empty file.
    std::string Read(const std::string& sName)
    {
        std::ifstream file(m_dir / sName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // A failing ASSERT leaves just this helper, not the test that called it, so the test body
    // would run on with the failure recorded.
    void Start() { ASSERT_EQ(m_fs.Init(m_dir.c_str(), &m_fsLog), 1); }
    // Needs Start first, since it writes through m_fs. OPEN_CRYPT makes the file system encode the
    // bytes, so the tests need no copy of the cipher.
    void WriteEncrypted(const std::string& sName, const std::string& sContent)
    {
        CFileSystem::FILEHANDLE* pFile =
            m_fs.OpenFile(sName.c_str(), CFileSystem::ACCESS_WRITE,
                          CFileSystem::OPEN_CRYPT | CFileSystem::OPEN_DISK);
        ASSERT_NE(pFile, nullptr);
        ASSERT_EQ(
            m_fs.WriteFile(pFile, sContent.data(), static_cast<unsigned int>(sContent.size())),
            sContent.size());
        m_fs.CloseFile(pFile);
    }
    // Maps a null result to "(none)", which keeps a missing variable apart from one with an empty
    // value and avoids building a string from null.
    std::string Value(const CConfig& config, const char* pszName)
    {
        const char* pszValue = config.GetVarString(pszName);
        return pszValue ? pszValue : "(none)";
    }

    std::filesystem::path m_oldDir;
    CTempDir m_Temp;
    std::filesystem::path m_dir;
    // Declared before m_fs, which gets its address in Init: members die in reverse order, so the
    // log outlives the file system.
    CTextOutDeviceNull m_fsLog;
    CFileSystem m_fs;
    CConfig m_config;
    CTextOutCapture m_out;
};

const char kEncryptedTag[] = "\xD3\xD0\xCB\xB4";
} // namespace

TEST_F(ConfigFileTest, ImportRunsEveryCrLfLine)
{
    Write("a.cfg", "set a 1\r\n"
                   "\t\tset b 2\r\n"
                   "  // set c 3\r\n"
                   "//set d 4\r\n"
                   "\r\n"
                   "   \r\n"
                   "set e 5 p\r\n"
                   "bind space +rhythm\r\n"
                   "quit\r\n"
                   "set f 6");
    Start();
    EXPECT_EQ(m_config.Import(&m_fs, "a.cfg", &m_out), 1);
    EXPECT_EQ(Value(m_config, "a"), "1");
    EXPECT_EQ(Value(m_config, "b"), "2") << "leading tabs are skipped";
    EXPECT_EQ(Value(m_config, "c"), "(none)") << "a comment after blanks is skipped";
    EXPECT_EQ(Value(m_config, "d"), "(none)");
    EXPECT_EQ(Value(m_config, "e"), "5");
    EXPECT_EQ(Value(m_config, "f"), "6") << "the last line needs no line end";
    // 57 is the key code of space, and selector 0 asks for the key-down command.
    EXPECT_STREQ(m_config.GetBinding(57, 0), "+rhythm");
    EXPECT_EQ(m_out.m_sText, "") << "unknown commands are ignored quietly";
}

TEST_F(ConfigFileTest, LineEndsOtherThanCrLf)
{
    struct CASE
    {
        std::string sContent;
        const char* pszA;
        const char* pszB;
    };
    // A carriage return ends a line and takes one more byte with it, whatever that is. In "set a
    // 1\rset b 2" that byte is the "s", so "et b 2" remains, an unknown command that is ignored.
    // In the last row the zero byte is added as a char, because a literal would end there; its
    // line counts as empty and the import goes on to b.
    const CASE aCases[] = {
        // Bare line feeds: one single line, "set a 1 set b 2" with flags "set".
        {"set a 1\nset b 2\n", "1", "(none)"},
        // The byte after a carriage return is skipped unread.
        {"set a 1\rXset b 2\r\n", "1", "2"},
        {"set a 1\rset b 2\r\n", "1", "(none)"},
        {"set a 1\r", "1", "(none)"},
        {"set a 1\r\n\r", "1", "(none)"},
        {std::string("set a 1\r\n") + '\0' + "\r\nset b 2", "1", "2"},
    };
    Start();
    for (const CASE& c : aCases)
    {
        Write("l.cfg", c.sContent);
        // A new CConfig per row, or the b set by the second row would still be there when the
        // third expects none.
        CConfig config;
        EXPECT_EQ(config.Import(&m_fs, "l.cfg", &m_out), 1);
        EXPECT_EQ(Value(config, "a"), c.pszA) << "a in \"" << c.sContent << "\"";
        EXPECT_EQ(Value(config, "b"), c.pszB) << "b in \"" << c.sContent << "\"";
    }
}

TEST_F(ConfigFileTest, EmptyAndMissingFiles)
{
    Write("empty.cfg", "");
    Start();
    m_config.Execute("set keep 1", &m_out, nullptr);
    EXPECT_EQ(m_config.Import(&m_fs, "empty.cfg", &m_out), 1) << "an empty file reads fine";
    EXPECT_EQ(m_out.m_sText, "");
    // Returns 0 here against 1 for the empty file, so a caller can tell "nothing in it" from "not
    // there".
    EXPECT_EQ(m_config.Import(&m_fs, "nofile.cfg", &m_out), 0);
    EXPECT_EQ(m_out.m_sText, "File \"nofile.cfg\" not found.\n");
    EXPECT_EQ(Value(m_config, "keep"), "1") << "the caller goes on with what it has";
}

TEST_F(ConfigFileTest, ExportWritesTheFileFormatExactly)
{
    Start();
    // Traces the flags: Zeta is created with p, so its later 7 is exported; beta is created
    // without, so 8 p stays out; ro has r alone and is left out; both comes back as plain p, so
    // its r is not saved. Alpha and alpha are two separate variables.
    for (const char* pszLine : {"set Zeta 1 p", "set alpha 2 p", "set Alpha 3 p", "set beta 4",
                                "set ro 5 r", "set both 6 pr", "set Zeta 7", "set beta 8 p",
                                "bind space +rhythm", "bind a +action -action", "bind f12 quit"})
        m_config.Execute(pszLine, &m_out, nullptr);
    ASSERT_EQ(m_config.Export(&m_fs, "out.cfg"), 1);
    EXPECT_EQ(Read("out.cfg"), "unbindall\r\n\r\n"
                               "set Alpha 3 p\r\n"
                               "set Zeta 7 p\r\n"
                               "set alpha 2 p\r\n"
                               "set both 6 p\r\n"
                               "\r\n"
                               "bind a +action -action \r\n"
                               "bind space +rhythm \r\n"
                               "bind f12 quit \r\n")
        << "persistent variables in byte order (a later set keeps them persistent, a "
           "later p does not make them so); bindings in key-code order";

    CConfig empty;
    ASSERT_EQ(empty.Export(&m_fs, "empty.cfg"), 1);
    // With nothing to list, the header line, its blank line and the blank line between variables
    // and bindings remain, hence three line ends.
    EXPECT_EQ(Read("empty.cfg"), "unbindall\r\n\r\n\r\n");
}

TEST_F(ConfigFileTest, ExportLeavesOutWhatWouldNotReadBack)
{
    Start();
    // Set directly, as the set command would split these values itself. Written out, "set g_Words
    // two r p" would read back as "two" with flag r, an empty value would leave p in the value's
    // place, and g_Line would smuggle in a second set command.
    m_config.SetVarString("g_Words", "two r", CConfig::VAR_PERSISTENT);
    m_config.SetVarString("g_Empty", "", CConfig::VAR_PERSISTENT);
    m_config.SetVarString("g_Line", "a\r\nset g_Other 1 p", CConfig::VAR_PERSISTENT);
    m_config.SetVarString("g_Fine", "1", CConfig::VAR_PERSISTENT);
    m_config.Execute("bind space a\rb", &m_out, nullptr);
    ASSERT_EQ(m_config.Export(&m_fs, "out.cfg"), 1);
    EXPECT_EQ(Read("out.cfg"), "unbindall\r\n\r\nset g_Fine 1 p\r\n\r\n")
        << "a value that would split into other words or lines is not written";
}

TEST_F(ConfigFileTest, ExportRoundTripRestoresTheSameState)
{
    Start();
    for (const char* pszLine :
         {"set g_RenderDevice CRenderDeviceSDL p", "set r_Width 800 p", "set g_Temp 1",
          "bind space +rhythm", "bind \xB4 quit", "bind \\ sysinfo", "bind lctrl +action -action"})
        m_config.Execute(pszLine, &m_out, nullptr);
    ASSERT_EQ(m_config.Export(&m_fs, "first.cfg"), 1);

    CConfig second;
    // Binds key 1 beforehand, so the import has something to clear; a merge of old and new
    // bindings would leave it in place.
    second.Execute("bind escape quit", &m_out, nullptr);
    ASSERT_EQ(second.Import(&m_fs, "first.cfg", &m_out), 1);
    EXPECT_EQ(second.GetBinding(1, 0), nullptr) << "the file's unbindall clears earlier bindings";
    EXPECT_EQ(Value(second, "g_RenderDevice"), "CRenderDeviceSDL");
    EXPECT_EQ(Value(second, "g_Temp"), "(none)") << "only persistent variables come back";
    // Goes through the 256 values of an unsigned char with a wider counter, which can reach 256
    // and end the loop. Missing commands become "-" on both sides, so a binding lost or gained
    // shows as a difference.
    for (unsigned int nKey = 0; nKey < 256; ++nKey)
    {
        for (int nSelector = 0; nSelector < 2; ++nSelector)
        {
            const char* pszWas = m_config.GetBinding(static_cast<unsigned char>(nKey), nSelector);
            const char* pszIs = second.GetBinding(static_cast<unsigned char>(nKey), nSelector);
            EXPECT_EQ(std::string(pszWas ? pszWas : "-"), std::string(pszIs ? pszIs : "-"))
                << "binding of key " << nKey << " half " << nSelector;
        }
    }
    ASSERT_EQ(second.Export(&m_fs, "second.cfg"), 1);
    EXPECT_EQ(Read("second.cfg"), Read("first.cfg")) << "exporting again writes the same bytes";
    EXPECT_EQ(Read("first.cfg").compare(0, 9, "unbindall"), 0) << "a plain file stays plain";
}

TEST_F(ConfigFileTest, EncryptedFileIsWrittenBackEncrypted)
{
    Start();
    WriteEncrypted("crypt.cfg", "set g_Secret 42 p\r\nbind space +rhythm\r\n");
    ASSERT_EQ(m_config.Import(&m_fs, "crypt.cfg", &m_out), 1);
    EXPECT_EQ(Value(m_config, "g_Secret"), "42");
    // Export is given no encryption flag, so it must take the form from the file already there or
    // from the earlier Import. The same name is used for both on purpose of this check.
    ASSERT_EQ(m_config.Export(&m_fs, "crypt.cfg"), 1);
    EXPECT_EQ(Read("crypt.cfg").compare(0, 4, kEncryptedTag), 0) << "the file starts with the tag";

    // Reads the result into an empty CConfig, so the values can come from nowhere but the
    // rewritten file.
    CConfig again;
    ASSERT_EQ(again.Import(&m_fs, "crypt.cfg", &m_out), 1);
    EXPECT_EQ(Value(again, "g_Secret"), "42");
    EXPECT_STREQ(again.GetBinding(57, 0), "+rhythm");
}

TEST_F(ConfigFileTest, ExportFailureIsReported)
{
    Start();
    m_config.Execute("set g_X 1 p", &m_out, nullptr);
    // Export does not create missing directories; it gives 0, as it does for a null file system.
    EXPECT_EQ(m_config.Export(&m_fs, "no/such/dir/out.cfg"), 0);
    EXPECT_EQ(m_config.Export(nullptr, "out.cfg"), 0);
    EXPECT_EQ(m_config.Import(nullptr, "out.cfg", &m_out), 0);
}

namespace
{
// One own archive with top-level entries, names coded with the archiver's key.
std::string MakeArchive(const std::vector<std::pair<std::string, std::string>>& aEntries)
{
    // Writes the low byte first whatever the host's byte order: 57 becomes 39 00 00 00 in hex.
    auto put32 = [](std::string& s, uint32_t n)
    {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((n >> (8 * i)) & 0xFF);
    };
    std::string sHead = "FARC";
    put32(sHead, 0);
    put32(sHead, static_cast<uint32_t>(aEntries.size()));
    std::vector<std::string> asData;
    size_t nRecords = 0;
    // A record is a 4-byte name length, the name and four 32-bit fields. The total is needed up
    // front because the records hold absolute offsets to data that follows them.
    for (const auto& entry : aEntries)
        nRecords += 4 + entry.first.size() + 16;
    // For "font.fnt" and "empty.fnt" the records take 28 + 29 = 57 bytes; after the 12-byte head
    // the data starts at 69.
    size_t nOffset = sHead.size() + nRecords;
    std::string sRecords, sData;
    for (const auto& entry : aEntries)
    {
        put32(sRecords, static_cast<uint32_t>(entry.first.size()));
        // Names are stored as differences: the first byte less NAME_KEY, the others less the plain
        // byte before them. "fo" gives 0x6F - 0x66 = 9 for its second byte. nPrev must hold the
        // plain byte, not the coded one, and starts afresh for each name.
        unsigned char nPrev = 0;
        for (size_t i = 0; i < entry.first.size(); ++i)
        {
            unsigned char d = static_cast<unsigned char>(entry.first[i]);
            sRecords += static_cast<char>(i == 0 ? d - CFarc::NAME_KEY : d - nPrev);
            nPrev = d;
        }
        // compressBound gives the worst-case size for the buffer; compress2 then sets nPacked to
        // the real one, and the string is cut to it. Even an empty entry packs to a few bytes, so
        // its plain size is 0 but its packed size is not.
        uLongf nPacked = compressBound(entry.second.size());
        std::string sPacked(nPacked, '\0');
        compress2(reinterpret_cast<Bytef*>(&sPacked[0]), &nPacked,
                  reinterpret_cast<const Bytef*>(entry.second.data()), entry.second.size(), 9);
        sPacked.resize(nPacked);
        put32(sRecords, 0xFFFFFFFFu);
        put32(sRecords, static_cast<uint32_t>(entry.second.size()));
        put32(sRecords, static_cast<uint32_t>(sPacked.size()));
        // Taken before sData grows, so it points at the start of this entry's data, counted from
        // the start of the archive.
        put32(sRecords, static_cast<uint32_t>(nOffset + sData.size()));
        sData += sPacked;
    }
    return sHead + sRecords + sData;
}
} // namespace

using ScriptFileTest = ConfigFileTest;

// Runs on the same fixture under a second suite name. The archive has to be on disk before Start,
// or Init would not find it.
TEST_F(ScriptFileTest, ScriptsComeFromTheArchivesOnly)
{
    Write("data.arc", MakeArchive({{"font.fnt", "font { size 12 }"}, {"empty.fnt", ""}}));
    Write("loose.fnt", "loose");
    Start();
    CScript script;
    ASSERT_EQ(script.Init(&m_fs, "font.fnt", CScript::FORMAT_TEXT), 1);
    CScript::Block block, content;
    script.GetInitialBlock(block);
    char szWord[16];
    EXPECT_STREQ(script.GetNextToken(szWord, sizeof(szWord), block), "font");
    // The token call has moved block past "font", so the next block is the one in braces; content
    // spans the text between the braces, blanks included, without the braces themselves.
    ASSERT_EQ(script.GetNextBlock(content, block), 1);
    EXPECT_EQ(std::string(content.m_pBegin, content.m_pEnd), " size 12 ");

    EXPECT_EQ(script.Init(&m_fs, "empty.fnt", CScript::FORMAT_TEXT), 1) << "an empty script loads";
    // Fetched again after Init, since the old block was taken from the previous script's text.
    script.GetInitialBlock(block);
    EXPECT_EQ(script.GetNextToken(szWord, sizeof(szWord), block), nullptr);

    EXPECT_EQ(script.Init(&m_fs, "loose.fnt", CScript::FORMAT_TEXT), 0)
        << "loose files are ignored";
    // font.fnt is in the archive and loaded before, so the format value alone makes this fail.
    EXPECT_EQ(script.Init(&m_fs, "font.fnt", static_cast<CScript::FORMAT>(1)), 0)
        << "only plain text loads";
    script.GetInitialBlock(block);
    EXPECT_EQ(script.GetNextToken(szWord, sizeof(szWord), block), nullptr)
        << "a failed Init leaves no text behind";
}
