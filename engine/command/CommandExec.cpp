/*
 * Splits a command line into words and looks the first one up in a handler's table. A handler
 * builds a Tokenizer, gets a table index from MatchCommand, then asks CheckUsage before it reads
 * further arguments. The words are heap copies that die with the Tokenizer, so a handler must
 * duplicate what it keeps.
 */
#include "engine/command/CommandExec.h"

#include "engine/core/AsciiCase.h"
#include "engine/core/TextOutDevice.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

CCommandExec::Tokenizer::Tokenizer(const char* pszLine) : m_aWords(0)
{
    if (pszLine == nullptr || strlen(pszLine) < 2)
        return;
    // Tested before blanks are skipped, so an indented "//" becomes an ordinary word.
    if (pszLine[0] == '/' && pszLine[1] == '/')
        return;
    if (pszLine[0] == '\n')
        return;
    const char* p = pszLine;
    for (;;)
    {
        while (*p == ' ' || *p == '\t' || *p == '\n')
            ++p;
        if (*p == '\0')
            break;
        const char* pStart = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\n')
            ++p;
        m_aWords.Add(strndup(pStart, static_cast<size_t>(p - pStart)));
    }
}

CCommandExec::Tokenizer::~Tokenizer()
{
    for (int i = 0; i < m_aWords.GetCount(); ++i)
        free(m_aWords[i]);
    m_aWords.RemoveAll();
}

int CCommandExec::Execute(const char*, CTextOutDevice*, CTList<const char*>*)
{
    return 0;
}

int CCommandExec::MatchCommand(const COMMAND* pCommands, int nCommands, const Tokenizer& tok,
                               CTList<const char*>* plCompletion)
{
    if (plCompletion)
    {
        char* pszTyped = tok.GetArgumentCount() > 0 ? tok.GetArgument(0) : nullptr;
        if (pszTyped)
        {
            // Lowercases the tokenizer's own copy, because strstr below is case-sensitive; table
            // names must therefore be lower case to complete.
            for (char* p = pszTyped; *p; ++p)
                *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
        }
        // With "BI", "bind" and then "bindlist" match, leaving "bindlist" first in the list. No
        // typed word matches every name.
        for (int i = 0; i < nCommands; ++i)
        {
            // A name matches when the typed word first occurs at its start.
            if (pszTyped == nullptr ||
                strstr(pCommands[i].pszName, pszTyped) == pCommands[i].pszName)
                plCompletion->AddHead(pCommands[i].pszName);
        }
        return -1;
    }
    if (tok.GetArgumentCount() == 0)
        return -1;
    for (int i = 0; i < nCommands; ++i)
    {
        if (AsciiEqualNoCase(tok.GetArgument(0), pCommands[i].pszName))
            return i;
    }
    return -1;
}

int CCommandExec::CheckUsage(const COMMAND& command, const Tokenizer& tok, CTextOutDevice* pOut)
{
    // The count includes the command: "bind w" has 2 words against 3, so it prints the usage.
    if (tok.GetArgumentCount() >= command.nMinArgs)
        return 1;
    if (pOut)
        pOut->Log(CTextOutDevice::FORMAT_DEFAULT, command.pszUsage);
    return 0;
}
