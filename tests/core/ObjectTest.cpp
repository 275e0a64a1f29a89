/*
 * Exercises the object registry, the class descriptors, the string hashes and the two containers.
 * An object takes an index in the registry when it is constructed and frees it when its last
 * reference is released. Class descriptors are objects in the same registry, so walking the
 * indices meets both. The registry is shared by the whole process, so tests that depend on exact
 * indices first fill the slots that earlier tests freed.
 */
#include "engine/core/Object.h"
#include "engine/app/Application.h"
#include "engine/core/Class.h"
#include "engine/core/StringHash.h"
#include "engine/core/TextOutDevice.h"
#include "engine/graphics/Sprite.h"
#include "tests/support/TextOutCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class CTestThing : public CObject
{
    DECLARE_CLASS(CTestThing)
public:
    // A nonzero start value shows whether the constructor really ran.
    int m_nValue = 42;
};
class CTestDerivedThing : public CTestThing
{
    DECLARE_CLASS(CTestDerivedThing)
};
} // namespace

// The second argument names the base class; these two lines build the chain CObject, CTestThing,
// CTestDerivedThing that the relation and tree tests rely on.
IMPLEMENT_CLASS(CTestThing, CObject);
IMPLEMENT_CLASS(CTestDerivedThing, CTestThing);

namespace
{
// An application that only counts its starts.
class CApplicationOfTwins : public CApplication
{
    DECLARE_CLASS(CApplicationOfTwins)
public:
    // The comma operator counts the call and then returns 0.
    int Init() override { return ++m_nInits, 0; }
    void Exit() override {}
    void FrameFunc(const Frame&) override {}
    int m_nInits = 0;
};

// A second descriptor under the name of an engine class.
CClass s_Impostor("CSprite", static_cast<int>(sizeof(CTestThing)), CObject::StaticGetClass(),
                  &CObject::StaticConstructor);
} // namespace

IMPLEMENT_CLASS(CApplicationOfTwins, CApplication);

namespace
{
// Earlier tests in the same process may have left freed slots behind; takes
// them all so that the next object is appended. Release the result at the end.
std::vector<CObject*> TakeFreedSlots()
{
    std::vector<CObject*> apTaken;
    for (;;)
    {
        CObject* pObject = new CTestThing;
        apTaken.push_back(pObject);
        // An appended object has the last index. With 40 slots of which 7 and 12 are free, the
        // first two objects fill those, and the third gets index 40 while the count becomes 41,
        // which ends the loop.
        if (pObject->GetIndex() == CObject::StaticGetObjectCount() - 1)
            return apTaken;
    }
}
void ReleaseAll(const std::vector<CObject*>& apObjects)
{
    // Each object still holds the single reference it was created with, so one Release frees it.
    for (CObject* pObject : apObjects)
        pObject->Release();
}
} // namespace

TEST(ObjectRegistry, FreedIndexIsReusedAndCountStays)
{
    // Without this, an older free slot could be handed out before the one that b leaves behind.
    std::vector<CObject*> apTaken = TakeFreedSlots();
    CObject* a = new CTestThing;
    CObject* b = new CTestThing;
    CObject* c = new CTestThing;
    int nCount = CObject::StaticGetObjectCount();
    // Read before the release, because b must not be touched afterwards.
    int nFreed = b->GetIndex();
    b->Release();
    EXPECT_EQ(CObject::StaticGetObject(nFreed), nullptr);
    CObject* d = new CTestThing;
    EXPECT_EQ(d->GetIndex(), nFreed) << "the fourth object takes the freed slot";
    // The count covers slots, not live objects: it did not shrink when b went, and reuse does not
    // raise it.
    EXPECT_EQ(CObject::StaticGetObjectCount(), nCount);
    a->Release();
    c->Release();
    d->Release();
    ReleaseAll(apTaken);
}

TEST(ObjectRegistry, FreedSlotsAreReusedOldestFirst)
{
    std::vector<CObject*> apTaken = TakeFreedSlots();
    CObject* a = new CTestThing;
    CObject* b = new CTestThing;
    int nA = a->GetIndex(), nB = b->GetIndex();
    // The release order is the reverse of the creation order. Reuse must follow the releases, so c
    // gets b's index; a last-in, first-out list would give it a's.
    b->Release();
    a->Release();
    CObject* c = new CTestThing;
    CObject* d = new CTestThing;
    EXPECT_EQ(c->GetIndex(), nB);
    EXPECT_EQ(d->GetIndex(), nA);
    c->Release();
    d->Release();
    ReleaseAll(apTaken);
}

