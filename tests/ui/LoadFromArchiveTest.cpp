/*
 * Packs a language table and a menu into an archive in a temporary directory, then loads both by
 * path through CResource and a CFileSystem opened on that directory. SetUp writes the archive
 * before Init and also leaves one script as a loose file, so a lookup that fell back to the disk
 * would show up as a non-null result. Each loaded resource is released before TearDown calls Exit
 * on the file system.
 */
#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"
#include "engine/ui/Language.h"
#include "engine/ui/Menu.h"
#include "tests/files/FilesTestUtil.h"

#include <gtest/gtest.h>

using namespace filestest;

namespace
{
// The game's two script names, packed into the base directory's archive.
class UiArchive : public testing::Test
{
protected:
    void SetUp() override
    {
        CArchiveBuilder builder;
        // The second argument is the parent's index: Scripts is entry 0 and sits under entry 1,
        // Data, which has no parent (-1). Both files name directory 0, which makes their path
        // Data/Scripts/.
        builder.AddDir("Scripts", 1);
        builder.AddDir("Data", -1);
        builder.AddFile("main.lng", 0, "Title { Trotters }\r\nQuit {Quit\r\n}\r\n");
        builder.AddFile("main.mnu", 0, "menu main { menu 21 { item 1 1 item 2 -1 } }");
        WriteBytes(m_dir / "data.arc", builder.Build());
        WriteText(m_dir / "Data/Scripts/loose.lng", "Loose {text}");
        ASSERT_EQ(m_fileSystem.Init(m_dir.Path().c_str(), &m_log), 1);
    }
    void TearDown() override { m_fileSystem.Exit(); }

    CTempDir m_dir;
    CTextOutCapture m_log;
    CFileSystem m_fileSystem;
};
} // namespace

TEST_F(UiArchive, LanguageAndMenuLoadThroughTheCache)
{
    CLanguage* pLanguage = static_cast<CLanguage*>(CResource::StaticConstructResource(
        CLanguage::StaticGetClass(), &m_fileSystem, "Data/Scripts/main.lng", nullptr));
    ASSERT_NE(pLanguage, nullptr) << "the table loads from the archive";
    // The blank after the opening brace is dropped and the one before the closing brace is kept,
    // while the line break that ends the Quit text is not part of it.
    EXPECT_STREQ(pLanguage->FindTextA("Title"), "Trotters ");
    EXPECT_STREQ(pLanguage->FindTextA("Quit"), "Quit");

    CMenu* pMenu = static_cast<CMenu*>(CResource::StaticConstructResource(
        CMenu::StaticGetClass(), &m_fileSystem, "Data/Scripts/main.mnu", nullptr));
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->SetCurrentSubMenu("21"), 1);
    pMenu->Release();
    pLanguage->Release();
}

TEST_F(UiArchive, ScriptsAreNotReadFromLooseFiles)
{
    EXPECT_EQ(CResource::StaticConstructResource(CLanguage::StaticGetClass(), &m_fileSystem,
                                                 "Data/Scripts/loose.lng", nullptr),
              nullptr)
        << "scripts come from the archives only";
    EXPECT_EQ(CResource::StaticConstructResource(CMenu::StaticGetClass(), &m_fileSystem,
                                                 "Data/Scripts/missing.mnu", nullptr),
              nullptr);
}
