/*
 * The first two tests hand files from the source tree to external checkers through RunShell, which
 * returns the exit status and collects the output, and they are skipped where the checker is not
 * installed. The icon test needs no tool: it opens the files in the build tree, which must
 * therefore have been filled before, and reads the picture sizes from the PNG headers.
 */
#include "tests/linux/Shell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

// The menu entry and the software centre's description as the desktop's own
// checkers see them.
namespace
{

// The shell's own "command -v" exits with 0 when it finds the program; the path it prints is not
// needed.
int HasProgram(const char* pszName)
{
    std::string sIgnored;
    return linuxtest::RunShell(std::string("command -v ") + pszName, &sIgnored) == 0;
}

const std::string kLinuxDir = TROTTERS_SOURCE_DIR "/data/linux";

TEST(DesktopFilesTest, MenuEntryIsValid)
{
    if (!HasProgram("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    std::string sOutput;
    EXPECT_EQ(0, linuxtest::RunShell("desktop-file-validate '" + kLinuxDir +
                                         "/org.trotters.Trotters.desktop'",
                                     &sOutput))
        << sOutput;
    // The checker can print hints and still exit with 0, so the output must be empty too.
    EXPECT_EQ("", sOutput) << "not even a hint";
}

TEST(DesktopFilesTest, MetainfoIsValid)
{
    if (!HasProgram("appstreamcli"))
        GTEST_SKIP() << "appstreamcli is not installed (Debian: appstream)";
    std::string sOutput;
    // With --no-net the check does not follow the file's web links, so it gives the same result
    // offline.
    EXPECT_EQ(0, linuxtest::RunShell("appstreamcli validate --no-net '" + kLinuxDir +
                                         "/org.trotters.Trotters.metainfo.xml'",
                                     &sOutput))
        << sOutput;
    EXPECT_NE(std::string::npos, sOutput.find("Validation was successful")) << sOutput;
}

// Every size of the icon theme that the menu entry's icon is drawn in.
TEST(DesktopFilesTest, IconsOfEverySize)
{
    const std::string sIcons = TROTTERS_BINARY_DIR "/data-tree/icons/hicolor/";
    for (const char* pszSize :
         {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"})
    {
        std::string sPath = sIcons + pszSize + "/apps/org.trotters.Trotters.png";
        FILE* p = fopen(sPath.c_str(), "rb");
        ASSERT_NE(nullptr, p) << sPath;
        // The PNG signature, the first chunk's length and type, the width and the height fill
        // exactly 24 bytes. Zeroed, so that a short file gives a wrong size and not random values.
        unsigned char ab[24] = {};
        EXPECT_EQ(24u, fread(ab, 1, sizeof(ab), p));
        fclose(p);
        EXPECT_EQ(0, memcmp(ab, "\x89PNG", 4)) << sPath;
        // The header's width and height, big-endian at bytes 16 and 20.
        unsigned nWidth = (ab[16] << 24) | (ab[17] << 16) | (ab[18] << 8) | ab[19];
        // For 256 pixels the four bytes are 00 00 01 00. The result must match the name of the
        // icon's directory.
        unsigned nHeight = (ab[20] << 24) | (ab[21] << 16) | (ab[22] << 8) | ab[23];
        EXPECT_EQ(std::to_string(nWidth) + "x" + std::to_string(nHeight), pszSize);
    }
    FILE* p = fopen((sIcons + "scalable/apps/org.trotters.Trotters.svg").c_str(), "rb");
    ASSERT_NE(nullptr, p) << "the scalable icon";
    fclose(p);
}
} // namespace
