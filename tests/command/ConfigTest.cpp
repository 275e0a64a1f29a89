/*
 * Feeds command lines to a CConfig and checks three things: the return value, the text printed and
 * the state left behind. The fixture pairs one config with one capture device, and text gathers in
 * that device until Take fetches and empties it. Tests that need an untouched store build a
 * CConfig of their own but still print into the shared device. A null third argument to Execute
 * runs the line, while a list in its place turns the same call into completion.
 */
#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "tests/support/TextOutCapture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
class ConfigTest : public ::testing::Test
{
protected:
    // The result is 1 for a line taken as a configuration command, even if it did no more than
    // print its usage, and 0 for a line left to others.
    int Run(const std::string& sLine) { return m_config.Execute(sLine.c_str(), &m_out, nullptr); }
    std::string Reply(const std::string& sLine)
    {
        // Drops text left by earlier lines, so the reply holds just what sLine prints. The result
        // of Run is not kept, so a line that is not taken looks the same here as a silent one:
        // both give "".
        m_out.Take();
        Run(sLine);
        return m_out.Take();
    }
    std::string Value(const char* pszName)
    {
        const char* pszValue = m_config.GetVarString(pszName);
        return pszValue ? pszValue : "(none)";
    }

    CConfig m_config;
    CTextOutCapture m_out;
};
} // namespace

TEST_F(ConfigTest, ShortCommandsPrintTheirUsageAndStillCount)
{
    struct CASE
    {
        const char* pszLine;
        const char* pszUsage;
    };
    const CASE aCases[] = {
        {"bind", "USAGE: bind <key> <cmd down> [<cmd up>]\n"},
        {"bind space", "USAGE: bind <key> <cmd down> [<cmd up>]\n"},
        {"unbind", "USAGE: unbind <key>\n"},
        {"get", "USAGE: get <variable>\n"},
        {"SET", "USAGE: set <variable> <value> [p,r]\n"},
        {"set g_Speed", "USAGE: set <variable> <value> [p,r]\n"},
    };
    for (const CASE& c : aCases)
    {
        m_out.Take();
        EXPECT_EQ(Run(c.pszLine), 1) << "\"" << c.pszLine << "\" is a configuration command";
        EXPECT_EQ(m_out.Take(), c.pszUsage) << "usage of \"" << c.pszLine << "\"";
    }
    // 57 is the key code of space, the key named in the short bind above; selector 0 asks for the
    // key-down command.
    EXPECT_EQ(m_config.GetBinding(57, 0), nullptr) << "a short bind binds nothing";
    EXPECT_EQ(m_config.GetVarString("g_Speed"), nullptr) << "a short set sets nothing";
}

TEST_F(ConfigTest, OtherLinesAreNotTaken)
{
    // The last two rows guard the word matching: a leading line feed is not skipped to reach
    // "set", and "bindall" is not taken as "bind" although it starts with it.
    for (const char* pszLine : {"", "x", "// set a 1", "quit", "\nset a 1", "bindall"})
        EXPECT_EQ(Run(pszLine), 0) << "\"" << pszLine << "\" is no configuration command";
    EXPECT_EQ(m_config.GetVarString("a"), nullptr);
    EXPECT_EQ(m_out.Take(), "") << "lines that are not taken print nothing";
}

TEST_F(ConfigTest, SetFlagsDecideWhatLaterSetsMayChange)
{
    // Each row: the first set, then a second set of the same name, and the
    // value left afterwards.
    struct CASE
    {
        const char* pszFirst;
        const char* pszSecond;
        const char* pszValue;
    };
    // Without "p", an "r" among the first set's flags locks the value. With both, in either order,
    // it stays changeable, and other letters are passed over, so "xrx" locks just as "r" does and
    // "q" locks nothing. Flags on the second set cannot lift a lock: "1 r" followed by "2 p"
    // leaves 1.
    const CASE aCases[] = {
        {"set v 1", "set v 2", "2"},     {"set v 1 r", "set v 2", "1"},
        {"set v 1 r", "set v 2 p", "1"}, {"set v 1 xrx", "set v 2", "1"},
        {"set v 1 pr", "set v 2", "2"},  {"set v 1 rp", "set v 2", "2"},
        {"set v 1 p", "set v 2 r", "2"}, {"set v 1 q", "set v 2", "2"},
    };
    for (const CASE& c : aCases)
    {
        // A new config for each row, because v would otherwise keep the flags that the row before
        // gave it.
        CConfig config;
        EXPECT_EQ(config.Execute(c.pszFirst, &m_out, nullptr), 1);
        // Also 1 when the variable is locked: the result says that the line was recognised, not
        // that the value changed. The value check below tells the two apart.
        EXPECT_EQ(config.Execute(c.pszSecond, &m_out, nullptr), 1);
        EXPECT_STREQ(config.GetVarString("v"), c.pszValue)
            << "\"" << c.pszFirst << "\" then \"" << c.pszSecond << "\"";
        // The flags of an existing variable never change, so "r" on a second
        // set does not lock it either.
        EXPECT_EQ(config.Execute("set v 3", &m_out, nullptr), 1);
    }
    EXPECT_EQ(m_out.Take(), "") << "a refused set prints nothing";
}

