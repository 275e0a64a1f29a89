// The generated data tree holds every file the game loads by name, and the
// generator writes the same bytes on every run.
#include "DataTree.h"
#include "tests/support/TempDir.h"

// The generator's own table of the names the game loads.
#include "tools/assets/Manifest.cpp"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace
{
bool Exists(const std::string& strPath)
{
    struct stat st;
    return stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

TEST(Manifest, HoldsTheNamesOnce)
{
    std::set<std::string> names;
    for (int i = 0; i < g_nManifestCount; ++i)
        EXPECT_TRUE(names.insert(g_apszManifest[i]).second) << g_apszManifest[i];
    EXPECT_EQ(g_nManifestCount, 221);
}

TEST(DataTree, HasEveryNameTheGameLoads)
{
    for (int i = 0; i < g_nManifestCount; ++i)
        EXPECT_TRUE(Exists(DataTreeDir() + "/" + g_apszManifest[i])) << g_apszManifest[i];
}

TEST(DataTree, HasTheDefaultConfigurationAndTheLinkedDocuments)
{
    for (const char* pszName : {"Trotters.cfg", "Manual.html", "Licence.txt"})
        EXPECT_TRUE(Exists(TreeRootDir() + "/" + pszName)) << pszName;
}

// Two runs of the generator, each into a fresh folder, give the same files
// byte for byte. How long a run takes is bench_assets' question.
TEST(Generator, WritesTheSameBytesEveryRun)
{
    CTempDir temp;
    std::string strRuns[2] = {temp / "one", temp / "two"};
    for (const std::string& strOut : strRuns)
    {
        std::string strCommand = std::string(TROTTERS_BINARY_DIR) + "/bin/assets --source " +
                                 TROTTERS_SOURCE_DIR + "/data " + strOut;
        ASSERT_EQ(system(strCommand.c_str()), 0);
    }
    std::vector<std::string> one = ListFiles(strRuns[0]);
    std::vector<std::string> two = ListFiles(strRuns[1]);
    EXPECT_EQ(std::set<std::string>(one.begin(), one.end()),
              std::set<std::string>(two.begin(), two.end()));
    EXPECT_GT(one.size(), 204u);
    for (const std::string& strName : one)
    {
        std::string a, b;
        ASSERT_TRUE(ReadWholeFile(strRuns[0] + "/" + strName, &a));
        ASSERT_TRUE(ReadWholeFile(strRuns[1] + "/" + strName, &b)) << strName;
        EXPECT_TRUE(a == b) << strName << " differs between two runs";
    }
}

TEST(GameDirectory, TheArchiveListsEveryName)
{
    std::string strCommand = std::string(TROTTERS_BINARY_DIR) + "/bin/farc list " +
                             TROTTERS_BINARY_DIR + "/game/data.arc";
    FILE* pPipe = popen(strCommand.c_str(), "r");
    ASSERT_NE(pPipe, nullptr);
    std::set<std::string> listed;
    char szLine[1024];
    while (fgets(szLine, sizeof(szLine), pPipe))
    {
        std::string s = szLine;
        size_t nBlank = s.rfind(' ');
        if (nBlank != std::string::npos)
            listed.insert(s.substr(0, nBlank));
    }
    EXPECT_EQ(pclose(pPipe), 0);
    for (int i = 0; i < g_nManifestCount; ++i)
        EXPECT_TRUE(listed.count(g_apszManifest[i])) << g_apszManifest[i];
    EXPECT_TRUE(listed.count("Trotters.cfg")) << "the default configuration ships in the archive";
    for (const char* pszName : {"Manual.html", "Licence.txt"})
        EXPECT_TRUE(Exists(std::string(TROTTERS_BINARY_DIR) + "/game/" + pszName)) << pszName;
}
