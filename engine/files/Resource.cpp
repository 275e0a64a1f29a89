/*
 * Loads resources by file name, shares live ones by reference count, and holds one text saying why
 * a load failed. StaticConstructResource searches the object table first, then builds an object
 * and runs its Init. Init may load further resources through the same function, so the text is set
 * aside before Init and put back afterwards.
 */
#include "engine/files/Resource.h"

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
// Resources load on the main thread; one reason is pending at a time, and a
// nested load keeps the outer one's aside.
char s_szLoadError[512];
} // namespace

void CResource::StaticSetLoadError(const char* pszFormat, ...)
{
    // An empty first byte means that no reason is held, so a later, more general reason cannot
    // replace an earlier one.
    if (s_szLoadError[0] != 0 || pszFormat == nullptr)
        return;
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(s_szLoadError, sizeof(s_szLoadError), pszFormat, args);
    va_end(args);
}

const char* CResource::StaticGetLoadError()
{
    return s_szLoadError;
}

void CResource::StaticClearLoadError()
{
    s_szLoadError[0] = 0;
}

IMPLEMENT_ABSTRACT_CLASS(CResource, CObject);

int64_t CResource::ms_nLastCacheID = 0;

CResource::CResource() : m_pszFileName(nullptr), m_nCacheID(++ms_nLastCacheID) {}

CResource::~CResource()
{
    free(m_pszFileName);
}

void CResource::Release()
{
    // Compares the count before the decrement. Exit must run before delete, as a virtual call from
    // the base destructor would no longer reach the derived class.
    if (m_nRefCount-- == 1)
    {
        Exit();
        free(m_pszFileName);
        m_pszFileName = nullptr;
        delete this;
    }
}

CResource* CResource::StaticConstructResource(CClass* pClass, CFileSystem* pFileSys,
                                              const char* pszFileName, void* pParam)
{
    // An abstract class has no constructor of its own: an object built from
    // it would have no Init to call.
    if (pClass == nullptr || pszFileName == nullptr || !pClass->IsA(&CResource::ms_Class) ||
        pClass->IsAbstract())
        return nullptr;

    for (int i = 0; i < CObject::StaticGetObjectCount(); ++i)
    {
        CObject* pObject = CObject::StaticGetObject(i);
        if (pObject == nullptr || !pObject->IsKindOf(&CResource::ms_Class))
            continue;
        CResource* pResource = static_cast<CResource*>(pObject);
        if (pResource->m_pszFileName && strcasecmp(pResource->m_pszFileName, pszFileName) == 0)
        {
            // The caller gets a reference of its own; pFileSys and pParam play no part in a hit.
            pResource->AddRef();
            return pResource;
        }
    }

    CResource* pResource = static_cast<CResource*>(CObject::StaticConstructObject(pClass));
    if (pResource == nullptr)
        return nullptr;
    char szOuter[sizeof(s_szLoadError)];
    memcpy(szOuter, s_szLoadError, sizeof(szOuter));
    s_szLoadError[0] = 0;
    if (!pResource->Init(pFileSys, pszFileName, pParam))
    {
        CTextOutDevice* pOut = pFileSys ? pFileSys->GetTextOut() : nullptr;
        if (pOut)
            pOut->Logf(CTextOutDevice::FORMAT_ERROR, "Could not load %s \"%s\": %s.\n",
                       pClass->GetName(), pszFileName,
                       s_szLoadError[0] ? s_szLoadError : "its content is not valid");
        pResource->Release();
        memcpy(s_szLoadError, szOuter, sizeof(szOuter));
        // Takes effect only if the outer load has no reason yet. When a resource fails because one
        // it needs did, the inner failure is logged first and this phrase can then explain the
        // outer one.
        StaticSetLoadError("\"%s\" could not be loaded", pszFileName);
        return nullptr;
    }
    memcpy(s_szLoadError, szOuter, sizeof(szOuter));
    pResource->m_pszFileName = strdup(pszFileName);
    if (pResource->m_pszFileName == nullptr)
        abort();
    return pResource;
}