TEST_F(ConfigTest, SetVarStringRefusesOnlyPlainReadOnly)
{
    EXPECT_EQ(m_config.SetVarString("ro", "1", CConfig::VAR_READONLY), 1) << "creation works";
    // Unlike Execute, SetVarString reports the refusal in its result.
    EXPECT_EQ(m_config.SetVarString("ro", "2", 0), 0) << "read-only refuses";
    EXPECT_EQ(m_config.SetVarString("rp", "1", CConfig::VAR_READONLY | CConfig::VAR_PERSISTENT), 1);
    EXPECT_EQ(m_config.SetVarString("rp", "2", 0), 1) << "read-only and persistent still changes";
    EXPECT_EQ(Value("ro"), "1");
    EXPECT_EQ(Value("rp"), "2");
    EXPECT_EQ(m_config.SetVarString("", "x", 0), 0) << "no variable without a name";
    EXPECT_EQ(m_config.SetVarString(nullptr, "x", 0), 0);
    // A null value is refused like a missing name, whereas an empty string is a valid value, as
    // the number test below relies on.
    EXPECT_EQ(m_config.SetVarString("n", nullptr, 0), 0);
    EXPECT_EQ(m_config.GetVarString(nullptr), nullptr);
}

TEST_F(ConfigTest, NumbersFollowTheTextToDoubleRules)
{
    struct CASE
    {
        const char* pszValue;
        float fNumber;
    };
    // The number is the longest numeric start of the text, after leading blanks, and 0 if there is
    // none. So "12abc" gives 12, "0,5" stops at the comma and gives 0, and "0x10" is read as
    // hexadecimal 16.
    const CASE aCases[] = {
        {"0.5", 0.5f},    {"12abc", 12.0f}, {"abc", 0.0f}, {"-3", -3.0f},
        {"+2.25", 2.25f}, {"1e3", 1000.0f}, {" 7", 7.0f},  {"0x10", 16.0f},
        {"0,5", 0.0f},    {".", 0.0f},      {"", 0.0f},
    };
    for (const CASE& c : aCases)
    {
        // The same name is used throughout with flags 0, so each set may overwrite the last. If
        // one were refused, the number checked next would belong to the previous row, hence
        // ASSERT.
        ASSERT_EQ(m_config.SetVarString("n", c.pszValue, 0), 1);
        EXPECT_FLOAT_EQ(m_config.GetVarFloat("n"), c.fNumber)
            << "number of \"" << c.pszValue << "\"";
    }
    EXPECT_FLOAT_EQ(m_config.GetVarFloat("missing"), 0.0f) << "a missing variable reads as 0";
}

