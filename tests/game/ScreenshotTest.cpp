/*
 * Scripts key presses into the running game, then decodes the PNG files that appear in the
 * player's folder with libpng's simplified reader. The files found on disk drive the checks: each
 * must be named in the log, carry the dated name, and hold a full-size picture with many colours.
 */
#include "tests/game/GameFlow.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace gametest;

namespace
{
const int kKeyF12 = 88;

// The screenshot key as the shipped settings bind it: the picture that was
// on the screen, as a PNG in the player's folder, and the log says where.
TEST_F(GameFlowTest, F12SavesThePictureInThePlayersFolder)
{
    Play({Wait(10), Key(kKeyF12), Wait(3), Key(kKeyF12), Wait(3)});
    std::vector<std::string> asShots;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        if (entry.path().extension() == ".png")
            asShots.push_back(entry.path().string());
    ASSERT_EQ(2u, asShots.size()) << "two presses, two files, even within one second";
    std::string sLog = Log();
    for (const std::string& sShot : asShots)
    {
        EXPECT_NE(std::string::npos, sLog.find("Screenshot saved to \"" + sShot + "\".\n")) << sLog;
        EXPECT_EQ(0u, std::filesystem::path(sShot).filename().string().find("Trotters-20"))
            << "named with the date and time: " << sShot;

        png_image image;
        // libpng wants the structure zeroed and its version set before the read begins.
        memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, sShot.c_str())) << sShot;
        image.format = PNG_FORMAT_RGB;
        // The size macro uses the format set just above: 800 x 600 in RGB makes 1440000 bytes.
        std::vector<unsigned char> aPixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, aPixels.data(), 0, nullptr));
        EXPECT_EQ(800u, image.width);
        EXPECT_EQ(600u, image.height);
        std::set<unsigned int> colours;
        // Each RGB triple becomes one integer, so the set counts distinct colours.
        for (size_t i = 0; i + 2 < aPixels.size(); i += 3)
            colours.insert(aPixels[i] << 16 | aPixels[i + 1] << 8 | aPixels[i + 2]);
        EXPECT_GT(colours.size(), 100u) << "the main screen, not an empty picture";
    }
}
} // namespace