TEST(ObjectRegistry, ConstructByNameRunsTheConstructor)
{
    CClass* pClass = CClass::StaticFindClass("CTestThing");
    ASSERT_NE(pClass, nullptr);
    CObject* pObject = CObject::StaticConstructObject(pClass);
    // Must hold before the static_cast below, which checks nothing at run time.
    ASSERT_TRUE(pObject->IsKindOf(CTestThing::StaticGetClass()));
    EXPECT_EQ(static_cast<CTestThing*>(pObject)->m_nValue, 42);
    EXPECT_EQ(pObject->GetRefCount(), 1);
    // The count goes from 1 to 2 and back to 1, so the object must still be in its slot. The last
    // Release of the test takes it to 0.
    pObject->AddRef();
    pObject->Release();
    EXPECT_EQ(CObject::StaticGetObject(pObject->GetIndex()), pObject)
        << "still alive after one release";
    pObject->Release();
}

TEST(ObjectRegistry, ClassRelations)
{
    CObject* pObject = new CTestDerivedThing;
    // IsA is strict: a class is not its own descendant. IsKindOf does accept the object's own
    // class as well as its bases, and IsInstanceOf accepts the exact class only.
    EXPECT_EQ(CTestThing::StaticGetClass()->IsA(CTestThing::StaticGetClass()), 0);
    EXPECT_EQ(CTestDerivedThing::StaticGetClass()->IsA(CObject::StaticGetClass()), 1);
    EXPECT_EQ(pObject->IsKindOf(CTestDerivedThing::StaticGetClass()), 1);
    EXPECT_EQ(pObject->IsKindOf(CTestThing::StaticGetClass()), 1);
    EXPECT_EQ(pObject->IsInstanceOf(CTestThing::StaticGetClass()), 0);
    pObject->Release();
    EXPECT_EQ(CClass::StaticFindClass("CObject"), CObject::StaticGetClass());
    // Lookup by name is case sensitive.
    EXPECT_EQ(CClass::StaticFindClass("cobject"), nullptr);
    EXPECT_EQ(CClass::StaticFindClass("CClass"), CClass::StaticGetClass());
}

TEST(ObjectRegistry, EachModuleEntersItsClassesByNameTheEngineFirst)
{
    // Collects the names in index order, which is the order in which the descriptors were entered.
    // Freed slots read as null and are skipped.
    std::vector<std::string> asNames;
    for (int i = 0; i < CObject::StaticGetObjectCount(); ++i)
    {
        CObject* p = CObject::StaticGetObject(i);
        if (p && p->IsInstanceOf(CClass::StaticGetClass()))
            asNames.push_back(static_cast<CClass*>(p)->GetName());
    }
    auto itProgram = std::find(asNames.begin(), asNames.end(), "CApplicationOfTwins");
    ASSERT_NE(itProgram, asNames.end());
    // Guards the step back to itProgram - 1 below.
    ASSERT_NE(itProgram, asNames.begin());
    EXPECT_EQ("CAnimation", asNames.front());
    EXPECT_EQ("CWnd", *(itProgram - 1)) << "the engine's classes end the engine's run";
    // Each run is sorted by itself, not the two together: "CWnd" is directly followed by
    // "CApplicationOfTwins". That name sorts before "CTestDerivedThing" and "CTestThing", so it
    // marks the start of the program's run.
    EXPECT_TRUE(std::is_sorted(asNames.begin(), itProgram));
    EXPECT_TRUE(std::is_sorted(itProgram, asNames.end()));
}

