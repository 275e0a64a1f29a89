#include "engine/command/Config.h"

#include "engine/command/KeyNames.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/StringHash.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <vector>

namespace
{
enum COMMANDINDEX
{
    CMD_BIND,
    CMD_BINDLIST,
    CMD_UNBIND,
    CMD_UNBINDALL,
    CMD_GET,
    CMD_SET,
    CMD_VARLIST,
    CMD_COUNT
};

const CCommandExec::COMMAND kCommands[CMD_COUNT] = {
    {"bind", 3, "USAGE: bind <key> <cmd down> [<cmd up>]\n"},
    {"bindlist", 1, "USAGE: bindlist\n"},
    {"unbind", 2, "USAGE: unbind <key>\n"},
    {"unbindall", 1, "USAGE: unbindall\n"},
    {"get", 2, "USAGE: get <variable>\n"},
    {"set", 3, "USAGE: set <variable> <value> [p,r]\n"},
    {"varlist", 1, "USAGE: varlist\n"},
};

// Export writes to the places a configuration can come from, in the content
// it was read in.
static_assert(CConfig::IMPORT_ANYWHERE ==
                  (CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT | CFileSystem::OPEN_DISK |
                   CFileSystem::OPEN_ZIP | CFileSystem::OPEN_ARCHIVES),
              "Import looks everywhere");
const unsigned int kExportSources =
    CFileSystem::OPEN_DISK | CFileSystem::OPEN_ZIP | CFileSystem::OPEN_ARCHIVES;

// Values are numbers in the C library's text-to-double sense, but always with
// a decimal point: under a German locale strtod would read "0,5" and stop at
// "0.5", so every tuning value of the game would silently change.
float TextToNumber(const char* pszText)
{
    static locale_t s_locC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (s_locC == static_cast<locale_t>(0))
        return static_cast<float>(strtod(pszText, nullptr));
    return static_cast<float>(strtod_l(pszText, nullptr, s_locC));
}

// Formats to the full length: a long value or bound command must not lose
// its line feed to a fixed buffer, and a written file takes any length.
std::string Format(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    va_list argsCopy;
    va_copy(argsCopy, args);
    int nLength = vsnprintf(nullptr, 0, pszFormat, args);
    va_end(args);
    std::string sText;
    if (nLength > 0)
    {
        sText.resize(static_cast<size_t>(nLength) + 1);
        vsnprintf(&sText[0], sText.size(), pszFormat, argsCopy);
        sText.resize(static_cast<size_t>(nLength));
    }
    va_end(argsCopy);
    return sText;
}

void Reply(CTextOutDevice* pOut, const std::string& sText)
{
    if (pOut)
        pOut->Log(CTextOutDevice::FORMAT_DEFAULT, sText.c_str());
}

// A word Import will read back as itself: not empty, and free of the blanks,
// tabs and line ends that would split it or end its line.
int IsWritableWord(const char* pszText)
{
    return pszText && *pszText && strpbrk(pszText, " \t\r\n") == nullptr;
}

// Two texts that may be missing are the same, or both missing.
int SameText(const char* pszA, const char* pszB)
{
    return pszA && pszB ? strcmp(pszA, pszB) == 0 : pszA == pszB;
}

void FreeBinding(CConfig::Binding*& pBinding)
{
    if (pBinding == nullptr)
        return;
    free(pBinding->pszDown);
    free(pBinding->pszUp);
    delete pBinding;
    pBinding = nullptr;
}
} // namespace

CConfig::CConfig() : m_bCrypt(0), m_nChanges(0)
{
    memset(m_apVars, 0, sizeof(m_apVars));
    memset(m_apBindings, 0, sizeof(m_apBindings));
}

CConfig::~CConfig()
{
    for (int i = 0; i < KEY_COUNT; ++i)
        FreeBinding(m_apBindings[i]);
    for (int i = 0; i < VAR_BUCKETS; ++i)
    {
        Var* pVar = m_apVars[i];
        while (pVar)
        {
            Var* pNext = pVar->pNext;
            free(pVar->pszName);
            free(pVar->pszValue);
            delete pVar;
            pVar = pNext;
        }
        m_apVars[i] = nullptr;
    }
}

