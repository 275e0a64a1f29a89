// The language table, the menu scripts and the configuration files.
#include "DataTree.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{
// Key -> text, read the way the language table reads its file: a key token,
// then the text between the matching braces.
std::map<std::string, std::string> ReadLanguage(const char* pszFile = "main.lng")
{
    // A file that can't be read gives an empty map. Callers notice this through missing keys or by
    // asserting that the map isn't empty.
    std::string s;
    std::map<std::string, std::string> texts;
    if (!ReadWholeFile(DataTreeDir() + "/Data/Scripts/" + pszFile, &s))
        return texts;
    size_t i = 0;
    while (i < s.size())
    {
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            ++i;
            continue;
        }
        // A comment is recognised only here, between entries; two slashes inside the braces stay
        // part of the text. A comment on the last line without a line feed moves i to the end and
        // finishes the loop.
        if (s.compare(i, 2, "//") == 0)
        {
            size_t n = s.find('\n', i);
            i = n == std::string::npos ? s.size() : n + 1;
            continue;
        }
        // The key ends at a blank, a parenthesis or the opening brace, so it may stand directly
        // against its text, as in title{Hello}.
        size_t j = i;
        while (j < s.size() && !strchr(" \t\r\n(){", s[j]))
            ++j;
        std::string strKey = s.substr(i, j - i);
        // Whatever lies between the key and the next opening brace is skipped, so in key (x) {
        // text } the parenthesised part reaches neither the key nor the text. A key with no brace
        // after it ends the reading, and the entries read so far are returned.
        size_t nOpen = s.find('{', j);
        if (nOpen == std::string::npos)
            break;
        // The count starts on the opening brace itself, so it is 1 after the first character and
        // returns to 0 at the matching brace. For {a {b} c} it runs 1, 2, 1, 0, and the inner
        // braces stay in the text.
        int nDepth = 0;
        size_t k = nOpen;
        for (; k < s.size(); ++k)
        {
            nDepth += s[k] == '{' ? 1 : (s[k] == '}' ? -1 : 0);
            if (nDepth == 0)
                break;
        }
        // The length leaves out both outer braces. If the closing one is missing, k equals
        // s.size(), the text takes the rest of the file, and i = k + 1 below ends the outer loop.
        std::string strText = s.substr(nOpen + 1, k - nOpen - 1);
        // Leading blanks go, but trailing ones are kept on purpose: HasEveryKeyTheGameLooksUp
        // checks the last character of a text and could not see them otherwise. A text of nothing
        // but blanks becomes empty.
        size_t b = strText.find_first_not_of(" \t\r\n");
        strText = b == std::string::npos ? "" : strText.substr(b);
        // If a key occurs twice, the later text replaces the earlier one without notice.
        texts[strKey] = strText;
        i = k + 1;
    }
    return texts;
}

// Appends the character after each percent sign to pKinds and returns how many there were: "%d of
// %s" gives 2 and "ds". A doubled percent sign counts too, with the kind '%'. The string is
// appended to, so the caller must pass an empty one to get the kinds of a single text.
int CountFormats(const std::string& s, std::string* pKinds)
{
    int n = 0;
    // Written as i + 1 < size rather than i < size - 1, which would wrap round for an empty text.
    // It also keeps s[i + 1] inside the text.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '%')
        {
            ++n;
            *pKinds += s[i + 1];
            // Steps over the kind, so that the second sign of a doubled percent does not begin
            // another format.
            ++i;
        }
    return n;
}

// Returns the variables a configuration file sets, name to value, both as text. A name starting
// with data/ is looked up in the data tree, any other in the root folder above it. Tests read the
// result with operator[], which yields an empty string for an unset variable, so atoi and atof
// then see 0.
std::map<std::string, std::string> ReadConfig(const std::string& strName)
{
    std::string s;
    std::map<std::string, std::string> vars;
    std::string strDir = strName.compare(0, 5, "data/") == 0 ? DataTreeDir() : TreeRootDir();
    ReadWholeFile(strDir + "/" + strName, &s);
    size_t i = 0;
    while (i < s.size())
    {
        // Lines end at CR LF only. In a file with a bare line feed two commands would run together
        // and the second would be lost, which is one reason EveryFileUsesCrLf matters to the other
        // tests. A last line without an ending is still read.
        size_t n = s.find("\r\n", i);
        std::string strLine = s.substr(i, n == std::string::npos ? std::string::npos : n - i);
        i = n == std::string::npos ? s.size() : n + 2;
        std::vector<std::string> t = ScriptTokens(strLine);
        // Other commands, such as bind, and incomplete set lines are passed over. When a variable
        // is set twice the later value wins, and tokens after the third are ignored.
        if (t.size() >= 3 && t[0] == "set")
            vars[t[1]] = t[2];
    }
    return vars;
}