// A name the engine already has, taken again by this program: the registry
// keeps the engine's class and refuses the second, and a run does not start.
TEST(ObjectRegistry, ADuplicateNameIsRefusedAndFailsTheStart)
{
    EXPECT_EQ(CClass::StaticFindClass("CSprite"), CSprite::StaticGetClass());
    // A refused descriptor still exists as a C++ object, but its index stays negative and no walk
    // over the slots meets it.
    EXPECT_LT(s_Impostor.GetIndex(), 0) << "the second CSprite has no slot";

    CTextOutCapture out;
    EXPECT_EQ(CClass::StaticCheckRegistry(&out), 0);
    ASSERT_EQ(out.m_asMessages.size(), 1u) << out.Joined();
    const std::string& sLine = out.m_asMessages[0];
    EXPECT_EQ(out.m_aeFormats[0], CTextOutDevice::FORMAT_ERROR);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(sLine.rfind("Class \"CSprite\" is registered twice: by \"", 0), 0u) << sLine;
    size_t nFirst = sLine.find("libengine.so");
    // The base class tells the two entries apart: the impostor was declared with CObject, the
    // engine's class derives from CResource.
    size_t nSecond = sLine.find("test_core\" (base CObject, ");
    EXPECT_NE(nFirst, std::string::npos) << sLine;
    EXPECT_NE(nSecond, std::string::npos) << sLine;
    EXPECT_LT(sLine.find("(base CResource, "), nSecond) << "the engine's class is named first";

    CApplicationOfTwins* pApp = new CApplicationOfTwins;
    CTextOutCapture log;
    // Run has to fail on the registry before it calls Init. Comparing the whole log also shows
    // that it says nothing about "none.cfg".
    EXPECT_EQ(pApp->Run(&log, ".", "none.cfg"), 1);
    EXPECT_EQ(pApp->m_nInits, 0) << "nothing starts";
    EXPECT_EQ(log.Joined(), out.Joined()) << "the clash is all the run has to say";
    pApp->Release();
}
TEST(ObjectRegistry, ObjectListSkipsFreedSlots)
{
    // a stays alive and must be listed; b is released at once, so at least one freed slot exists
    // while the dump runs.
    CObject* a = new CTestThing;
    CObject* b = new CTestThing;
    b->Release();
    CTextOutCapture out;
    CObject::StaticDumpObjects(&out);
    ASSERT_GE(out.m_asMessages.size(), 4u);
    EXPECT_EQ(out.m_asMessages[0], "Index Address    Class                  \n");
    EXPECT_EQ(out.m_asMessages[1], "----- ---------- -----------------------\n");
    int nLive = 0;
    for (int i = 0; i < CObject::StaticGetObjectCount(); ++i)
        nLive += CObject::StaticGetObject(i) != nullptr;
    // One line per live object plus four others, among them the two heading lines and the total.
    EXPECT_EQ(out.m_asMessages.size(), static_cast<size_t>(nLive + 4));
    EXPECT_EQ(out.m_asMessages.back(), std::to_string(nLive) + " objects found.\n");
    char szExpected[128];
    // The blank flag reserves a column for the sign, so index 7 prints as four blanks and the
    // digit. The address has at least 8 hex digits and grows when the pointer needs more.
    snprintf(szExpected, sizeof(szExpected), "% 5d 0x%08lX %-31s\n", a->GetIndex(),
             reinterpret_cast<unsigned long>(a), "CTestThing");
    bool bFound = false;
    for (const std::string& line : out.m_asMessages)
    {
        bFound |= line == szExpected;
        // Some C libraries print a "0x" of their own for %p; a format that adds another would
        // double it.
        EXPECT_EQ(line.find("0x0x"), std::string::npos) << line;
    }
    EXPECT_TRUE(bFound) << "missing line " << szExpected;
    a->Release();
}

