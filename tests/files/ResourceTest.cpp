/*
 * Checks how resources are shared, refused, retried and unloaded when they are requested by file
 * name. The fixture starts a file system on a temporary directory with two text files, and the
 * test classes count their Init and Exit calls in globals. Those counts, the object table and the
 * cache IDs show what happened behind a returned pointer. A successful Load hands over one
 * reference, which the test must give back with Release, or the object would still be in the table
 * when the next test runs.
 */
#include "engine/files/Resource.h"

#include "engine/files/FileSystem.h"
#include "tests/files/FilesTestUtil.h"

#include <gtest/gtest.h>

using namespace filestest;

// Outside the anonymous namespace: the abstract descriptor's own
// constructor is never referenced.
class CFilesTestAbstract : public CResource
{
    DECLARE_CLASS(CFilesTestAbstract)
};

namespace
{
// Kept outside the objects, because the tests read them after the objects are gone.
int g_nInits = 0;
int g_nExits = 0;

// Loads its file's text; a parameter of "nest" makes it load its own file
// once more while it is still loading.
class CTestText : public CResource
{
    DECLARE_CLASS(CTestText)
public:
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override
    {
        // Counted before the file is opened, so a load that fails is counted too.
        ++g_nInits;
        CFileSystem::FILEHANDLE* pHandle =
            pFileSys->OpenFile(pszFileName, CFileSystem::ACCESS_READ, 31);
        if (pHandle == nullptr)
            return 0;
        // One byte less than the buffer is read, so the zero fill always ends the text; a longer
        // file is cut at 63 bytes.
        char szText[64] = {};
        pFileSys->ReadFile(pHandle, szText, sizeof(szText) - 1);
        pFileSys->CloseFile(pHandle);
        m_sText = szText;
        // pParam must be null or a C string. The inner load passes null, which stops the nesting
        // after one level, and m_pInner owns the reference it returns.
        if (pParam && std::string(static_cast<const char*>(pParam)) == "nest")
            m_pInner = StaticConstructResource(&ms_Class, pFileSys, pszFileName, nullptr);
        return 1;
    }
    // Runs after a failed Init as well, when m_pInner is still null. Dropping the last reference
    // to the inner object runs its Exit too, which counts once more.
    void Exit() override
    {
        ++g_nExits;
        if (m_pInner)
            m_pInner->Release();
        m_pInner = nullptr;
    }
    std::string m_sText;
    CResource* m_pInner = nullptr;
};

// Inherits Init and Exit and differs only in its class descriptor, which is all the look-up test
// needs.
class CTestOther : public CTestText
{
    DECLARE_CLASS(CTestOther)
};

// Derives from CObject directly: a concrete class, but not a resource.
class CTestPlainObject : public CObject
{
    DECLARE_CLASS(CTestPlainObject)
};

// Slots of released objects read as null, so the table is walked instead of trusting its length.
int LiveObjects()
{
    int n = 0;
    for (int i = 0; i < CObject::StaticGetObjectCount(); ++i)
        n += CObject::StaticGetObject(i) != nullptr;
    return n;
}

class ResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteText(m_dir / "Data/pig.txt", "oink");
        WriteText(m_dir / "Data/cow.txt", "moo");
        ASSERT_EQ(m_fs.Init(m_dir.Path().c_str(), &m_out), 1);
        // The counters are global and would otherwise carry over from the test before.
        g_nInits = g_nExits = 0;
    }
    CResource* Load(CClass* pClass, const char* pszName, void* pParam = nullptr)
    {
        return CResource::StaticConstructResource(pClass, &m_fs, pszName, pParam);
    }

    // Members are destroyed in reverse order, so m_fs goes first, while the sink it was given and
    // the directory still exist.
    CTempDir m_dir;
    CTextOutCapture m_out;
    CFileSystem m_fs;
};
} // namespace

IMPLEMENT_CLASS(CTestText, CResource);
IMPLEMENT_CLASS(CTestOther, CTestText);
IMPLEMENT_ABSTRACT_CLASS(CFilesTestAbstract, CResource);
IMPLEMENT_CLASS(CTestPlainObject, CObject);