// The event prefixes from which the two tuning tests build variable names, for example
// g_SP_FMin01. An entry added here makes both tests demand the whole family of variables for it.
const char* const kPrefixes[] = {"SP", "HR", "JU", "JA", "HA", "RS", "WL"};
} // namespace

// Gathers the keys from three sources, the fixed list, the numbered families and the rating counts
// in data/customize.cfg, and then checks them all in one loop at the end. The table read is
// main.lng; other languages are held to the same keys by HasTheKeysOfEnglish.
TEST(Language, HasEveryKeyTheGameLooksUp)
{
    std::map<std::string, std::string> texts = ReadLanguage();
    std::vector<std::string> keys = {"title",
                                     "loading",
                                     "name_chars",
                                     "name_standard",
                                     "menu_main_scroller",
                                     "menu_mode_caption",
                                     "menu_mode_training",
                                     "menu_mode_singleplayer",
                                     "menu_mode_multiplayer",
                                     "menu_players_caption",
                                     "menu_players_subtitle",
                                     "menu_sports_caption",
                                     "menu_sports_begin",
                                     "menu_sports_select",
                                     "menu_sports_rope",
                                     "menu_sports_weight",
                                     "menu_sports_sprint",
                                     "menu_sports_hurdle",
                                     "menu_sports_jump",
                                     "menu_sports_javelin",
                                     "menu_sports_hammer",
                                     "menu_highscore_caption",
                                     "menu_help_caption",
                                     "menu_help_text_01",
                                     "menu_help_text_02",
                                     "menu_exit_caption",
                                     "menu_exit_text",
                                     "menu_results_scroller_no_entry",
                                     "menu_results_scroller_no_score",
                                     "menu_results_scroller_no_score_kids",
                                     "menu_results_scroller_first",
                                     "menu_results_scroller_entry",
                                     "menu_results_score",
                                     "menu_results_total",
                                     "menu_highscore_overall",
                                     "menu_highscore_scroller",
                                     "menu_preliminary_scroller_last",
                                     "game_result_width",
                                     "game_result_distance",
                                     "game_result_hammer",
                                     "game_result_lift",
                                     "game_result_skips",
                                     "game_prompt_start",
                                     "game_prompt_start_kids",
                                     "game_prompt_next",
                                     "game_prompt_next_kids",
                                     "game_prompt_try",
                                     "game_prompt_try_kids",
                                     "menu_preliminary_scroller",
                                     "menu_award_caption",
                                     "game_ready",
                                     "game_set",
                                     "game_go",
                                     "game_time",
                                     "game_try",
                                     "game_disqualified",
                                     "game_bonus0",
                                     "game_bonus1",
                                     "game_bonus2",
                                     "game_bonus_hurdle",
                                     "game_bonus_width",
                                     "game_bonus_distance",
                                     "demo_caption",
                                     "demo_hint",
                                     "menu_main_subtitle",
                                     "menu_help_back",
                                     "menu_help_cheer_1",
                                     "menu_help_cheer_2",
                                     "menu_help_tap",
                                     "menu_help_jump",
                                     "menu_help_key_space",
                                     "menu_help_key_enter",
                                     "menu_help_key_esc",
                                     "loading_warm_up",
                                     "loading_get_ready",
                                     "loading_poster",
                                     "end_title"};
    // These three families count from 0 without leading zeros, menu_help_sport_0 to
    // menu_help_sport_6, unlike the two-digit names further down.
    for (int i = 0; i < 7; ++i)
        keys.push_back("menu_help_sport_" + std::to_string(i));
    for (int i = 0; i < 3; ++i)
        keys.push_back("menu_mode_button_" + std::to_string(i));
    for (int i = 0; i < 3; ++i)
        keys.push_back("end_button_" + std::to_string(i));
    for (int i = 1; i <= 7; ++i)
    {
        // Counts from 1 with two digits: menu_highscore_name_01 to menu_highscore_name_07, each
        // with a kids twin.
        char sz[64];
        snprintf(sz, sizeof(sz), "menu_highscore_name_%02d", i);
        keys.push_back(sz);
        snprintf(sz, sizeof(sz), "menu_highscore_name_kids_%02d", i);
        keys.push_back(sz);
    }
    // As many rating texts as the configuration announces, for both modes.
    std::map<std::string, std::string> vars = ReadConfig("data/customize.cfg");
    for (const char* pszClass : {"good", "fair", "bad"})
    {
        // Capitalises the first letter and appends the rest, so "good" gives g_RatingsGood. The
        // lower-case form goes into the text keys below.
        std::string strVar = std::string("g_Ratings") + (char)toupper(pszClass[0]) + (pszClass + 1);
        // A variable that isn't set reads as an empty string and gives 0. The check below reports
        // it, and the loop then adds no keys for that class.
        int nCount = atoi(vars[strVar].c_str());
        EXPECT_GE(nCount, 1) << strVar;
        // Rating texts count from 00, so a count of 3 asks for game_rating_good00 to
        // game_rating_good02 and the three kids texts beside them. Raising a count in the
        // configuration therefore needs new texts in the language table.
        for (int i = 0; i < nCount; ++i)
        {
            char sz[64];
            snprintf(sz, sizeof(sz), "game_rating_%s%02d", pszClass, i);
            keys.push_back(sz);
            snprintf(sz, sizeof(sz), "game_rating_kids_%s%02d", pszClass, i);
            keys.push_back(sz);
        }
    }
    for (const std::string& strKey : keys)
    {
        // Must stop the test here: texts[strKey] below would quietly add a missing key as an empty
        // text.
        ASSERT_TRUE(texts.count(strKey)) << strKey;
        EXPECT_FALSE(texts[strKey].empty()) << strKey;
        // The table keeps a text's trailing blanks, which would push centred
        // captions off the middle.
        char cLast = texts[strKey].back();
        EXPECT_TRUE(cLast != ' ' && cLast != '\n' && cLast != '\r') << strKey;
    }
}