TEST(ObjectRegistry, ClassListIsATreeOfFortyColumnLines)
{
    CTextOutCapture out;
    CClass::StaticDumpClasses(&out);
    std::string s = out.Joined();
    char szRoot[64], szClass[64];
    // A name of 7 characters and a number 33 wide make 40 columns. " CClass" also has 7 characters
    // with its indent of one blank, so the same width fits.
    snprintf(szRoot, sizeof(szRoot), "CObject%33zu\n", sizeof(CObject));
    snprintf(szClass, sizeof(szClass), " CClass%33zu\n", sizeof(CClass));
    EXPECT_EQ(s.rfind(std::string("Class                        Object Size\n"
                                  "---------------------------- -----------\n") +
                          szRoot,
                      0),
              0u)
        << s;
    EXPECT_NE(s.find(szClass), std::string::npos) << s;
    EXPECT_NE(s.find(" CTestThing  "), std::string::npos);
    EXPECT_NE(s.find("  CTestDerivedThing "), std::string::npos)
        << "a subclass is one column deeper";
    // Every tree line is 40 characters plus the line feed.
    std::string sTree = s.substr(0, s.rfind("\n----") + 1);
    // sTree was cut at the last "\n----", since the heading has a rule of that kind too. It keeps
    // the line feed of the last tree line, so each round of the loop finds one and nPos ends
    // exactly at the size.
    size_t nPos = 0;
    int nLine = 0;
    while (nPos < sTree.size())
    {
        size_t nEnd = sTree.find('\n', nPos);
        ASSERT_NE(nEnd, std::string::npos);
        EXPECT_EQ(nEnd - nPos, 40u) << "line " << nLine << ": " << sTree.substr(nPos, nEnd - nPos);
        nPos = nEnd + 1;
        ++nLine;
    }
    // Counts the descriptors that hold a slot. The refused second CSprite has none and so does not
    // count.
    int nClasses = 0;
    for (int i = 0; i < CObject::StaticGetObjectCount(); ++i)
    {
        CObject* p = CObject::StaticGetObject(i);
        nClasses += p && p->IsInstanceOf(CClass::StaticGetClass());
    }
    EXPECT_NE(s.find("\n" + std::to_string(nClasses) + " classes found.\n"), std::string::npos);
}

TEST(StringHash, KnownValues)
{
    EXPECT_EQ(StringHashA(""), 0u);
    // Each step multiplies the hash by 31 and adds the next character: 97 * 31 + 98 = 3105.
    EXPECT_EQ(StringHashA("ab"), 97u * 31u + 98u);
    // 0xB4 is 180, or 180 - 256 = -76 as a signed char, and wraps to a large unsigned value. The
    // wide version reads the same number as plain 180, so the two hashes differ from 0x80 on.
    EXPECT_EQ(StringHashA("\xB4"), static_cast<uint32_t>(-76)) << "bytes from 0x80 count negative";
    const uint16_t wide[] = {0xB4, 0};
    EXPECT_EQ(StringHashW(wide), 0xB4u);
}

TEST(Containers, ArrayGrowsByItsStep)
{
    CTArray<int> a(8, 8);
    for (int i = 0; i < 8; ++i)
        a.Add(i);
    EXPECT_EQ(a.GetCapacity(), 8);
    a.Add(8);
    // The count is 9 after the add, and 9 + 8 = 17.
    EXPECT_EQ(a.GetCapacity(), 17) << "the ninth element grows capacity to count + 8";
    // Returns the index of the first new element. Twelve elements fit the capacity of 17, and the
    // new ones read as 0.
    int nFirst = a.AddCount(3);
    EXPECT_EQ(nFirst, 9);
    EXPECT_EQ(a[10], 0);
    CTArray<int> b;
    b = a;
    EXPECT_EQ(b.GetCount(), 12);
    EXPECT_EQ(b[8], 8);
}

TEST(Containers, ListInsertRemoveAndNodeReuse)
{
    CTList<int> l(2);
    CTList<int>::Iterator itTwo;
    l.AddTail(1);
    l.AddTail(3);
    // With 0 as the third argument the value goes behind the given position: 2 lands between 1 and
    // 3. The last argument receives an iterator to the new node.
    l.Insert(l.Begin(), 2, 0, &itTwo);
    l.AddHead(0);
    // An empty iterator names no position, and the value then goes to the tail.
    l.Insert(CTList<int>::Iterator(), 9, 0);
    std::vector<int> values;
    for (CTList<int>::Iterator it = l.Begin(); !it.IsEnd(); ++it)
        values.push_back(*it);
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 9}));
    // Taken while the node is still in the list; after Remove only the address is compared, and
    // itTwo is not used again.
    int* pAddress = &*itTwo;
    l.Remove(itTwo);
    EXPECT_EQ(l.GetCount(), 4);
    CTList<int>::Iterator itNew;
    l.AddHead(7, &itNew);
    EXPECT_EQ(&*itNew, pAddress) << "a removed node is handed out again";
    l.RemoveAll();
    EXPECT_EQ(l.GetCount(), 0);
    EXPECT_TRUE(l.Begin().IsEnd());
}