CConfig::Var* CConfig::FindVar(const char* pszName) const
{
    // The bucket comes from the exact bytes while the chain compares without
    // case, so a name in other case usually misses: names are spelt exactly.
    Var* pVar = m_apVars[StringHashA(pszName) & (VAR_BUCKETS - 1)];
    for (; pVar; pVar = pVar->pNext)
    {
        if (AsciiEqualNoCase(pVar->pszName, pszName))
            return pVar;
    }
    return nullptr;
}

const char* CConfig::GetVarString(const char* pszName) const
{
    if (pszName == nullptr)
        return nullptr;
    Var* pVar = FindVar(pszName);
    return pVar ? pVar->pszValue : nullptr;
}

float CConfig::GetVarFloat(const char* pszName) const
{
    if (pszName == nullptr)
        return 0.0f;
    Var* pVar = FindVar(pszName);
    return pVar ? pVar->fNumber : 0.0f;
}

int CConfig::SetVarString(const char* pszName, const char* pszValue, unsigned int nFlags)
{
    if (pszName == nullptr || *pszName == '\0' || pszValue == nullptr)
        return 0;
    Var* pVar = FindVar(pszName);
    if (pVar)
    {
        if (pVar->nFlags == VAR_READONLY)
            return 0;
        if (strcmp(pVar->pszValue, pszValue) == 0)
            return 1;
        char* pszCopy = strdup(pszValue);
        if (pszCopy == nullptr)
            return 0;
        free(pVar->pszValue);
        pVar->pszValue = pszCopy;
        pVar->fNumber = TextToNumber(pszCopy);
        if (pVar->nFlags & VAR_PERSISTENT)
            ++m_nChanges;
        return 1;
    }
    char* pszNameCopy = strdup(pszName);
    char* pszValueCopy = strdup(pszValue);
    if (pszNameCopy == nullptr || pszValueCopy == nullptr)
    {
        free(pszNameCopy);
        free(pszValueCopy);
        return 0;
    }
    pVar = new Var;
    pVar->pszName = pszNameCopy;
    pVar->pszValue = pszValueCopy;
    pVar->fNumber = TextToNumber(pszValueCopy);
    pVar->nFlags = nFlags;
    Var*& pHead = m_apVars[StringHashA(pszName) & (VAR_BUCKETS - 1)];
    pVar->pNext = pHead;
    pHead = pVar;
    if (nFlags & VAR_PERSISTENT)
        ++m_nChanges;
    return 1;
}

const char* CConfig::GetBinding(unsigned char nKey, int nSelector) const
{
    const Binding* pBinding = m_apBindings[nKey];
    if (pBinding == nullptr)
        return nullptr;
    return nSelector == 0 ? pBinding->pszDown : pBinding->pszUp;
}

int CConfig::Import(CFileSystem* pFileSys, const char* pszFileName, CTextOutDevice* pOut,
                    unsigned int nFlags)
{
    CFileSystem::FILEHANDLE* pFile =
        pFileSys ? pFileSys->OpenFile(pszFileName, CFileSystem::ACCESS_READ, nFlags) : nullptr;
    if (pFile == nullptr)
    {
        Reply(pOut, Format("File \"%s\" not found.\n", pszFileName ? pszFileName : ""));
        return 0;
    }
    m_bCrypt = pFileSys->IsFileCrypt(pFile) ? 1 : 0;

    int64_t nSize = pFileSys->GetFileSize(pFile);
    // A configuration is a page of text; a size beyond what a read can
    // deliver at once is no configuration file.
    if (nSize < 0 || nSize > 0x7FFFFFFF)
    {
        pFileSys->CloseFile(pFile);
        return 0;
    }
    char* pBuffer = static_cast<char*>(malloc(static_cast<size_t>(nSize) + 1));
    if (pBuffer == nullptr)
    {
        pFileSys->CloseFile(pFile);
        return 0;
    }
    unsigned int nRead =
        nSize > 0 ? pFileSys->ReadFile(pFile, pBuffer, static_cast<unsigned int>(nSize)) : 0;
    pBuffer[nRead] = '\0';
    const char* pEnd = pBuffer + nRead;

    // Lines end in CR LF. The byte after a carriage return is skipped unread,
    // so a file with bare line feeds is one single line.
    char* pLine = pBuffer;
    while (pLine < pEnd)
    {
        char* pCR = static_cast<char*>(memchr(pLine, '\r', static_cast<size_t>(pEnd - pLine)));
        if (pCR)
            *pCR = '\0';
        const char* pText = pLine;
        while (*pText == ' ' || *pText == '\t')
            ++pText;
        if (*pText != '\0' && !(pText[0] == '/' && pText[1] == '/'))
            CConfig::Execute(pText, pOut, nullptr);
        if (pCR == nullptr || pCR + 1 >= pEnd)
            break;
        pLine = pCR + 2;
    }

    free(pBuffer);
    pFileSys->CloseFile(pFile);
    return 1;
}

