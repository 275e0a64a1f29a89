#pragma once

// A table of localised texts read from a language file: pairs of a key word
// and a brace block whose content is the text. Every word the player sees is
// looked up here by key, many times per frame, so a look-up is one hash and a
// walk down a short bucket list. A later pair with the same key hides the
// earlier one.
//
// Failure policy: Init fails for a missing file (the file system has logged
// it) and for a key without a block; the pairs read before the fault stay in
// the table until Exit. Nothing is logged by the table itself.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/files/Resource.h"

class CScript;

class ENGINE_API CLanguage : public CResource
{
    DECLARE_CLASS(CLanguage)
public:
    enum
    {
        BUCKET_COUNT = 4096, // a power of two: the bucket is the hash's low bits
    };

    CLanguage();
    ~CLanguage() override;

    // The parameter is not read.
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    void Exit() override;

    // Reads every pair of a loaded script into the table; the step Init runs
    // once the file is in memory.
    int InitFromScript(const CScript& script);

    // The text of the key (exact, case-sensitive), or null.
    const char* FindTextA(const char* pszKey) const;

private:
    struct Entry
    {
        char* m_pszKey;
        char* m_pszText;
        Entry* m_pNext;
    };

    void AddEntry(const char* pszKey, const char* pText, unsigned int nLength);

    Entry* m_Buckets[BUCKET_COUNT];
};
