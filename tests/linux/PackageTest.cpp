#include "tests/linux/Shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

// The Debian package as a player gets it: made by CPack, installed and removed
// by dpkg in a scratch root of its own (never the machine's), unpacked with
// dpkg -x into a scratch folder (no root needed), and the unpacked program
// played under Xvfb, finding its library and data beside itself and keeping
// the player's files in the home folder of the environment.
namespace
{
namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, so a missing log fails the later
    // search instead of throwing.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The package's state in the dpkg database below root ("ii", "rc", ...), or
// "" when dpkg does not know it.
std::string PackageState(const fs::path& root)
{
    std::string sState;
    // Its complaint about an unknown package goes elsewhere than the state.
    linuxtest::RunShell("(dpkg-query --admindir='" + (root / "var/lib/dpkg").string() +
                            "' -W -f='${db:Status-Abbrev}' trotters 2>/dev/null)",
                        &sState);
    return sState.substr(0, sState.find_last_not_of(' ') + 1);
}

// Installs the package into a root of its own and removes it again, as a
// player's "apt install" and "apt remove" would: removed, it leaves nothing,
// neither files nor a package in the "rc" state that only a purge ends. The
// game's libraries are not in that root, so its dependencies are not asked.
void InstallAndRemove(const fs::path& deb, const fs::path& root)
{
    for (const char* pszDir : {"var/lib/dpkg/updates", "var/lib/dpkg/info"})
        fs::create_directories(root / pszDir);
    std::ofstream(root / "var/lib/dpkg/status").flush();
    const std::string sDpkg =
        "dpkg --root='" + root.string() + "' --log=/dev/null --force-not-root --force-depends ";
    std::string sOutput;
    ASSERT_EQ(0, linuxtest::RunShell(sDpkg + "-i '" + deb.string() + "'", &sOutput)) << sOutput;
    EXPECT_EQ("ii", PackageState(root)) << sOutput;
    EXPECT_TRUE(fs::exists(root / "usr/games/trotters"));
    ASSERT_EQ(0, linuxtest::RunShell(sDpkg + "-r trotters", &sOutput)) << sOutput;
    EXPECT_EQ("", PackageState(root)) << "removed whole, nothing left to purge: " << sOutput;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        EXPECT_TRUE(entry.is_directory() ||
                    entry.path().string().find("/var/lib/dpkg/") != std::string::npos)
            << "left behind: " << entry.path();
}

// Every file below a folder with its time of last change.
std::map<std::string, fs::file_time_type> Snapshot(const fs::path& dir)
{
    std::map<std::string, fs::file_time_type> files;
    // Symbolic links get a fixed time, because last_write_time follows the link and throws when
    // its target is missing.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files[entry.path().string()] = entry.symlink_status().type() == fs::file_type::symlink
                                           ? fs::file_time_type()
                                           : entry.last_write_time();
    return files;
}

// Owns a fresh temporary folder and removes it with its content when the test returns, which
// includes skips and failed ASSERTs.
class CScratch
{
public:
    CScratch()
    {
        // mkdtemp replaces the six X's in place, so it needs a writable string; on failure the
        // path stays empty and the test stops on it.
        std::string sTemplate = (fs::temp_directory_path() / "trotters-package-XXXXXX").string();
        m_path = mkdtemp(&sTemplate[0]) ? fs::path(sTemplate) : fs::path();
    }
    ~CScratch()
    {
        // With an error code remove_all reports a failed removal there; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(PackageTest, UnpackedPackagePlaysUnderXvfb)
{
    std::string sOutput;
    for (const char* pszTool : {"dpkg-deb", "dpkg-shlibdeps"})
        if (linuxtest::RunShell(std::string("command -v ") + pszTool, &sOutput) != 0)
            GTEST_SKIP() << pszTool << " is not installed (Debian: dpkg-dev)";
    if (!fs::exists(TROTTERS_BINARY_DIR "/game/data.arc"))
        GTEST_SKIP() << "the game's data is not built";
    CScratch scratch;
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path root = scratch.Path() / "root", home = scratch.Path() / "home";

    sOutput.clear();
    ASSERT_EQ(0, linuxtest::RunShell("cd '" TROTTERS_BINARY_DIR "' && '" TROTTERS_CPACK
                                     "' -G DEB -B '" +
                                         (scratch.Path() / "cpack").string() + "'",
                                     &sOutput))
        << sOutput;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(scratch.Path() / "cpack"))
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    ASSERT_FALSE(deb.empty()) << sOutput;
    EXPECT_EQ(0u, deb.filename().string().find("trotters_")) << deb;

    sOutput.clear();
    ASSERT_EQ(0, linuxtest::RunShell("dpkg-deb -f '" + deb.string() + "' Depends", &sOutput));
    for (const char* pszLibrary : {"libsdl2-2.0-0", "libvorbisfile3", "libminizip1", "zlib1g"})
        EXPECT_NE(std::string::npos, sOutput.find(pszLibrary)) << "depends on " << pszLibrary;
    InstallAndRemove(deb, scratch.Path() / "installed");
    if (HasFatalFailure())
        return;
    sOutput.clear();
    ASSERT_EQ(
        0, linuxtest::RunShell("dpkg -x '" + deb.string() + "' '" + root.string() + "'", &sOutput))
        << sOutput;
    for (const char* pszFile :
         {"usr/games/trotters", "usr/share/trotters/data.arc", "usr/share/man/man6/trotters.6.gz",
          "usr/share/doc/trotters/copyright", "usr/share/doc/trotters/changelog.gz",
          "usr/share/applications/org.trotters.Trotters.desktop",
          "usr/share/metainfo/org.trotters.Trotters.metainfo.xml",
          "usr/share/icons/hicolor/scalable/apps/org.trotters.Trotters.svg"})
        EXPECT_TRUE(fs::exists(root / pszFile)) << pszFile;
    const auto before = Snapshot(root);

    sOutput.clear();
    int nCode =
        linuxtest::RunShell("env -u XDG_DATA_HOME HOME='" + home.string() +
                                "' sh '" TROTTERS_SOURCE_DIR "/tests/game/play-under-xvfb.sh' '" +
                                (root / "usr/games/trotters").string() + "' '' '' '" +
                                (scratch.Path() / "screens").string() + "'",
                            &sOutput);
    if (nCode == 77)
        GTEST_SKIP() << "Xvfb cannot start here: " << sOutput;
    ASSERT_EQ(0, nCode) << sOutput;
    EXPECT_NE(std::string::npos, sOutput.find("game exited with 0")) << sOutput;

    const fs::path user = home / ".local/share/trotters";
    for (const char* pszFile : {"Trotters.cfg", "Trotters.log", "Trotters.hsc"})
        EXPECT_TRUE(fs::exists(user / pszFile)) << pszFile;
    std::string sLog = ReadText(user / "Trotters.log");
    EXPECT_NE(std::string::npos,
              sLog.find("Archive folder: \"" + (root / "usr/share/trotters").string() + "\"\n"))
        << sLog;
    EXPECT_TRUE(before == Snapshot(root)) << "the game wrote nothing below its prefix";
    size_t nHomeFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(home))
        nHomeFiles += entry.is_regular_file() && entry.path().parent_path() != user;
    EXPECT_EQ(0u, nHomeFiles) << "and nothing outside the player's folder";
}
} // namespace
