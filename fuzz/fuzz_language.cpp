// Language tables from any text: the table is built, every key the text
// could hold is looked up, and every text found must be a readable string.
#include "engine/command/Script.h"
#include "engine/ui/Language.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CScript script;
    if (!script.InitFromText(reinterpret_cast<const char*>(pData),
                             static_cast<unsigned int>(nSize)))
        return 0;
    CLanguage* pLanguage = new CLanguage;
    pLanguage->InitFromScript(script);
    // Look up every word of the input, as the loader would have read it.
    CScript::Block block;
    script.GetInitialBlock(block);
    char szWord[1024];
    volatile size_t nTotal = 0;
    while (script.GetNextToken(szWord, sizeof(szWord), block) || block.m_pBegin < block.m_pEnd)
    {
        if (const char* pszText = pLanguage->FindTextA(szWord))
            nTotal = nTotal + strlen(pszText);
    }
    pLanguage->Release();
    return 0;
}
