/*
 * Holds the lookups between sport indices, class names, menu text keys and registered classes to
 * one fixed order, and checks the text keys of the game modes. Each sport is followed from its
 * index to its class and back, so the two directions cannot drift apart. Values outside the tables
 * must give null or -1.
 */
#include "game/shell/SportTable.h"
#include "engine/core/Class.h"

#include <gtest/gtest.h>

namespace
{
TEST(SportTableTest, SportsInRunOrder)
{
    const char* const apszClasses[] = {"CSkipping", "CWeightlifting", "CSprint", "CHurdleRace",
                                       "CLongJump", "CJavelin",       "CShotput"};
    const char* const apszKeys[] = {
        "menu_sports_rope", "menu_sports_weight",  "menu_sports_sprint", "menu_sports_hurdle",
        "menu_sports_jump", "menu_sports_javelin", "menu_sports_hammer"};
    // A new sport needs an entry in both arrays, as the loop runs to the table's count.
    for (int i = 0; i < SPORT_INDEX_COUNT; ++i)
    {
        EXPECT_STREQ(apszClasses[i], SportClassName(i)) << "sport " << i;
        EXPECT_STREQ(apszKeys[i], SportNameKey(i)) << "sport " << i;
        // Every sport's class is registered and maps back to its index.
        CClass* pClass = ClassOfSportIndex(i);
        ASSERT_NE(nullptr, pClass) << apszClasses[i] << " is not registered";
        EXPECT_EQ(i, SportIndexOfClass(pClass)) << apszClasses[i];
    }
    // -1 and 7 lie right beside the valid range of 0 to 6.
    for (int i : {-1, 7, 100})
    {
        EXPECT_EQ(nullptr, SportClassName(i));
        EXPECT_EQ(nullptr, SportNameKey(i));
        EXPECT_EQ(nullptr, ClassOfSportIndex(i));
    }
    EXPECT_EQ(-1, SportIndexOfClass(CObject::StaticGetClass())) << "a class that plays no sport";
    EXPECT_EQ(-1, SportIndexOfClass(nullptr));

    EXPECT_STREQ("menu_mode_training", ModeNameKey(0));
    EXPECT_STREQ("menu_mode_singleplayer", ModeNameKey(1));
    EXPECT_STREQ("menu_mode_multiplayer", ModeNameKey(2));
    EXPECT_EQ(nullptr, ModeNameKey(3));
    EXPECT_EQ(nullptr, ModeNameKey(-1));
}
} // namespace