// A format text takes exactly the arguments the game gives it; every other
// text has no format at all, since some are drawn through a format.
TEST(Language, FormatTextsTakeTheirArguments)
{
    // The value lists the kinds in the order they stand in the text, as CountFormats collects
    // them; a text taking a number and then a string would need "ds". A text given a new format
    // must be entered here.
    std::map<std::string, std::string> formats = {{"menu_results_scroller_entry", "d"},
                                                  {"menu_results_score", "d"},
                                                  {"menu_results_total", "d"},
                                                  {"game_try", "d"},
                                                  {"menu_options_pad_button", "s"}};
    // Going over the table rather than the list above is what catches a stray percent sign in a
    // text that should have none. A literal %% is caught as well, since it yields the kind '%'.
    for (const auto& entry : ReadLanguage())
    {
        std::string strKinds;
        CountFormats(entry.second, &strKinds);
        std::string strWanted = formats.count(entry.first) ? formats[entry.first] : "";
        EXPECT_EQ(strKinds, strWanted) << entry.first;
    }
}

// Reads the menu scripts as a flat run of tokens. The token after menu or item is a number that
// serves as screen or item name, as button frame and as the end of the label's key; the second
// token after item is its action.
TEST(Menus, HaveTheScreensAndActionsTheGameNeeds)
{
    struct SCase
    {
        const char* pszFile;
        std::vector<std::string> menus;
        std::vector<int> values;
    };
    // The order of the first list matters: its last entry, "100", is how the check of the opening
    // screen further down tells main.mnu from results.mnu.
    const SCase kCases[] = {
        {"Data/Scripts/main.mnu", {"0", "1", "2", "4", "6", "13", "15", "21", "100"}, {103}},
        {"Data/Scripts/results.mnu", {"200", "300", "400"}, {201, 203, 301, 302, 401}}};
    // Loaded once for both scripts, since their numbers index the frames of this same sprite.
    SSprite buttons;
    ASSERT_TRUE(ReadSprite(DataTreeDir() + "/Data/Surfaces/UI/ALL_Btn_NM.spr", &buttons));
    std::map<std::string, std::string> english = ReadLanguage(),
                                       german = ReadLanguage("main-de.lng");
    for (const SCase& c : kCases)
    {
        std::string s;
        ASSERT_TRUE(ReadWholeFile(DataTreeDir() + "/" + c.pszFile, &s)) << c.pszFile;
        std::vector<std::string> t = ScriptTokens(s);
        std::set<std::string> menus;
        std::set<int> values;
        // The bound keeps t[i + 1] and t[i + 2] inside the list. As a sum it also holds for a list
        // of fewer than two tokens, where size() - 2 would wrap round.
        for (size_t i = 0; i + 2 < t.size(); ++i)
        {
            if (t[i] == "menu")
                menus.insert(t[i + 1]);
            if (t[i] == "item")
                values.insert(atoi(t[i + 2].c_str()));
            if (t[i] == "menu" || t[i] == "item")
            {
                // Every child's button is a frame of the item buttons, and
                // every visible one has its label in every language.
                int nFrame = atoi(t[i + 1].c_str());
                // Has to end the test on failure, because nFrame indexes buttons.frames in the
                // next condition.
                ASSERT_LT(nFrame, (int)buttons.frames.size()) << t[i + 1];
                // The menu at token 0 is the root of the file and has no button of its own, so it
                // needs no label. A frame at most one pixel wide counts as invisible and needs
                // none either.
                if (i > 0 && buttons.frames[nFrame].nWidth > 1)
                {
                    // The key uses the token as written, so item 13 needs menu_button_13 in both
                    // tables. A further language has to be added to this pair by hand; it does not
                    // follow from the EveryLanguage list.
                    for (const auto* pTexts : {&english, &german})
                        EXPECT_TRUE(pTexts->count("menu_button_" + t[i + 1])) << t[i + 1];
                }
            }
        }
        // The first menu of a script is its root: 21 in main.mnu and 200 in results.mnu.
        EXPECT_EQ(t[0], "menu") << c.pszFile;
        EXPECT_EQ(t[1], c.menus.back() == "100" ? "21" : "200") << c.pszFile;
        // The scripts may hold more screens and actions than the case lists; only a missing one
        // fails.
        for (const std::string& m : c.menus)
            EXPECT_TRUE(menus.count(m)) << c.pszFile << " lacks screen " << m;
        for (int v : c.values)
            EXPECT_TRUE(values.count(v)) << c.pszFile << " lacks action " << v;
    }
}

