#pragma once

// Shared helpers of the game's tests: a temporary directory that is also the
// working directory while it lives (the game works on ".") and a message sink.

#include "engine/core/TextOutDevice.h"

#include <filesystem>
#include <random>
#include <string>

namespace gametest
{
class CTempDir
{
public:
    CTempDir()
    {
        std::random_device rd;
        std::filesystem::path base = std::filesystem::temp_directory_path();
        for (;;)
        {
            std::filesystem::path p = base / ("trotters-game-" + std::to_string(rd()));
            if (std::filesystem::create_directory(p))
            {
                m_sPath = p.string();
                break;
            }
        }
    }
    ~CTempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_sPath, ec);
    }
    const std::string& Path() const { return m_sPath; }
    std::string operator/(const std::string& sName) const { return m_sPath + "/" + sName; }

private:
    std::string m_sPath;
};

// Enters a directory for the lifetime of the object.
class CWorkingDir
{
public:
    explicit CWorkingDir(const std::string& sPath) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(sPath);
    }
    ~CWorkingDir()
    {
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
    }

private:
    std::filesystem::path m_old;
};

class CTextOutCapture : public CTextOutDevice
{
public:
    void Serialize(FORMAT, const char* pszText) override { m_sText += pszText; }
    std::string m_sText;
};
} // namespace gametest