int CConfig::Export(CFileSystem* pFileSys, const char* pszFileName)
{
    if (pFileSys == nullptr)
        return 0;
    unsigned int nFlags =
        kExportSources | (m_bCrypt ? CFileSystem::OPEN_CRYPT : CFileSystem::OPEN_PLAIN);
    CFileSystem::FILEHANDLE* pFile =
        pFileSys->OpenFile(pszFileName, CFileSystem::ACCESS_WRITE, nFlags);
    if (pFile == nullptr)
        return 0;

    std::string sText = "unbindall\r\n\r\n";

    std::vector<const Var*> apPersistent;
    for (int i = 0; i < VAR_BUCKETS; ++i)
    {
        for (const Var* pVar = m_apVars[i]; pVar; pVar = pVar->pNext)
        {
            // A name or value that would not read back as one word would
            // change other variables (or make this one read-only) at the next
            // start, so it stays out of the file.
            if ((pVar->nFlags & VAR_PERSISTENT) && IsWritableWord(pVar->pszName) &&
                IsWritableWord(pVar->pszValue))
                apPersistent.push_back(pVar);
        }
    }
    std::sort(apPersistent.begin(), apPersistent.end(),
              [](const Var* a, const Var* b) { return strcmp(a->pszName, b->pszName) < 0; });
    for (const Var* pVar : apPersistent)
        sText += Format("set %s %s p\r\n", pVar->pszName, pVar->pszValue);

    sText += "\r\n";

    for (int nKey = 0; nKey < KEY_COUNT; ++nKey)
    {
        const Binding* pBinding = m_apBindings[nKey];
        const char* pszKey = CKeyNames::StaticGetKeyName(static_cast<unsigned int>(nKey));
        if (pBinding == nullptr || pszKey == nullptr || !IsWritableWord(pBinding->pszDown))
            continue;
        sText += Format("bind %s %s ", pszKey, pBinding->pszDown);
        if (IsWritableWord(pBinding->pszUp))
            sText += Format("%s ", pBinding->pszUp);
        sText += "\r\n";
    }

    unsigned int nWritten =
        pFileSys->WriteFile(pFile, sText.data(), static_cast<unsigned int>(sText.size()));
    pFileSys->CloseFile(pFile);
    return nWritten == sText.size() ? 1 : 0;
}

int CConfig::Execute(const char* pszLine, CTextOutDevice* pOut, CTList<const char*>* plCompletion)
{
    Tokenizer tok(pszLine);
    int nCommand = MatchCommand(kCommands, CMD_COUNT, tok, plCompletion);
    // The end of every chain: nothing is passed on.
    if (plCompletion || nCommand < 0)
        return 0;
    if (!CheckUsage(kCommands[nCommand], tok, pOut))
        return 1;
    switch (nCommand)
    {
    case CMD_BIND:
        OnCmdBind(tok, pOut);
        break;
    case CMD_BINDLIST:
        OnCmdBindlist(tok, pOut);
        break;
    case CMD_UNBIND:
        OnCmdUnbind(tok, pOut);
        break;
    case CMD_UNBINDALL:
        OnCmdUnbindall(tok, pOut);
        break;
    case CMD_GET:
        OnCmdGet(tok, pOut);
        break;
    case CMD_SET:
        OnCmdSet(tok, pOut);
        break;
    case CMD_VARLIST:
        OnCmdVarlist(tok, pOut);
        break;
    default:
        break;
    }
    return 1;
}