TEST(Config, EveryFileUsesCrLf)
{
    for (const char* pszName : {"Trotters.cfg", "data/customize.cfg", "data/customize-K.cfg"})
    {
        std::string s;
        std::string strDir = strncmp(pszName, "data/", 5) == 0 ? DataTreeDir() : TreeRootDir();
        ASSERT_TRUE(ReadWholeFile(strDir + "/" + pszName, &s)) << pszName;
        // An empty file would pass the loop below unseen, and the substr at the end needs at least
        // two characters.
        ASSERT_FALSE(s.empty());
        for (size_t i = 0; i < s.size(); ++i)
        {
            if (s[i] == '\n')
            {
                // The test i > 0 comes first so that a line feed at the very start of the file
                // fails instead of reading before it.
                ASSERT_TRUE(i > 0 && s[i - 1] == '\r') << pszName << " bare line feed at " << i;
            }
        }
        // The last line needs its ending too, which the loop can't tell, as it looks only at line
        // feeds that are there.
        EXPECT_EQ(s.substr(s.size() - 2), "\r\n") << pszName;
    }
}

// Values are compared as text, so 0800 would not pass for 800. A variable that is absent compares
// as an empty string and fails.
TEST(Config, MainFileNamesTheDevicesTheScreenAndTheKeys)
{
    std::map<std::string, std::string> vars = ReadConfig("Trotters.cfg");
    EXPECT_EQ(vars["g_RenderDevice"], "CRenderDeviceDX6");
    EXPECT_EQ(vars["g_InputDevice"], "CInputDeviceDX6");
    EXPECT_EQ(vars["g_SoundDevice"], "CSoundDeviceDX6");
    EXPECT_EQ(vars["r_Width"], "800");
    EXPECT_EQ(vars["r_Height"], "600");
    EXPECT_EQ(vars["r_BitDepth"], "32");
    EXPECT_EQ(vars["r_FullScreen"], "0");
    EXPECT_EQ(vars["r_3D"], "0"); // the game draws in 2D only
    std::string s;
    ASSERT_TRUE(ReadWholeFile(TreeRootDir() + "/Trotters.cfg", &s));
    // The key bindings are searched in the raw text because ReadConfig keeps nothing but set
    // lines. The spacing must therefore match exactly, with one blank between the words.
    EXPECT_NE(s.find("bind space +rhythm"), std::string::npos);
    EXPECT_NE(s.find("bind return +action"), std::string::npos);
}

