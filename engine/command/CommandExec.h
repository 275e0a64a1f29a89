#pragma once

// Every console command is one line handed to a chain of handlers. A handler
// that knows the first word runs it (or prints its USAGE text when words are
// missing) and returns 1; any other line goes to the handlers behind it in a
// fixed order. Given a completion list, the same call instead inserts every
// command name that starts with the typed word at the head of the list and
// runs nothing. The list holds pointers to the handlers' constant names.

#include "engine/Export.h"
#include "engine/core/TArray.h"
#include "engine/core/TList.h"

class CTextOutDevice;

class ENGINE_API CCommandExec
{
public:
    // The words of one line: maximal runs of characters other than blank, tab
    // and line feed. There is no quoting. Lines shorter than two characters,
    // lines starting with "//" and lines starting with a line feed have none.
    class ENGINE_API Tokenizer
    {
    public:
        explicit Tokenizer(const char* pszLine);
        ~Tokenizer();
        Tokenizer(const Tokenizer&) = delete;
        Tokenizer& operator=(const Tokenizer&) = delete;

        int GetArgumentCount() const { return m_aWords.GetCount(); }
        // No bounds check: test the count first.
        char* GetArgument(int nIndex) const { return m_aWords[nIndex]; }

    private:
        CTArray<char*> m_aWords;
    };

    virtual ~CCommandExec() {}
    // Runs or completes pszLine; see above. The base does nothing.
    virtual int Execute(const char* pszLine, CTextOutDevice* pOut,
                        CTList<const char*>* plCompletion);

    // One command of a handler's table: its name, the least word count
    // (command included) and its USAGE text.
    struct COMMAND
    {
        const char* pszName;
        int nMinArgs;
        const char* pszUsage;
    };

protected:
    // The common part of every handler: returns the index of the table entry
    // that the line's first word names (case-insensitive), or -1. In completion
    // mode it adds the matching names of the table, in table order, at the
    // head of the list and returns -1. A line with no words returns -1 too.
    static int MatchCommand(const COMMAND* pCommands, int nCommands, const Tokenizer& tok,
                            CTList<const char*>* plCompletion);
    // Prints the entry's USAGE text when the line is short; returns 1 when the
    // command may run.
    static int CheckUsage(const COMMAND& command, const Tokenizer& tok, CTextOutDevice* pOut);
};
