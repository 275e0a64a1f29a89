#include "engine/app/Application.h"

#include "engine/command/Config.h"
#include "engine/core/Class.h"
#include "engine/core/SystemReport.h"
#include "engine/core/TextOutDevice.h"
#include "engine/core/TextOutDeviceEcho.h"
#include "engine/core/Timer.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/WindowMessages.h"

IMPLEMENT_ABSTRACT_CLASS(CApplication, CObject);

namespace
{
enum APPCOMMAND
{
    CMD_CALL,
    CMD_CLASSLIST,
    CMD_OBJECTLIST,
    CMD_QUIT,
    CMD_SYSINFO,
    CMD_COUNT
};

const CCommandExec::COMMAND kCommands[CMD_COUNT] = {
    {"call", 2, "USAGE: call <filename>\n"},  {"classlist", 1, "USAGE: classlist\n"},
    {"objectlist", 1, "USAGE: objectlist\n"}, {"quit", 1, "USAGE: quit\n"},
    {"sysinfo", 1, "USAGE: sysinfo\n"},
};

// The defaults that ship inside the game's archives, and the player's own
// file on the disk.
const unsigned int kShippedConfigFlags = CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT |
                                         CFileSystem::OPEN_ARCHIVES | CFileSystem::OPEN_ZIP;
const unsigned int kPlayerConfigFlags =
    CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT | CFileSystem::OPEN_DISK;
} // namespace

CApplication::CApplication()
    : m_pTimer(nullptr), m_pTextOut(nullptr), m_pFileSys(nullptr), m_pConfig(nullptr), m_bQuit(0),
      m_fFPS(0.0f), m_pszConfigFile(nullptr), m_bWriteConfig(0), m_nSavedChanges(0),
      m_nSeenChanges(0), m_nChangeTime(0), m_nFPSStart(0), m_bFPSStarted(0), m_nFPSFrames(0)
{
}

CApplication::~CApplication() {}

int CApplication::Run(CTextOutDevice* pTextOut, const char* pszBaseDir, const char* pszConfigFile,
                      const char* pszArchiveDir)
{
    // Every subsystem logs through the echo, so that errors reach standard
    // error too.
    CTextOutDeviceEcho echo(pTextOut);
    int nResult = RunEchoed(pTextOut ? &echo : nullptr, pszBaseDir, pszConfigFile, pszArchiveDir);
    m_pTextOut = pTextOut;
    return nResult;
}

int CApplication::RunEchoed(CTextOutDevice* pTextOut, const char* pszBaseDir,
                            const char* pszConfigFile, const char* pszArchiveDir)
{
    m_pTextOut = pTextOut;
    // Two classes of one name would make every look-up by name a guess.
    if (!CClass::StaticCheckRegistry(m_pTextOut))
        return 1;
    // The processors' clocks are measured while the game loads, and the report
    // follows the loading's messages: the measurement is a wait of its own
    // that needs nothing of the rest, and a start that waited for it first
    // took that much longer.
    CSystemReport report;
    if (m_pTextOut)
        report.Start();

    m_pTimer = new CTimer;
    m_pTimer->Init();

    m_pFileSys = new CFileSystem;
    if (!m_pFileSys->Init(pszBaseDir, m_pTextOut, pszArchiveDir))
    {
        // The file system has logged why; there is nothing to run on.
        report.Log(m_pTextOut);
        DestroyMembers();
        return 1;
    }

    m_pConfig = new CConfig;
    m_pszConfigFile = pszConfigFile;
    m_bWriteConfig = ImportConfiguration(pszConfigFile);
    m_nSavedChanges = m_nSeenChanges = m_pConfig->GetChangeCount();

    int bReady = Init();
    report.Log(m_pTextOut);
    if (!bReady)
    {
        Exit();
        int nResult = Plat_MessageBox("Application could not be initialized.", "", PLAT_ICON_STOP);
        // The configuration is not written back: a failed start must not
        // overwrite what the player had.
        m_bWriteConfig = 0;
        DestroyMembers();
        return nResult;
    }

    int64_t nPrevious = m_pTimer->GetTime();
    while (!m_bQuit)
    {
        int64_t nNow = m_pTimer->GetTime();

        if (!m_bFPSStarted)
        {
            m_nFPSStart = nNow;
            m_bFPSStarted = 1;
        }
        ++m_nFPSFrames;
        if (nNow - m_nFPSStart > 1000000)
        {
            m_fFPS = static_cast<float>(m_nFPSFrames) * 1000000.0f /
                     static_cast<float>(nNow - m_nFPSStart);
            m_nFPSStart = nNow;
            m_nFPSFrames = 0;
        }

        Frame frame;
        frame.nTime = nNow;
        frame.fElapsed = static_cast<float>(nNow - nPrevious) * 0.000001f;
        FrameFunc(frame);
        nPrevious = nNow;
        SaveChangedConfiguration(nNow);

        // At most one window message per pass: a frame runs on every pass
        // whether or not one was waiting.
        if (Plat_DispatchWindowMessage() == PLAT_MESSAGE_QUIT)
            m_bQuit = 1;
    }

    Exit();
    SaveConfiguration();
    m_bWriteConfig = 0;
    DestroyMembers();
    return 0;
}

