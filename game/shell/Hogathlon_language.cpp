// The game's languages: one language table each, all with the same keys.
// The player's choice is the persistent variable "g_Language"; before there
// is one, the system's locale decides (LC_ALL, LC_MESSAGES, LANG, in the
// order the C library reads them), and English stands for every language the
// game does not have.

#include "engine/command/Config.h"
#include "engine/files/Resource.h"
#include "engine/ui/Edit.h"
#include "engine/ui/Language.h"
#include "game/shell/Hogathlon.h"

#include <cstdlib>
#include <cstring>

namespace
{
struct LanguageFile
{
    const char* pszCode; // the locale's language, as in "de_DE.UTF-8"
    const char* pszFile;
};
// To add a language, add its table to data/scripts and its line here.
const LanguageFile kLanguages[] = {
    {"en", "Data/Scripts/main.lng"},
    {"de", "Data/Scripts/main-de.lng"},
};
const int kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);

int LanguageIndex(const char* pszCode)
{
    for (int i = 0; pszCode && i < kLanguageCount; ++i)
    {
        if (strncmp(pszCode, kLanguages[i].pszCode, 2) == 0)
            return i;
    }
    return -1;
}
} // namespace

const char* CHogathlon::StaticLocaleLanguage()
{
    static const char* const s_apszVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* pszVariable : s_apszVariables)
    {
        const char* pszValue = getenv(pszVariable);
        if (pszValue && pszValue[0])
            return LanguageIndex(pszValue) >= 0 ? kLanguages[LanguageIndex(pszValue)].pszCode
                                                : kLanguages[0].pszCode;
    }
    return kLanguages[0].pszCode;
}

const char* CHogathlon::LanguageFileName()
{
    int i = LanguageIndex(m_pConfig->GetVarString("g_Language"));
    if (i < 0)
    {
        // The first start keeps what the locale chose; the options change it.
        i = LanguageIndex(StaticLocaleLanguage());
        m_pConfig->SetVarString("g_Language", kLanguages[i].pszCode, CConfig::VAR_PERSISTENT);
    }
    return kLanguages[i].pszFile;
}

void CHogathlon::SwitchLanguage(int nDelta)
{
    int i = LanguageIndex(m_pConfig->GetVarString("g_Language"));
    i = ((i < 0 ? 0 : i) + nDelta + kLanguageCount) % kLanguageCount;
    CLanguage* pLanguage = static_cast<CLanguage*>(CResource::StaticConstructResource(
        CLanguage::StaticGetClass(), m_pFileSys, kLanguages[i].pszFile, nullptr));
    if (pLanguage == nullptr)
        return;
    m_pConfig->SetVarString("g_Language", kLanguages[i].pszCode, CConfig::VAR_PERSISTENT);
    m_pLanguage->Release();
    m_pLanguage = pLanguage;
    const char* pszTitle = m_pLanguage->FindTextA("title");
    SetTitle(pszTitle ? pszTitle : "");
    const char* pszChars = m_pLanguage->FindTextA("name_chars");
    m_pNameEdit->SetCharSet(pszChars);
    for (CEdit* pEdit : m_pPlayerEdit)
        pEdit->SetCharSet(pszChars);
}
