#pragma once

// The abstract application: it owns the timer, the file system and the
// configuration for one run, drives the main loop and handles the
// application-level commands. The loop takes the time, measures the frame
// rate, calls FrameFunc and dispatches at most one window message per pass;
// it never sleeps.
//
// The configuration is written back at the end of the run and also while it
// runs, half a second after its last change (a slider held down makes many),
// so that a run that is killed keeps what the player set. It is never
// written when the player's file could not be read nor set aside.

#include "engine/Export.h"
#include "engine/command/CommandExec.h"
#include "engine/core/Class.h"
#include "engine/core/Object.h"

#include <cstdint>

class CConfig;
class CFileSystem;
class CTextOutDevice;
class CTimer;

class ENGINE_API CApplication : public CObject, public CCommandExec
{
    DECLARE_CLASS(CApplication)
public:
    struct Frame
    {
        int64_t nTime;  // microseconds, from CTimer::GetTime
        float fElapsed; // seconds since the previous frame
    };

    CApplication();
    ~CApplication() override;

    // One run: report, timer, file system, configuration, Init, the loop,
    // Exit, configuration written back. Returns the run's code (0 normally).
    // pszArchiveDir, when given, is where the file system finds its
    // archives; loose files stay relative to the base directory.
    int Run(CTextOutDevice* pTextOut, const char* pszBaseDir, const char* pszConfigFile,
            const char* pszArchiveDir = nullptr);

    virtual int Init() = 0;
    virtual void Exit() = 0;
    virtual void FrameFunc(const Frame& frame) = 0;

    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override;

    CTimer* GetTimer() const { return m_pTimer; }
    CTextOutDevice* GetTextOut() const { return m_pTextOut; }
    CFileSystem* GetFileSys() const { return m_pFileSys; }
    CConfig* GetConfig() const { return m_pConfig; }
    float GetFPS() const { return m_fFPS; }
    int IsQuitting() const { return m_bQuit; }
    void Quit() { m_bQuit = 1; }
    // Writes the configuration now, when it may be written at all; 1 when
    // the file holds it.
    int SaveConfiguration();

protected:
    void OnCmdCall(const Tokenizer& tok, CTextOutDevice* pOut);
    void OnCmdClasslist(const Tokenizer& tok, CTextOutDevice* pOut);
    void OnCmdObjectlist(const Tokenizer& tok, CTextOutDevice* pOut);
    void OnCmdQuit(const Tokenizer& tok, CTextOutDevice* pOut);
    void OnCmdSysinfo(const Tokenizer& tok, CTextOutDevice* pOut);

    CTimer* m_pTimer;
    CTextOutDevice* m_pTextOut;
    CFileSystem* m_pFileSys;
    CConfig* m_pConfig;
    int m_bQuit;
    float m_fFPS;

private:
    int RunEchoed(CTextOutDevice* pTextOut, const char* pszBaseDir, const char* pszConfigFile,
                  const char* pszArchiveDir);
    int ImportConfiguration(const char* pszConfigFile);
    void SaveChangedConfiguration(int64_t nNow);
    void DestroyMembers();

    // The configuration file of the running Run (the caller's text), whether
    // it may be written, the change count it holds, and when the count was
    // last seen to move.
    const char* m_pszConfigFile;
    int m_bWriteConfig;
    unsigned int m_nSavedChanges;
    unsigned int m_nSeenChanges;
    int64_t m_nChangeTime;

    // The frame-rate measurement belongs to the application object, like the
    // game frame's tick accumulator: a second Run of the same object goes on
    // with the same window, a new object starts its own.
    int64_t m_nFPSStart;
    int m_bFPSStarted;
    int m_nFPSFrames;
};