TEST_F(ConfigTest, NumbersIgnoreTheUsersLocale)
{
    // A German locale reads "0,5" as a half. When none is installed, one is
    // compiled into a temporary directory.
    std::string sLocDir;
    // setlocale returns null and changes nothing when the locale is not installed.
    if (setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
    {
        // The process id in the name keeps test runs going on at the same time out of each other's
        // directory.
        sLocDir = (std::filesystem::temp_directory_path() /
                   ("trotters-locale-" + std::to_string(getpid())))
                      .string();
        std::filesystem::create_directories(sLocDir);
        std::string sCommand =
            "localedef -i de_DE -f ISO-8859-1 '" + sLocDir + "/de_DE' >/dev/null 2>&1";
        if (system(sCommand.c_str()) == 0)
        {
            // The C library looks for compiled locales in LOCPATH, so it has to be set before the
            // setlocale call that loads the new one.
            setenv("LOCPATH", sLocDir.c_str(), 1);
            setlocale(LC_ALL, "de_DE");
        }
    }
    const char* pszLocale = setlocale(LC_ALL, nullptr);
    // The name alone proves little, so strtod must also really take the comma as the decimal mark.
    // If it does not, the test could pass without having tried anything.
    int bGerman = pszLocale && strncmp(pszLocale, "de_DE", 5) == 0 && strtod("0,5", nullptr) == 0.5;
    if (bGerman)
    {
        // Both sets run while the German locale is active; the numbers are read further down,
        // after "C" is back.
        Run("set g_SP_Rate 0.5");
        Run("set g_SP_Comma 0,5");
    }
    // Restoring the locale and removing the directory come before the skip, because GTEST_SKIP
    // leaves the function at once and a German locale would leak into later tests.
    setlocale(LC_ALL, "C");
    if (!sLocDir.empty())
        std::filesystem::remove_all(sLocDir);
    if (!bGerman)
        GTEST_SKIP() << "no German locale to be had";
    EXPECT_FLOAT_EQ(m_config.GetVarFloat("g_SP_Rate"), 0.5f) << "a decimal point, always";
    EXPECT_FLOAT_EQ(m_config.GetVarFloat("g_SP_Comma"), 0.0f) << "a comma ends the number";
}

TEST_F(ConfigTest, NamesFindOnlyWithinTheirBucket)
{
    // "g_name" and "G_nAME" hash to the same bucket, "g_Name" to another: the
    // chain compares without case, the bucket does not.
    Run("set g_name 1");
    EXPECT_EQ(Value("G_nAME"), "1") << "same bucket: found without regard to case";
    EXPECT_EQ(Value("g_Name"), "(none)") << "other bucket: not found";
    Run("set G_nAME 2");
    EXPECT_EQ(Value("g_name"), "2") << "the same variable changed";
}

TEST_F(ConfigTest, GetAndVarlistText)
{
    EXPECT_EQ(Reply("get g_speed"), "Variable g_speed not found.\n");
    Run("set g_speed 12");
    EXPECT_EQ(Reply("get g_speed"), "g_speed = 12\n");
    EXPECT_EQ(Reply("get G_sPEEd"), "G_sPEEd = 12\n") << "the name as typed";

    // "Aa" and "BB" share a bucket; the newer is at the head of its chain.
    CConfig config;
    for (const char* pszLine : {"set b 2", "set Aa 3", "set BB 4", "set a 1"})
        config.Execute(pszLine, &m_out, nullptr);
    m_out.Take();
    config.Execute("varlist", &m_out, nullptr);
    EXPECT_EQ(m_out.Take(), "a = 1\nb = 2\nBB = 4\nAa = 3\n") << "bucket order, then chain order";
}

TEST_F(ConfigTest, LongValuesArePrintedWhole)
{
    std::string sLong(3000, 'x');
    Run("set g_Long " + sLong);
    EXPECT_EQ(Value("g_Long"), sLong);
    EXPECT_EQ(Reply("get g_Long"), "g_Long = " + sLong + "\n") << "no cut, line feed kept";
    Run("bind space " + sLong);
    // bindlist pads the key name to 12 columns before the colon, so "space" is followed by seven
    // blanks.
    EXPECT_EQ(Reply("bindlist"), "space       : \"" + sLong + "\"\n");
}

TEST_F(ConfigTest, BindUnbindAndBindlistText)
{
    EXPECT_EQ(Reply("bind space +rhythm"), "");
    // The key is typed as "A" but listed below as "a": the list prints the key's own name, not the
    // typed one.
    EXPECT_EQ(Reply("BIND A +action -action"), "") << "names compare without case";
    EXPECT_EQ(Reply("bind \xB4 quit"), "");
    EXPECT_EQ(Reply("bindlist"), "a           : \"+action\" \"-action\"\n"
                                 "\xB4           : \"quit\"\n"
                                 "space       : \"+rhythm\"\n")
        << "key-code order; a key without an up command ends right after its quote";
    EXPECT_STREQ(m_config.GetBinding(30, 0), "+action");
    EXPECT_STREQ(m_config.GetBinding(30, 1), "-action");
    EXPECT_STREQ(m_config.GetBinding(30, 7), "-action") << "any selector but 0 is key up";
    EXPECT_EQ(m_config.GetBinding(57, 1), nullptr) << "space has no up command";

    EXPECT_EQ(Reply("bind a sysinfo"), "");
    EXPECT_STREQ(m_config.GetBinding(30, 0), "sysinfo");
    EXPECT_EQ(m_config.GetBinding(30, 1), nullptr) << "a new bind drops the old up command";

    // The message repeats the key name as it was typed.
    EXPECT_EQ(Reply("bind esc quit"), "Key \"esc\" not found.\n");
    EXPECT_EQ(m_config.GetBinding(1, 0), nullptr) << "an unknown key binds nothing";

    EXPECT_EQ(Reply("unbind esc"), "") << "unbind ignores unknown keys quietly";
    EXPECT_EQ(Reply("unbind space"), "");
    EXPECT_EQ(m_config.GetBinding(57, 0), nullptr);
    EXPECT_EQ(Reply("unbindall"), "");
    EXPECT_EQ(Reply("bindlist"), "") << "nothing bound, nothing listed";
    EXPECT_EQ(m_config.GetBinding(30, 0), nullptr);
}

// The change count tells an owner whether its last Export is behind: it must
// move on everything Export writes, and only on that.
TEST_F(ConfigTest, ChangeCountMovesOnWhatExportWrites)
{
    // Sets up one variable of each kind, persistent, plain and read-only, and two bindings. Of
    // these, the persistent variable and the bindings are what the count has to follow.
    Run("set g_Kept 1 p");
    Run("set g_Plain 1");
    Run("set g_Fixed 1 r");
    Run("bind space +rhythm");
    Run("bind a +action -action");
    struct CASE
    {
        const char* pszLine;
        bool bChanges;
    };
    // The rows run in order on one config, and each starts from what the previous ones left. The
    // second "unbind space" changes nothing because the first already removed the binding, so
    // moving or adding a row can alter the expected results after it.
    const CASE aCases[] = {
        {"set g_Kept 2", true},
        {"set g_Kept 2", false}, // the same value again
        {"set g_Kept 2 p", false},
        {"set g_New 1 p", true},
        {"set g_Plain 5", false}, // never written
        {"set g_Other 1", false},
        {"set g_Fixed 2", false}, // refused
        {"bind space +rhythm", false},
        {"bind space +action", true},
        {"bind a +action -action", false},
        {"bind a +action", true}, // the up command dropped
        {"bind a +action -action", true},
        {"bind nosuchkey +action", false},
        {"unbind space", true},
        {"unbind space", false}, // nothing was bound
        {"get g_Kept", false},
        {"unbindall", true},
        {"unbindall", false},
    };
    for (const CASE& c : aCases)
    {
        unsigned int nBefore = m_config.GetChangeCount();
        Run(c.pszLine);
        // Compares for a difference and not for a step of one, so how far the count moves is left
        // open.
        EXPECT_EQ(c.bChanges, m_config.GetChangeCount() != nBefore) << c.pszLine;
    }
    unsigned int nBefore = m_config.GetChangeCount();
    EXPECT_EQ(1, m_config.SetVarString("g_Kept", "3", 0));
    EXPECT_NE(nBefore, m_config.GetChangeCount()) << "SetVarString counts as set does";
}

TEST_F(ConfigTest, CompletionListsMatchingNamesAndRunsNothing)
{
    struct CASE
    {
        const char* pszLine; // one letter is no word at all, so it completes everything
        std::vector<std::string> asNames; // from the head of the list
    };
    // Just the first word is matched, without regard to case, so "set x 1" completes to "set". The
    // order of the names is part of the check.
    const CASE aCases[] = {
        {"", {"varlist", "set", "get", "unbindall", "unbind", "bindlist", "bind"}},
        {"B", {"varlist", "set", "get", "unbindall", "unbind", "bindlist", "bind"}},
        {"BI", {"bindlist", "bind"}},
        {"unbind", {"unbindall", "unbind"}},
        {"set x 1", {"set"}},
        {"zz", {}},
    };
    for (const CASE& c : aCases)
    {
        // A new list for each row, so names gathered for one line cannot show up in the next.
        CTList<const char*> lNames;
        // The result is 0 even for "set x 1", which would give 1 if it were run.
        EXPECT_EQ(m_config.Execute(c.pszLine, &m_out, &lNames), 0) << "the end of the chain";
        std::vector<std::string> asNames;
        for (CTList<const char*>::Iterator it = lNames.Begin(); !it.IsEnd(); ++it)
            asNames.push_back(*it);
        EXPECT_EQ(asNames, c.asNames) << "completion of \"" << c.pszLine << "\"";
    }
    EXPECT_EQ(m_config.GetVarString("x"), nullptr) << "completion runs no command";
}
