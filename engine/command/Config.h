#pragma once

// Named configuration variables (text values with a cached number) and the
// key bindings (one command for key down and one for key up per key code).
// CConfig is the last handler of every command chain. Configuration files are
// lists of its own commands, one per CR LF line.

#include "engine/Export.h"
#include "engine/command/CommandExec.h"

class CFileSystem;

class ENGINE_API CConfig : public CCommandExec
{
public:
    enum VARFLAGS : unsigned int
    {
        VAR_READONLY = 1,   // "r"
        VAR_PERSISTENT = 2, // "p": written back by Export
    };

    CConfig();
    ~CConfig() override;
    CConfig(const CConfig&) = delete;
    CConfig& operator=(const CConfig&) = delete;

    // Null when the variable does not exist.
    const char* GetVarString(const char* pszName) const;
    // 0 when the variable does not exist.
    float GetVarFloat(const char* pszName) const;
    // Creates or changes a variable; 0 when it is read-only. An existing
    // variable keeps its flags.
    int SetVarString(const char* pszName, const char* pszValue, unsigned int nFlags);
    // nSelector 0 the key-down command, otherwise the key-up one; null when unbound.
    const char* GetBinding(unsigned char nKey, int nSelector) const;

    // Runs every line of the file through this handler only.
    // Where Import looks unless told (CFileSystem::OpenFile flags): on the
    // disk, in zip and own archives, plain or encrypted.
    static const unsigned int IMPORT_ANYWHERE = 31;
    int Import(CFileSystem* pFileSys, const char* pszFileName, CTextOutDevice* pOut,
               unsigned int nFlags = IMPORT_ANYWHERE);
    // Writes the bindings and the persistent variables back, encrypted when
    // the imported file was.
    int Export(CFileSystem* pFileSys, const char* pszFileName);
    // Moves on whenever something Export writes changes: a persistent
    // variable's value, or a binding. An owner that keeps the count of its
    // last Export knows whether the file is behind.
    unsigned int GetChangeCount() const { return m_nChanges; }

    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override;

    struct Var
    {
        char* pszName;
        char* pszValue;
        float fNumber;
        unsigned int nFlags;
        Var* pNext;
    };
    struct Binding
    {
        char* pszDown;
        char* pszUp;
    };

private:
    Var* FindVar(const char* pszName) const;

    void OnCmdBind(const Tokenizer& tok, CTextOutDevice* pOut);
    void OnCmdBindlist(const Tokenizer& tok, CTextOutDevice* pOut);
    void OnCmdUnbind(const Tokenizer& tok, CTextOutDevice* pOut);
    void OnCmdUnbindall(const Tokenizer& tok, CTextOutDevice* pOut);
    void OnCmdGet(const Tokenizer& tok, CTextOutDevice* pOut);
    void OnCmdSet(const Tokenizer& tok, CTextOutDevice* pOut);
    void OnCmdVarlist(const Tokenizer& tok, CTextOutDevice* pOut);

    static const int VAR_BUCKETS = 4096;
    static const int KEY_COUNT = 256;

    Var* m_apVars[VAR_BUCKETS];
    Binding* m_apBindings[KEY_COUNT];
    int m_bCrypt;
    unsigned int m_nChanges;
};