// Checks that the variables are present, not what they hold; TuningIsPlayable looks at some of the
// values. Most names are built from the prefixes, and a failure names the variable in full.
TEST(Config, TuningSetsEveryVariableTheGameReads)
{
    std::map<std::string, std::string> vars = ReadConfig("data/customize.cfg");
    std::vector<std::string> names = {
        "g_PreLoadingMinTime", "g_PreLoadingTextRectLeft", "g_PreLoadingTextRectTop",
        "g_PreLoadingTextRectRight", "g_PreLoadingTextRectBottom", "g_LoadingSoundLoop",
        "g_HelpScreenText01", "g_HelpScreenText02", "g_HelpScreenTextRectLeft",
        "g_HelpScreenTextRectTop", "g_HelpScreenTextRectRight", "g_HelpScreenTextRectBottom",
        "g_EndScreenExitDelay", "g_Link01", "g_Link02", "g_ContestExitDelay", "g_KeyHelpTime",
        "g_RatingsGood", "g_RatingsFair", "g_RatingsBad",
        // Event rules.
        "g_SP_DistanceAdd", "g_SP_DistanceFac", "g_SP_FinishDistance", "g_HR_DistanceAdd",
        "g_HR_DistanceFac", "g_HR_FinishDistance", "g_HR_NumHurdles", "g_HR_DistanceHurdle0",
        "g_HR_DistanceHurdles", "g_HR_DistanceJumpEarly", "g_HR_DistanceJumpOK",
        "g_HR_DistanceJumpLate", "g_JU_Trys", "g_JU_DistanceAdd", "g_JU_DistanceFac",
        "g_JU_JumpDistance", "g_JU_WidthFac", "g_JA_Trys", "g_JA_DistanceAdd", "g_JA_DistanceFac",
        "g_JA_ThrowDistance", "g_JA_FlyingTimeFac", "g_JA_WidthFac", "g_HA_Trys",
        "g_HA_HitCycleFrame", "g_HA_FlyingTimeFac", "g_HA_Idle0BlinkPsb", "g_HA_Idle1Psb",
        "g_HA_Idle1BlinkPsb", "g_RS_BLessCntY", "g_RS_BLessCntR", "g_RS_BLessVelY",
        "g_RS_BLessDecY", "g_RS_BLessVelR", "g_RS_BLessDecR", "g_RS_Idle1Psb", "g_RS_Idle2Psb",
        "g_RS_Idle1BlinkPsb", "g_RS_Idle2BlinkPsb", "g_RS_Idle0BlinkPsb", "g_RS_FallBlinkPsb",
        "g_RS_TGreenSave"};
    char sz[64];
    for (int i = 1; i <= 7; ++i)
    {
        snprintf(sz, sizeof(sz), "g_Highscore%02d", i);
        names.push_back(sz);
    }
    for (const char* p : kPrefixes)
    {
        // Six tables of twelve levels for each of seven prefixes make 504 names, from g_SP_FMin01
        // to g_WL_Score12.
        for (const char* pszTable : {"FMin", "SMin", "SMax", "FPen", "TDwn", "Score"})
            for (int i = 1; i <= 12; ++i)
            {
                snprintf(sz, sizeof(sz), "g_%s_%s%02d", p, pszTable, i);
                names.push_back(sz);
            }
        // Pulse and Fps start at 00, one entry before the level tables above, and so have thirteen
        // entries each.
        for (int i = 0; i <= 12; ++i)
        {
            snprintf(sz, sizeof(sz), "g_%s_Pulse%02d", p, i);
            names.push_back(sz);
            snprintf(sz, sizeof(sz), "g_%s_Fps%02d", p, i);
            names.push_back(sz);
        }
        for (const char* pszName : {"ScoreDiffFac",
                                    "ScoreFair",
                                    "ScoreGood",
                                    "Score_SIA0",
                                    "Score_SIA1",
                                    "Score_SIA2",
                                    "Score_SIA0_Time",
                                    "Score_SIA1_Time",
                                    "Score_SIA2_Time",
                                    "PulseAcc",
                                    "PulseDec",
                                    "TxtYSport",
                                    "TxtYName",
                                    "TxtYFinished",
                                    "TxtYTime",
                                    "TxtYDisqualified",
                                    "TxtYResult",
                                    "TxtYBonus",
                                    "Fall",
                                    "ScoreHappy",
                                    "EndBlinkPsb",
                                    "IdlePsb",
                                    "IdleMin",
                                    "IdleMax"})
        {
            snprintf(sz, sizeof(sz), "g_%s_%s", p, pszName);
            names.push_back(sz);
        }
    }
    // The same three prefixes that have a g_.._Trys variable in the list above; the others have no
    // line for the try.
    for (const char* p : {"JU", "JA", "HA"})
    {
        snprintf(sz, sizeof(sz), "g_%s_TxtYTry", p);
        names.push_back(sz);
    }
    // Uses count, not operator[], so a missing variable isn't created by the lookup. EXPECT lets
    // one run list all the missing names.
    for (const std::string& strName : names)
        EXPECT_TRUE(vars.count(strName)) << strName;
}