TEST_F(ResourceTest, SameFileIsSharedUntilTheLastRelease)
{
    CResource* pFirst = Load(&CTestText::ms_Class, "Data/pig.txt");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_STREQ(pFirst->GetFileName(), "Data/pig.txt");
    CResource* pSecond = Load(&CTestText::ms_Class, "DATA/PIG.TXT");
    EXPECT_EQ(pSecond, pFirst) << "the name in other case finds the loaded object";
    EXPECT_EQ(pFirst->GetRefCount(), 2);
    EXPECT_EQ(g_nInits, 1);
    // This is the third reference, and Init does not run for it: the object stays the CTestText of
    // the first load.
    CResource* pOther = Load(&CTestOther::ms_Class, "data/pig.txt", const_cast<char*>("x"));
    EXPECT_EQ(pOther, pFirst) << "neither class nor parameter take part in the look-up";
    EXPECT_TRUE(pOther->IsInstanceOf(&CTestText::ms_Class));
    pOther->Release();

    // The index is saved because the pointer must not be followed after the last release.
    int nIndex = pFirst->GetIndex();
    pFirst->Release();
    EXPECT_EQ(CObject::StaticGetObject(nIndex), pFirst) << "one reference is left";
    EXPECT_EQ(g_nExits, 0);
    pSecond->Release();
    EXPECT_EQ(CObject::StaticGetObject(nIndex), nullptr) << "the last release unloads";
    EXPECT_EQ(g_nExits, 1);

    CResource* pAgain = Load(&CTestText::ms_Class, "Data/pig.txt");
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(g_nInits, 2) << "loaded anew after unloading";
    pAgain->Release();
}

TEST_F(ResourceTest, FailedLoadLeavesNothingAndIsRetried)
{
    int nLive = LiveObjects();
    int64_t nBefore = 0;
    {
        CResource* pProbe = Load(&CTestText::ms_Class, "Data/cow.txt");
        ASSERT_NE(pProbe, nullptr);
        // If the probe has identity n, the failed load uses up n + 1 and the late one gets n + 2.
        nBefore = pProbe->GetCacheID();
        pProbe->Release();
    }
    EXPECT_EQ(Load(&CTestText::ms_Class, "Data/none.txt"), nullptr);
    EXPECT_EQ(LiveObjects(), nLive) << "a failed load leaves no object";
    // One Exit comes from releasing the probe, the other from the failed load.
    EXPECT_EQ(g_nExits, 2) << "Exit runs for the failed object too";
    // Written after the file system was initialised; a loose file is found without another Init.
    WriteText(m_dir / "Data/none.txt", "late");
    CResource* pLate = Load(&CTestText::ms_Class, "Data/none.txt");
    ASSERT_NE(pLate, nullptr) << "a later load of the same name tries again";
    EXPECT_EQ(pLate->GetCacheID(), nBefore + 2) << "identities count failed loads too";
    pLate->Release();
}

TEST_F(ResourceTest, OnlyConcreteResourceClassesAreBuilt)
{
    int nLive = LiveObjects();
    // The four refusals differ: no class, the resource base itself, a class outside the resource
    // branch, and an abstract one that does derive from CResource, so ancestry alone would not
    // rule it out.
    EXPECT_EQ(Load(nullptr, "Data/pig.txt"), nullptr);
    EXPECT_EQ(Load(&CResource::ms_Class, "Data/pig.txt"), nullptr);
    EXPECT_EQ(Load(&CTestPlainObject::ms_Class, "Data/pig.txt"), nullptr);
    EXPECT_EQ(Load(&CFilesTestAbstract::ms_Class, "Data/pig.txt"), nullptr)
        << "an abstract resource class has no Init to run";
    EXPECT_EQ(LiveObjects(), nLive);
    EXPECT_TRUE(m_out.m_asMessages.size() == 1) << "the file system was not asked";
}

TEST_F(ResourceTest, ResourceStillLoadingIsNotHandedOut)
{
    // The nested load runs inside the outer Init, finds no object under that name yet and builds a
    // second one from the same file.
    CResource* pOuter = Load(&CTestText::ms_Class, "Data/pig.txt", const_cast<char*>("nest"));
    ASSERT_NE(pOuter, nullptr);
    CResource* pInner = static_cast<CTestText*>(pOuter)->m_pInner;
    ASSERT_NE(pInner, nullptr);
    EXPECT_NE(pInner, pOuter) << "the name is set only after Init succeeded";
    EXPECT_EQ(pInner->GetCacheID(), pOuter->GetCacheID() + 1);
    // Both objects now carry the name. Their indices are compared because the object created later
    // need not sit in the higher slot.
    CResource* pShared = Load(&CTestText::ms_Class, "Data/pig.txt");
    EXPECT_EQ(pShared, pOuter->GetIndex() < pInner->GetIndex() ? pOuter : pInner)
        << "the first live resource in table order wins";
    pShared->Release();
    // The extra reference is already gone, whichever object it belonged to, so this release ends
    // the outer object and, through its Exit, the inner one.
    pOuter->Release();
    EXPECT_EQ(g_nExits, 2) << "releasing the outer one released the inner one";
}