int CApplication::SaveConfiguration()
{
    if (!m_bWriteConfig || m_pConfig == nullptr)
        return 0;
    // A file that cannot be written is not tried again until the next
    // change: the log gets one line per change, not one per frame.
    m_nSavedChanges = m_pConfig->GetChangeCount();
    if (m_pConfig->Export(m_pFileSys, m_pszConfigFile))
        return 1;
    if (m_pTextOut)
        m_pTextOut->Logf(CTextOutDevice::FORMAT_DEFAULT, "Could not write configuration \"%s\".\n",
                         m_pszConfigFile);
    return 0;
}

void CApplication::SaveChangedConfiguration(int64_t nNow)
{
    const int64_t kQuietTime = 500000;
    unsigned int nChanges = m_pConfig->GetChangeCount();
    if (nChanges != m_nSeenChanges)
    {
        m_nSeenChanges = nChanges;
        m_nChangeTime = nNow;
    }
    else if (nChanges != m_nSavedChanges && nNow - m_nChangeTime >= kQuietTime)
        SaveConfiguration();
}

// The defaults shipped in the game's archives first, then the player's own
// file on top: a missing, empty or damaged player's file still leaves every
// setting the game needs. A player's file that exists but cannot be read is
// set aside; returns 0 when it could not be, and must not be written over.
int CApplication::ImportConfiguration(const char* pszConfigFile)
{
    if (m_pTextOut)
        m_pTextOut->Logf(CTextOutDevice::FORMAT_INFO, "Reading configuration from \"%s\"...\n",
                         pszConfigFile);
    m_pFileSys->RemoveStaleTemporaries(pszConfigFile);
    if (m_pFileSys->HasFile(pszConfigFile, kShippedConfigFlags))
        m_pConfig->Import(m_pFileSys, pszConfigFile, m_pTextOut, kShippedConfigFlags);
    CResource::StaticClearLoadError();
    if (m_pConfig->Import(m_pFileSys, pszConfigFile, m_pTextOut, kPlayerConfigFlags))
        return 1;
    return m_pFileSys->SetAside(pszConfigFile, "Configuration", "the game's default settings");
}

void CApplication::DestroyMembers()
{
    delete m_pConfig;
    m_pConfig = nullptr;
    // Closes the archives.
    delete m_pFileSys;
    m_pFileSys = nullptr;
    delete m_pTimer;
    m_pTimer = nullptr;
}

int CApplication::Execute(const char* pszLine, CTextOutDevice* pOut,
                          CTList<const char*>* plCompletion)
{
    Tokenizer tok(pszLine);
    if (!plCompletion && tok.GetArgumentCount() == 0)
        return 0;
    int nCommand = MatchCommand(kCommands, CMD_COUNT, tok, plCompletion);
    if (nCommand >= 0)
    {
        if (CheckUsage(kCommands[nCommand], tok, pOut))
        {
            switch (nCommand)
            {
            case CMD_CALL:
                OnCmdCall(tok, pOut);
                break;
            case CMD_CLASSLIST:
                OnCmdClasslist(tok, pOut);
                break;
            case CMD_OBJECTLIST:
                OnCmdObjectlist(tok, pOut);
                break;
            case CMD_QUIT:
                OnCmdQuit(tok, pOut);
                break;
            case CMD_SYSINFO:
                OnCmdSysinfo(tok, pOut);
                break;
            }
        }
        return 1;
    }
    return m_pConfig ? m_pConfig->Execute(pszLine, pOut, plCompletion) : 0;
}

void CApplication::OnCmdCall(const Tokenizer& tok, CTextOutDevice* pOut)
{
    if (m_pConfig && m_pFileSys)
        m_pConfig->Import(m_pFileSys, tok.GetArgument(1), pOut);
    else if (pOut)
        pOut->Logf("File \"%s\" not found.\n", tok.GetArgument(1));
}

void CApplication::OnCmdClasslist(const Tokenizer&, CTextOutDevice* pOut)
{
    CClass::StaticDumpClasses(pOut);
}

void CApplication::OnCmdObjectlist(const Tokenizer&, CTextOutDevice* pOut)
{
    CObject::StaticDumpObjects(pOut);
}

void CApplication::OnCmdQuit(const Tokenizer&, CTextOutDevice*)
{
    m_bQuit = 1;
}

void CApplication::OnCmdSysinfo(const Tokenizer&, CTextOutDevice* pOut)
{
    LogSystemReport(pOut);
}
