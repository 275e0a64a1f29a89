#pragma once

// A data tree for one test under the system's temp directory, removed
// afterwards. Files are written loose into the base directory and, once the
// archive tool is built, packed into an archive there as well: scripts are
// read from archives, images from either.

#include "engine/files/FileSystem.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class CTestData
{
public:
    CTestData()
    {
        m_sRoot = m_Temp.Path();
        m_sBase = m_sRoot + "/base";
        std::filesystem::create_directories(m_sBase);
    }
    ~CTestData()
    {
        if (m_pFileSys)
        {
            m_pFileSys->Exit();
            delete m_pFileSys;
        }
    }
    CTestData(const CTestData&) = delete;
    CTestData& operator=(const CTestData&) = delete;

    void Write(const std::string& sName, const std::string& sBytes)
    {
        std::filesystem::path p = std::filesystem::path(m_sBase) / sName;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << sBytes;
    }
    void Write(const std::string& sName, const std::vector<uint8_t>& aBytes)
    {
        Write(sName, std::string(aBytes.begin(), aBytes.end()));
    }

    // Packs what was written and opens the file system on it.
    CFileSystem* Mount()
    {
        std::string sTool = std::string(TROTTERS_BINARY_DIR) + "/bin/farc";
        if (std::filesystem::exists(sTool))
        {
            std::string sArchive = m_sRoot + "/data.arc";
            std::string sCommand =
                "'" + sTool + "' pack '" + sArchive + "' '" + m_sBase + "' >/dev/null 2>&1";
            if (system(sCommand.c_str()) == 0)
                std::filesystem::rename(sArchive, m_sBase + "/data.arc");
        }
        m_pFileSys = new CFileSystem;
        m_pFileSys->Init(m_sBase.c_str(), nullptr);
        return m_pFileSys;
    }

private:
    CTempDir m_Temp;
    std::string m_sRoot;
    std::string m_sBase;
    CFileSystem* m_pFileSys = nullptr;
};
