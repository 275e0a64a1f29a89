#pragma once

// A resource is an object loaded from one named file. The cache is the object
// table itself: StaticConstructResource returns the live resource already
// loaded from the same file name (case-insensitive, whatever its class), or
// builds a new one of the asked class and lets it load itself. A resource
// lives while anyone holds a reference and unloads on its last Release; its
// users never delete it. The file name is set only after a successful Init, so
// a resource that is still loading is never handed out.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/core/Object.h"

#include <cstdint>

class CFileSystem;

class ENGINE_API CResource : public CObject
{
    DECLARE_CLASS(CResource)
public:
    CResource();
    ~CResource() override;

    // Calls Exit and frees the object when the count was 1.
    void Release() override;
    // Opens and parses the file; nonzero on success. The parameter's meaning
    // is each class's own.
    virtual int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) = 0;
    // Frees what Init built; copes with an Init that failed half-way.
    virtual void Exit() = 0;

    const char* GetFileName() const { return m_pszFileName; }
    int64_t GetCacheID() const { return m_nCacheID; }

    // A load that fails is reported once, at FORMAT_ERROR on the file
    // system's output device: "Could not load <class> \"<file>\": <why>.\n".
    static CResource* StaticConstructResource(CClass* pClass, CFileSystem* pFileSys,
                                              const char* pszFileName, void* pParam);

    // The reason for that line, given by the loader (or the file system) at
    // the step that failed, as a phrase without a full stop. The first reason
    // given since the load began is kept: it is the deepest cause. A resource
    // that a failed resource needed is named as its reason.
    static void StaticSetLoadError(const char* pszFormat, ...)
        __attribute__((format(printf, 1, 2)));
    static const char* StaticGetLoadError();
    // Starts a fresh reason for a load that is not a resource's.
    static void StaticClearLoadError();

private:
    char* m_pszFileName;
    int64_t m_nCacheID;
    static int64_t ms_nLastCacheID;
};
