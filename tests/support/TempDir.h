#pragma once

// A fresh directory under the system's temporary folder for the lifetime of
// the object, removed with everything in it at the end. The path is
// canonical, so tests may compare it with paths the engine builds.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class CTempDir
{
public:
    CTempDir()
    {
        std::string sTemplate =
            (std::filesystem::temp_directory_path() / "trotters-XXXXXX").string();
        std::vector<char> aName(sTemplate.begin(), sTemplate.end());
        aName.push_back(0);
        // NOTE: nothing a test could check is left without its directory.
        if (mkdtemp(aName.data()) == nullptr)
            abort();
        m_sPath = std::filesystem::canonical(aName.data()).string();
    }
    ~CTempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_sPath, ec);
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return m_sPath; }
    std::string operator/(const std::string& sName) const { return m_sPath + "/" + sName; }

private:
    std::string m_sPath;
};