// The thresholds climb with the level, kids' thresholds lie below the others,
// and every probability gives the game a divisor of at least 1.
TEST(Config, TuningIsPlayable)
{
    std::map<std::string, std::string> vars = ReadConfig("data/customize.cfg");
    std::map<std::string, std::string> kids = ReadConfig("data/customize-K.cfg");
    char sz[64];
    for (const char* p : kPrefixes)
    {
        // Starting from 0 means the first level must lie above 0, and a threshold that isn't set
        // reads as 0 and fails. Equal neighbours fail too: 10, 12, 12 breaks at the third level.
        double fLast = 0;
        for (int i = 1; i <= 12; ++i)
        {
            snprintf(sz, sizeof(sz), "g_%s_FMin%02d", p, i);
            double f = atof(vars[sz].c_str());
            EXPECT_GT(f, fLast) << sz;
            fLast = f;
            // Needed before the comparison: a missing kids' threshold would read as 0 and pass as
            // lower than f.
            ASSERT_TRUE(kids.count(sz)) << sz;
            EXPECT_LT(atof(kids[sz].c_str()), f) << sz;
        }
        snprintf(sz, sizeof(sz), "g_%s_IdlePsb", p);
        double fPsb = atof(vars[sz].c_str());
        // The lower bound also catches a variable that isn't set, since that reads as 0.
        EXPECT_TRUE(fPsb > 0 && fPsb <= 5000) << sz;
        snprintf(sz, sizeof(sz), "g_%s_EndBlinkPsb", p);
        fPsb = atof(vars[sz].c_str());
        EXPECT_TRUE(fPsb > 0 && fPsb <= 5000) << sz;
    }
    // An unset variable would read as 0 and pass here; TuningSetsEveryVariableTheGameReads is what
    // demands its presence.
    EXPECT_LT(atof(vars["g_HA_HitCycleFrame"].c_str()), 16.0); // inside the spin cycle
    // The track's tile map has its start line where this distance puts it.
    EXPECT_EQ(vars["g_SP_FinishDistance"], "1495");
    EXPECT_EQ(vars["g_HR_FinishDistance"], "1495");
    // The kids' file must leave both distances out, so that the value tied to the tile map stands
    // in one place only.
    EXPECT_FALSE(kids.count("g_SP_FinishDistance"));
    EXPECT_FALSE(kids.count("g_HR_FinishDistance"));
}

namespace
{
// Glyph widths of one of the game's fonts, read from its font file.
std::map<unsigned, int> GlyphWidths(const char* pszFont)
{
    std::map<unsigned, int> widths;
    std::string strText;
    if (!ReadWholeFile(DataTreeDir() + "/Data/Fonts/" + pszFont + ".fnt", &strText))
        return widths;
    std::vector<std::string> t = ScriptTokens(strText);
    // The glyphs begin after seven tokens of header and take four tokens each, the character code
    // in hexadecimal first and the width last. The first glyph thus has its code in t[7] and its
    // width in t[10], the next one starts at t[11], and the closing brace ends the list.
    for (size_t i = 7; i + 3 < t.size() && t[i] != "}"; i += 4)
        widths[(unsigned)strtoul(t[i].c_str(), nullptr, 16)] = atoi(t[i + 3].c_str());
    return widths;
}

} // namespace

