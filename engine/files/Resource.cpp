#include "engine/files/Resource.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

IMPLEMENT_ABSTRACT_CLASS(CResource, CObject);

int64_t CResource::ms_nLastCacheID = 0;

CResource::CResource() : m_pszFileName(nullptr), m_nCacheID(++ms_nLastCacheID) {}

CResource::~CResource()
{
    free(m_pszFileName);
}

void CResource::Release()
{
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
            pResource->AddRef();
            return pResource;
        }
    }

    CResource* pResource = static_cast<CResource*>(CObject::StaticConstructObject(pClass));
    if (pResource == nullptr)
        return nullptr;
    if (!pResource->Init(pFileSys, pszFileName, pParam))
    {
        pResource->Release();
        return nullptr;
    }
    pResource->m_pszFileName = strdup(pszFileName);
    if (pResource->m_pszFileName == nullptr)
        abort();
    return pResource;
}