void CConfig::OnCmdBind(const Tokenizer& tok, CTextOutDevice* pOut)
{
    unsigned char nKey = CKeyNames::StaticGetKeyCode(tok.GetArgument(1));
    if (nKey == 0)
    {
        Reply(pOut, Format("Key \"%s\" not found.\n", tok.GetArgument(1)));
        return;
    }
    char* pszDown = strdup(tok.GetArgument(2));
    char* pszUp = tok.GetArgumentCount() > 3 ? strdup(tok.GetArgument(3)) : nullptr;
    if (pszDown == nullptr)
    {
        free(pszUp);
        return;
    }
    Binding*& pBinding = m_apBindings[nKey];
    if (pBinding == nullptr)
    {
        pBinding = new Binding;
        ++m_nChanges;
    }
    else
    {
        // The same binding again leaves nothing new to write.
        if (!SameText(pBinding->pszDown, pszDown) || !SameText(pBinding->pszUp, pszUp))
            ++m_nChanges;
        free(pBinding->pszDown);
        free(pBinding->pszUp);
    }
    pBinding->pszDown = pszDown;
    pBinding->pszUp = pszUp;
}

void CConfig::OnCmdBindlist(const Tokenizer&, CTextOutDevice* pOut)
{
    for (int nKey = 0; nKey < KEY_COUNT; ++nKey)
    {
        const Binding* pBinding = m_apBindings[nKey];
        const char* pszKey = CKeyNames::StaticGetKeyName(static_cast<unsigned int>(nKey));
        // Bindings are only made through key names, so every bound key has
        // one; a nameless one would have nothing to print.
        if (pBinding == nullptr || pszKey == nullptr)
            continue;
        Reply(pOut, Format("%-12s: \"%s\"", pszKey, pBinding->pszDown));
        if (pBinding->pszUp)
            Reply(pOut, Format(" \"%s\"\n", pBinding->pszUp));
        else
            Reply(pOut, "\n");
    }
}

void CConfig::OnCmdUnbind(const Tokenizer& tok, CTextOutDevice*)
{
    unsigned char nKey = CKeyNames::StaticGetKeyCode(tok.GetArgument(1));
    if (nKey != 0 && m_apBindings[nKey])
    {
        FreeBinding(m_apBindings[nKey]);
        ++m_nChanges;
    }
}

void CConfig::OnCmdUnbindall(const Tokenizer&, CTextOutDevice*)
{
    for (int i = 0; i < KEY_COUNT; ++i)
    {
        if (m_apBindings[i])
        {
            FreeBinding(m_apBindings[i]);
            ++m_nChanges;
        }
    }
}

void CConfig::OnCmdGet(const Tokenizer& tok, CTextOutDevice* pOut)
{
    const char* pszValue = GetVarString(tok.GetArgument(1));
    if (pszValue)
        Reply(pOut, Format("%s = %s\n", tok.GetArgument(1), pszValue));
    else
        Reply(pOut, Format("Variable %s not found.\n", tok.GetArgument(1)));
}

void CConfig::OnCmdSet(const Tokenizer& tok, CTextOutDevice*)
{
    unsigned int nFlags = 0;
    if (tok.GetArgumentCount() > 3)
    {
        const char* pszFlags = tok.GetArgument(3);
        if (strchr(pszFlags, 'p'))
            nFlags |= VAR_PERSISTENT;
        if (strchr(pszFlags, 'r'))
            nFlags |= VAR_READONLY;
    }
    SetVarString(tok.GetArgument(1), tok.GetArgument(2), nFlags);
}

void CConfig::OnCmdVarlist(const Tokenizer&, CTextOutDevice* pOut)
{
    for (int i = 0; i < VAR_BUCKETS; ++i)
    {
        for (const Var* pVar = m_apVars[i]; pVar; pVar = pVar->pNext)
            Reply(pOut, Format("%s = %s\n", pVar->pszName, pVar->pszValue));
    }
}