// The parameter is the name of a language file in Data/Scripts, which the tests hand to
// ReadLanguage.
class EveryLanguage : public ::testing::TestWithParam<const char*>
{
};
// Each TEST_P below runs once for each name here, so a new language file must be added to be
// covered by them.
INSTANTIATE_TEST_SUITE_P(Language, EveryLanguage, ::testing::Values("main.lng", "main-de.lng"));

// Every language has every key of the English table, and no other.
TEST_P(EveryLanguage, HasTheKeysOfEnglish)
{
    std::map<std::string, std::string> english = ReadLanguage(), texts = ReadLanguage(GetParam());
    // Without this, an unreadable main.lng would pass: both maps would be empty and neither loop
    // would check anything.
    ASSERT_FALSE(texts.empty());
    // One loop finds keys the language lacks, the other keys that English lacks. Counting the keys
    // would not do, as one missing and one extra would cancel out.
    for (const auto& entry : english)
        EXPECT_EQ(1u, texts.count(entry.first)) << entry.first;
    for (const auto& entry : texts)
        EXPECT_EQ(1u, english.count(entry.first)) << entry.first;
}

TEST_P(EveryLanguage, IsWindows1252WithCrLf)
{
    std::string s;
    ASSERT_TRUE(ReadWholeFile(DataTreeDir() + "/Data/Scripts/" + GetParam(), &s));
    for (size_t i = 0; i < s.size(); ++i)
    {
        // Plain char may be signed, and 0x81 would then be -127 and match none of the codes below.
        unsigned char c = s[i];
        // The five codes Windows-1252 leaves unassigned.
        EXPECT_TRUE(c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) << "byte " << i;
        if (c == '\n')
        {
            EXPECT_TRUE(i > 0 && s[i - 1] == '\r') << "bare line feed at " << i;
        }
    }
    std::map<std::string, std::string> texts = ReadLanguage(GetParam());
    // Tells the encoding apart where the byte check can't: in UTF-8 the letter would be the two
    // bytes C3 A4, and a lone E4 would not be found.
    EXPECT_NE(texts["name_chars"].find('\xE4'), std::string::npos); // a-umlaut
}

// A character a font lacks is skipped without a trace: every character of
// every text has its glyph in every font that draws language texts.
TEST_P(EveryLanguage, EveryCharacterIsInEveryFont)
{
    std::map<std::string, std::string> texts = ReadLanguage(GetParam());
    for (const char* pszFont :
         {"IngMsg", "IngNorm", "IngButton", "IngCard", "IngTitle", "IngCry", "IngBanner"})
    {
        std::map<unsigned, int> widths = GlyphWidths(pszFont);
        // Ends the test with one message when a font can't be read, instead of one for each
        // character of each text.
        ASSERT_FALSE(widths.empty()) << pszFont;
        for (const auto& entry : texts)
        {
            // Taken as unsigned so that 0xE4 looks up glyph 228; a negative char would turn into a
            // huge unsigned key and never be found.
            for (unsigned char c : entry.second)
            {
                // Line breaks inside a text need no glyph. A blank does, and so does a tab.
                if (c != '\n' && c != '\r')
                {
                    EXPECT_TRUE(widths.count(c))
                        << pszFont << " lacks " << std::hex << (unsigned)c << " of " << entry.first;
                }
            }
        }
    }
}

// Where German quotation marks stand, they are the low opening and the high
// closing ones, in pairs.
TEST(Language, GermanQuotesArePaired)
{
    int nQuoted = 0;
    for (const auto& entry : ReadLanguage("main-de.lng"))
    {
        const std::string& s = entry.second;
        // Straight quotation marks are ruled out altogether, so a text can't mix them with the
        // German pair.
        EXPECT_EQ(s.find('"'), std::string::npos) << entry.first;
        int nOpen = 0;
        for (unsigned char c : s)
        {
            if (c == 0x84)
            {
                ++nOpen;
                ++nQuoted;
            }
            else if (c == 0x93)
            {
                // A closing mark must bring the count back to exactly 0. One without an opening
                // gives -1, and one after two openings gives 1; both fail.
                EXPECT_EQ(--nOpen, 0) << entry.first;
            }
        }
        // Catches a quotation that is opened and not closed, which leaves 1.
        EXPECT_EQ(nOpen, 0) << entry.first;
    }
    // Makes sure the loop saw quotation marks at all; an unreadable file or a table without them
    // would otherwise pass.
    EXPECT_GT(nQuoted, 0);
}
